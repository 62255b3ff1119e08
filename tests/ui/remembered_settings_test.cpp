/*
 * Drives the main window through runs against a simulated server, checking that what a user
 * changes in one run comes back in the next: window geometry, grid layouts, player-list controls,
 * chosen teams, switches, the login name and followed matches. Further tests cover an earlier
 * settings layout, damaged files, a failed save, resetting the layout and keeping the login code
 * in a keyring. The Remembered fixture owns a temporary directory, the server and a fake keyring.
 * start() builds the global windows from these and stop() destroys them, so the table tests pair
 * them once per row. A timer answers each modal login through answerLogin or rejects it, and a
 * forked child killed mid-save checks that the INI store stays whole.
 */
#include "grid/widget/ziv_edit.h"
#include "grid/widget/ziv_grid.h"
#include "service/session.h"
#include "sim/sim_server.h"
#include "support/message_box_watch.h"
#include "ui/code_keyring.h"
#include "ui/live_frame.h"
#include "ui/live_match_frame.h"
#include "ui/login_dialog.h"
#include "ui/main_window.h"
#include "ui/player_list_frame.h"
#include "ui/remembered_settings.h"
#include "ui/select_matches_dialog.h"
#include "ui/settings_store.h"
#include "ui/startup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#ifdef __linux__
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The desktop's keyring as a test wants it.
class FakeKeyring : public CodeKeyring
{
public:
    // An empty reason marks the keyring as usable; a non-empty one is the text the login dialog's
    // tooltip is expected to show when the remember box is disabled.
    QString unavailableReason() override { return reason; }
    // clang-format off
    std::optional<QString> read(const QString &user) override { return codes.count(user) ? std::optional(codes[user]) : std::nullopt; }
    // Stores the code and reports success every time, so no test ever sees a failed write.
    bool write(const QString &user, const QString &code) override { return codes[user] = code, true; }
    // clang-format on
    void remove(const QString &user) override { codes.erase(user); }
    QString reason;
    // Keyed by user name; the keyring test clears it before each row and compares it whole
    // afterwards.
    std::map<QString, QString> codes;
};

// Turns the grid's exported settings into XML text, so layouts can be compared as strings, both to
// see a change and to match the defaults after a reset.
QString layoutOf(const ZIVGrid &grid)
{
    pugi::xml_document document;
    grid.exportSettingsToXML(document);
    std::ostringstream text;
    document.print(text);
    return QString::fromStdString(text.str());
}

class Remembered : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A zero result from listen stops the test before any window is built.
        ASSERT_NE(sim.listen(), 0);
        // Every login asked for is answered by `answerLogin`, or cancelled.
        QObject::connect(&loginWatch, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget() == frmLogin)
                answerLogin ? answerLogin() : frmLogin->reject();
        });
        // The 20 ms timer keeps firing inside the login dialog's own event loop, which is why it
        // can see the dialog as the active modal widget.
        loginWatch.start(20);
    }
    // Stopping here frees the windows even when a test fails mid-run; stop does nothing once
    // frmMain is null.
    void TearDown() override { stop(); }
    // A run: the windows with what the last run left, shown.
    void start()
    {
        // Both the XML folder and the settings file lie in the temporary directory, so each test
        // only ever sees files it wrote itself.
        createGlobalInstances(new Troot(sim.baseUrl(), sim.versionUrl()), dir.filePath("XML"),
                              {settingsFile(), &keyring});
        frmMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
        QTest::qWait(150); // the version check, then the poll of restored matches
    }
    void stop()
    {
        // No run is active, for example after a test already called stop.
        if (!frmMain)
            return;
        frmMain->close();
        delete frmMain;
        delete root;
        // frmMain and root are the globals that start created; nulling them lets the next start
        // and the check above see that no run is active.
        frmMain = nullptr;
        root = nullptr;
    }
    QString settingsFile() const { return dir.filePath("config/StrikoraKey.ini"); }
    // Static because the table lambdas capture nothing and read the global frmMain directly.
    static QRect available() { return frmMain->screen()->availableGeometry(); }
    static QString placement()
    {
        // Gives a word rather than coordinates, so the expected result after a restart is "on
        // screen" whatever the screen's size.
        return available().contains(frmMain->frameGeometry()) ? "on screen" : "off screen";
    }

    QTemporaryDir dir;
    sim::Server sim;
    FakeKeyring keyring;
    MessageBoxWatch boxes;
    QTimer loginWatch;
    // When empty, the timer rejects the login dialog instead of filling it in.
    std::function<void()> answerLogin;
};

// Makes page 4711 the current tab before returning it, so the tab text read in the followed-match
// row belongs to that page; callers must know the page exists.
TframeLiveMatch &restoredPage()
{
    TframeLive &live = *frmMain->frameLive1;
    live.pages->setCurrentWidget(live.page(4711));
    return *live.page(4711);
}

// A thing changed in one run, read again in the next (or, for a place now off the screen or a
// size larger than it, brought back on screen).
TEST_F(Remembered, EachThingComesBackAfterARestart)
{
    TframeListPlayers *players = nullptr;
    // frPlayers is rebuilt at every start, so the pointer is fetched again before each use rather
    // than held across runs.
    const auto bars = [&] { players = frmMain->frPlayers; };
    // Looked up by object name on each call, because the action belongs to a frame that is rebuilt
    // at every start.
    const auto notify = [] { return frmMain->frameLive1->findChild<QAction *>("actNotifyGoals"); };
    // clang-format off
    const struct
    {
        // For each row, read runs before the change, right after it, and again after a restart;
        // all three results are compared as text.
        const char *what;
        std::function<void()> change;
        std::function<QString()> read;
        const char *after = nullptr; // when not what the change showed
    } rows[] = {
        {"the window's place and size",
         [] { frmMain->setGeometry(QRect(available().topLeft() + QPoint(30, 20), QSize(700, 420))); },
         [] { return QString("%1 %2").arg(frmMain->pos().x()).arg(frmMain->width()); }},
        {"a place off the screen", [] { frmMain->setGeometry(50000, 40000, 700, 400); }, placement, "on screen"},
        {"a size larger than the screen", [] { frmMain->setGeometry(0, 0, 9000, 7000); }, placement, "on screen"},
        {"a grid's filter, widths and sort keys",
         [] {
             // The filter on the home team, a width of 222 on column 2 and the sort on the away
             // team all appear in the XML that layoutOf compares.
             ZIVGrid &grid = *frmMain->frameLive1->lstSummary;
             grid.getColumn("home team", true)->setFilter("ar");
             grid.setColWidth(2, 222);
             grid.SortByColumn(*grid.getColumn("away team", true));
         },
         [] { return layoutOf(*frmMain->frameLive1->lstSummary); }},
        {"the player list's view and track bars",
         [&] { bars(); players->cbView->setCurrentIndex(2); players->trkStamina->setValue(3); players->trkForm->setValue(5); },
         [&] { bars(); return QString("%1 %2 %3").arg(players->cbView->currentIndex()).arg(players->trkStamina->value()).arg(players->trkForm->value()); }},
        {"the match search's teams", [] { frmSelectMatches->teams = {{42, "Lions"}, {7, "Tigers & Co"}}; },
         [] {
             QString all;
             // Joins id and name for each team; the ampersand in one name checks that such text
             // survives the round trip through the INI file.
             for (const auto &[id, name] : frmSelectMatches->teams)
                 all += QString::number(id) + QString::fromStdString(name);
             return all;
         }},
        {"the goal-alert switch", [&] { notify()->setChecked(false); }, [&] { return QString::number(notify()->isChecked()); }},
        {"the goal-sound switch", [] { frmMain->frameLive1->chkGoalSounds->setChecked(false); }, [] { return QString::number(frmMain->frameLive1->chkGoalSounds->isChecked()); }},
        {"the last user name, with the code focused", [] { frmLogin->txtUsername->setText("demo"); },
         [] {
             // Shown only long enough to learn where focus lands: a remembered name should put
             // focus on the code field, giving "demo1".
             frmLogin->show();
             const bool codeFocused = frmLogin->focusWidget() == frmLogin->txtPassword;
             frmLogin->hide();
             return frmLogin->txtUsername->text() + QString::number(codeFocused);
         }},
        {"a followed match and its page's splitter; a cancelled login leaves it waiting",
         [] {
             // Follows match 4711 between Lions and Tigers at 2 to 1 and narrows its splitter's
             // left pane; the login that follows is rejected, so the page must wait.
             frmMain->frameLive1->restoreMatch({4711, "Lions", "Tigers", 2, 1});
             restoredPage().findChild<QSplitter *>("Splitter1")->setSizes({120, 400});
         },
         [] {
             // Gives readable text instead of dereferencing a missing page in restoredPage.
             if (!frmMain->frameLive1->page(4711))
                 return QString("no page");
             // value(0) yields 0 when the splitter reports no sizes, instead of reading past the
             // end.
             const int left = restoredPage().findChild<QSplitter *>("Splitter1")->sizes().value(0);
             return frmMain->frameLive1->pages->tabText(frmMain->frameLive1->pages->currentIndex()) + QString::number(left);
         }},
    };
    // clang-format on
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row begins without a settings file, so nothing from an earlier row can be restored.
        QFile::remove(settingsFile());
        start();
        const QString before = row.read();
        row.change();
        const QString changed = row.read();
        // Unless the change is visible in the same run, the restart comparison below would pass
        // without testing anything.
        EXPECT_NE(changed, before) << "the change shows";
        stop();
        start();
        // after replaces the changed value where the restore is meant to differ, as for a window
        // placed at 50000, 40000 that must come back "on screen".
        EXPECT_EQ(row.read().toStdString(), row.after ? row.after : changed.toStdString());
        stop();
    }
}

// A file as the versions before windows declared what they remember wrote it: every value
// comes back, and is written again under the same key.
TEST_F(Remembered, AFileOfTheEarlierLayoutRestoresTheSameState)
{
    const char *earlier = R"([followed]
4711\away=Tigers
4711\awayGoals=1
4711\home=Lions
4711\homeGoals=2

[grids]
frameLive1=<ZIVGrid><Name>lstSummary</Name><Column><Name>home team</Name><Filter>ar</Filter><Size>170</Size></Column></ZIVGrid>

[live]
goalSounds=0
notifyGoals=0

[login]
userName=demo

[matchSearch]
teams\42\name=Lions
teams\7\name=Tigers & Co

[players]
exportFolder=/home/demo/Exports
trkForm=5
trkStamina=3
view=2
)";
    QDir().mkpath(dir.filePath("config"));
    // The same text goes to the settings file, which the run rewrites, and to a copy that stays as
    // written for the comparison afterwards.
    for (const QString &path : {settingsFile(), dir.filePath("earlier.ini")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    start();
    const TframeListPlayers &players = *frmMain->frPlayers;
    TframeLive &live = *frmMain->frameLive1;
    EXPECT_EQ(players.cbView->currentIndex(), 2);
    EXPECT_EQ(players.trkStamina->value(), 3);
    EXPECT_EQ(players.trkForm->value(), 5);
    // exportFolder has no control in the list, so it is read from the frame's field.
    EXPECT_EQ(players.exportFolder, "/home/demo/Exports");
    // Equal although the file lists 42 before 7.
    EXPECT_EQ(frmSelectMatches->teams, (TSelection{{7, "Tigers & Co"}, {42, "Lions"}}));
    EXPECT_FALSE(live.findChild<QAction *>("actNotifyGoals")->isChecked());
    EXPECT_FALSE(live.chkGoalSounds->isChecked());
    EXPECT_EQ(frmLogin->txtUsername->text(), "demo");
    EXPECT_EQ(live.lstSummary->getColumn("home team", true)->filterText(), "ar");
    ASSERT_NE(live.page(4711), nullptr);
    // The file is read only after the run has ended.
    stop();
    // The layouts are written as the grids give them now.
    const QSettings written(settingsFile(), QSettings::IniFormat);
    const QSettings before(dir.filePath("earlier.ini"), QSettings::IniFormat);
    // Every key outside grids/ must come back with the same value under the same name.
    for (const QString &key : before.allKeys())
        if (!key.startsWith("grids/")) {
            EXPECT_EQ(written.value(key), before.value(key)) << key.toStdString();
        }
    // A file is known as ours by these groups: every key a window declares lies in one.
    for (const QString &key : written.allKeys()) {
        // section takes the part before the first slash, for example "players" from
        // "players/view".
        EXPECT_TRUE(RememberedSettings::groups().count(key.section('/', 0, 0).toStdString()))
            << key.toStdString();
    }
}

// A bad file is renamed aside and said once; a wrong value is ignored alone; XML stays as it was.
TEST_F(Remembered, ABadFileIsSetAsideAndAWrongValueIgnoredAlone)
{
    // The name the bad file is given: the settings path plus ".bad-" and today's ISO date.
    const QString aside = settingsFile() + ".bad-" + QDate::currentDate().toString(Qt::ISODate);
    const auto write = [this](const QString &path, const QByteArray &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // clang-format off
    const struct
    {
        const char *what;
        std::function<void()> make;
        bool setAside;
    } rows[] = {
        {"cannot be parsed", [&] { write(settingsFile(), "[window\ngeometry=\x01\x02\n[grids"); }, true},
        {"cannot be read", [this] { ASSERT_TRUE(QDir().mkpath(settingsFile())); }, true},
        {"holds nothing of ours", [&] { write(settingsFile(), QByteArray("\x7f\x03junk=\x01\xff\n", 10)); }, true},
        {"too large", [&] { write(settingsFile(), "[login]\nuserName=demo\n" + QByteArray(1100000, ';')); }, true},
        {"a wrong value",
         [this] {
             // Only the view is not a number and the grid layout names a column that does not
             // exist; the user name must still come back, and the file stays where it is.
             QSettings file(settingsFile(), QSettings::IniFormat);
             file.setValue("players/view", "three");
             file.setValue("grids/frameLive1", "<ZIVGrid><Name>lstSummary</Name><Column><Name>gone</Name><Size>5</Size></Column></ZIVGrid>");
             file.setValue("login/userName", "demo");
         },
         false},
    };
    // clang-format on
    const QString kept = dir.filePath("XML/players_1_x.xml");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The config folder is rebuilt for every row, so a file set aside by an earlier row is
        // gone before the existence check below.
        QDir(dir.filePath("config")).removeRecursively();
        QDir().mkpath(dir.filePath("config"));
        QDir().mkpath(dir.filePath("XML"));
        write(kept, "<players/>");
        row.make();
        start();
        EXPECT_EQ(QFileInfo::exists(aside), row.setAside);
        // Short enough for the panel; the paths are in the tooltip.
        const QString status = frmMain->statusPanels[1]->toolTip();
        EXPECT_EQ(status.contains(QDir::toNativeSeparators(settingsFile())), row.setAside);
        if (row.setAside) {
            EXPECT_EQ(frmMain->statusPanels[1]->text(), "Settings file set aside; defaults used");
        }
        // 0 in every row: the default, or the value left when "three" is ignored.
        EXPECT_EQ(frmMain->frPlayers->cbView->currentIndex(), 0);
        EXPECT_EQ(frmLogin->txtUsername->text(), row.setAside ? "" : "demo");
        stop();
        // Holds even when the old path was a directory that was set aside.
        EXPECT_TRUE(QFileInfo(settingsFile()).isFile()) << "a new file is written";
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "<players/>") << "the XML folder is left alone";
    }
}

// A save that cannot be written is said once, with the path and why, not at every save.
TEST_F(Remembered, ASaveThatFailsIsSaidOnce)
{
    start();
    // Even an administrator cannot write below a file.
    const QString folder = QFileInfo(settingsFile()).absolutePath();
    // The settings folder is replaced by a plain file of the same name, so no save can create the
    // settings file below it.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    frmMain->resize(600, 300);
    QTest::keyClick(frmMain, Qt::Key_Shift); // a change: saved a moment later
    // Waits the save delay plus a 300 ms margin, so the delayed save has certainly been tried.
    QTest::qWait(RememberedSettings::saveDelayMs + 300);
    EXPECT_EQ(frmMain->statusPanels[1]->text(), "Settings not saved: its folder is missing");
    EXPECT_TRUE(
        frmMain->statusPanels[1]->toolTip().contains(QDir::toNativeSeparators(settingsFile())));
    // Cleared so that a second report would show; it must stay empty after the next failed save.
    frmMain->statusPanels[1]->clear();
    frmMain->resize(620, 300);
    QTest::keyClick(frmMain, Qt::Key_Shift);
    QTest::qWait(RememberedSettings::saveDelayMs + 300);
    EXPECT_EQ(frmMain->statusPanels[1]->text(), "");
}

#ifdef __linux__
// Saves killed at random moments leave the file whole, and the next start clears what the kill
// left behind.
TEST(SettingsKills, TheFileStaysWholeAndNothingIsLeftBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("StrikoraKey.ini");
    // Flushing an empty store creates the file before the first kill, so a kill before any save
    // leaves no keys, and every read gives "none".
    IniSettingsStore(path).flush();
    // A fixed seed makes the kill delays the same on every run.
    std::srand(11);
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t child = ::fork();
        // The child rewrites 200 keys, all with the same round number, then flushes, and loops
        // until it is killed.
        if (child == 0) {
            IniSettingsStore store(path);
            for (int i = 0;; ++i) {
                for (int key = 0; key < 200; ++key)
                    store.setText("grids/g" + std::to_string(key), std::to_string(i) + "-x");
                store.flush();
            }
        }
        ::usleep(useconds_t(std::rand() % 40000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const IniSettingsStore next(path, RememberedSettings::groups(),
                                    QDateTime::currentDateTime().addSecs(5));
        EXPECT_EQ(next.problem(), "") << "kill " << kill;
        // Every key must match g0: all "17-x", say, when round 17's save was the last to land, or
        // all "none".
        const std::string first = next.text("grids/g0").value_or("none");
        // One save's values throughout, or the file as it was before the first save.
        for (int key = 1; key < 200; ++key)
            ASSERT_EQ(next.text("grids/g" + std::to_string(key)).value_or("none"), first) << kill;
        // Hidden files are listed too, so anything a killed save left beside the settings file
        // must be gone once the next store has opened.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"StrikoraKey.ini"})
            << "kill " << kill;
    }
}
#endif

TEST_F(Remembered, ResetLayoutPutsWindowsGridsAndSplittersBack)
{
    start();
    // The layout of a fresh start, with no settings file yet.
    const QString defaults = layoutOf(*frmMain->frameLive1->lstSummary);
    frmMain->resize(600, 300);
    frmMain->frameLive1->lstSummary->getColumn("home team", true)->setFilter("ar");
    QAction *reset = frmMain->findChild<QAction *>("mnuResetLayout");
    EXPECT_EQ(reset->text(), "Reset &layout");
    reset->trigger();
    // 790 by 480 is the size the reset is expected to give.
    EXPECT_EQ(frmMain->size(), QSize(790, 480));
    EXPECT_EQ(layoutOf(*frmMain->frameLive1->lstSummary), defaults);
    // Only the start is fixed; the status text may go on after it.
    EXPECT_TRUE(frmMain->statusPanels[1]->text().startsWith("Layout reset"));
}

// The keyring is asked only when the user ticks the box; without one the box says why.
TEST_F(Remembered, TheCodeIsKeptInTheKeyringOnlyWhenAsked)
{
    // clang-format off
    const struct
    {
        const char *what;
        QString unavailable, stored;
        bool tick;
        int dialogs;
        std::map<QString, QString> after;
    } rows[] = {
        {"no keyring: the box is off", "No secret service is running.", "", true, 1, {}},
        {"ticked: kept", "", "", true, 1, {{"demo", "demo"}}},
        {"not ticked: not kept", "", "", false, 1, {}},
        {"a kept code logs in without the dialog", "", "demo", false, 0, {{"demo", "demo"}}},
        {"a refused kept code is forgotten and asked for", "", "wrong", true, 1, {{"demo", "demo"}}},
    };
    // clang-format on
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Set before start, so the login dialog sees whether the keyring can be used.
        keyring.reason = row.unavailable;
        keyring.codes.clear();
        if (!row.stored.isEmpty())
            keyring.codes["demo"] = row.stored;
        QFile::remove(settingsFile());
        // The user name is written beforehand so a kept code can be looked up for "demo".
        QSettings(settingsFile(), QSettings::IniFormat).setValue("login/userName", "demo");
        start();
        int dialogs = 0;
        answerLogin = [&] {
            ++dialogs;
            // A disabled box must explain itself in its tooltip with the keyring's reason; an
            // enabled one compares as "" with an empty reason.
            EXPECT_EQ(frmLogin->chkRememberCode->isEnabled() ? ""
                                                             : frmLogin->chkRememberCode->toolTip(),
                      row.unavailable);
            frmLogin->chkRememberCode->setChecked(row.tick);
            frmLogin->txtPassword->setText("demo");
            QTest::keyClick(frmLogin->txtPassword, Qt::Key_Return);
        };
        // Opening a new view asks for a login, which the timer answers through answerLogin.
        frmMain->frameLive1->viewNew();
        EXPECT_EQ(dialogs, row.dialogs);
        // One session in every row, even when a kept code is refused and the dialog is needed
        // after all.
        EXPECT_EQ(root->sessionsOpened(), 1);
        // In the refused row, "wrong" is dropped and the newly ticked "demo" is kept in its place.
        EXPECT_EQ(keyring.codes, row.after);
        stop();
    }
}

// A width the user set wins over the fit to the squad's names at the next start; the fit is for
// a team the list has not shown before.
TEST_F(Remembered, AWidenedColumnOfThePlayerListComesBackAfterARestart)
{
    // Set before start so the download's login is answered instead of rejected.
    answerLogin = [] {
        frmLogin->txtUsername->setText("demo");
        frmLogin->txtPassword->setText("demo");
        QTest::keyClick(frmLogin->txtPassword, Qt::Key_Return);
    };
    start();
    frmMain->mnuDownloadData->trigger();
    const auto nameWidth = [] {
        const ZIVGrid &grid = *frmMain->frPlayers->lstList;
        // Width is read through the column's visible index, the same index used to set it below.
        return grid.colWidth(grid.getColumn("name", true)->visibleIndex());
    };
    const int fitted = nameWidth();
    ASSERT_GT(fitted, 0);
    frmMain->frPlayers->cbView->setCurrentIndex(2);
    ZIVGrid &grid = *frmMain->frPlayers->lstList;
    // The user widens the fitted column by 77 pixels.
    grid.setColWidth(grid.getColumn("name", true)->visibleIndex(), fitted + 77);
    stop();
    start();
    EXPECT_EQ(nameWidth(), fitted + 77);
    frmMain->mnuDownloadData->trigger();
    // A second download of the team shown before must not fit the column again.
    EXPECT_EQ(nameWidth(), fitted + 77) << "another download of the same team";
    stop();
}

} // namespace

/*
 * Drives the whole application shell against a simulated service. SetUp starts sim::Server and
 * creates the global Troot and windows with a fresh temporary XML folder. TearDown deletes those
 * globals, so each test starts from scratch. Each test schedules answers to the modal dialogs it
 * expects before it triggers a menu action. It then checks the outcome after trigger() returns:
 * message boxes caught by MessageBoxWatch, the simulator's request log, written files and widget
 * state. Several tests also save screenshots next to the test binary.
 */
#include "Engine/errors.h"
#include "grid/widget/ziv_edit.h"
#include "grid/widget/ziv_grid.h"
#include "qt_text/qt_text.h"
#include "service/session.h"
#include "service/team_download.h"
#include "service/version_check.h"
#include "sim/sim_server.h"
#include "support/hostile_names.h"
#include "support/message_box_watch.h"
#include "support/modal_script.h"
#include "ui/about_dialog.h"
#include "ui/error_display.h"
#include "ui/live_frame.h"
#include "ui/live_match_frame.h"
#include "ui/login_dialog.h"
#include "ui/main_window.h"
#include "ui/message_dialog.h"
#include "ui/player_list_frame.h"
#include "ui/select_matches_dialog.h"
#include "ui/select_team_dialog.h"
#include "ui/startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `action` on the next modal dialog once it is up, then closes it.
void onNextModal(std::function<void(QDialog *)> action)
{
    // The action sees the dialog while it is still open. reject() then closes it as a cancel,
    // which the download tests treat as a cancelled login.
    whenModal([action = std::move(action)](QDialog *dialog) {
        action(dialog);
        dialog->reject();
    });
}

class AppShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // folder() lies inside this temporary directory, so a failed directory would leave the
        // instances without a place to write.
        ASSERT_TRUE(xmlParent.isValid());
        // A port of 0 means the simulator could not listen, and every later request would fail.
        ASSERT_NE(sim.listen(), 0);
        createGlobalInstances(new Troot(sim.baseUrl(), sim.versionUrl()), folder());
    }

    void TearDown() override
    {
        // The globals are set back to null so no later test sees pointers to deleted objects.
        delete frmMain;
        frmMain = nullptr;
        delete root;
        root = nullptr;
    }

    void showMain()
    {
        frmMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
        // Gives the version check, which starts once the window is shown, time to send its request
        // before the test continues.
        QTest::qWait(100); // the version check runs right after the window is shown
    }

    QString folder() const { return xmlParent.filePath("XML"); }

    // Answers the next login dialog with these entries once it is up.
    static void answerLogin(const QString &user, const QString &code)
    {
        whenModal([user, code](QDialog *dialog) {
            // A failing ASSERT here only leaves the lambda, but the failure is still recorded for
            // the test.
            ASSERT_EQ(dialog, frmLogin);
            frmLogin->txtUsername->setText(user);
            frmLogin->txtPassword->setText(code);
            // Return submits the dialog as if the user had pressed OK.
            QTest::keyClick(frmLogin, Qt::Key_Return);
        });
    }

    static QString screenshotPath(const QString &name)
    {
        // Screenshots go next to the test executable. mkpath succeeds also when the folder already
        // exists.
        const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
        QDir().mkpath(folder);
        return folder + "/" + name;
    }

    // filter() matches substrings, so any logged request whose text contains the path counts.
    int requestsTo(const QString &path) const { return sim.requestLog().filter(path).size(); }

    QTemporaryDir xmlParent;
    sim::Server sim;
};

TEST_F(AppShell, StartUpCreatesEveryInstanceWithTheMainWindowAsMain)
{
    ASSERT_NE(root, nullptr);
    // All six dialogs exist from start-up, stay hidden, and have the main window as their parent.
    for (QWidget *dialog : std::initializer_list<QWidget *>{
             frmLogin, frmSelectMatches, frmSelectBase, frmSelectTeam, frmAbout, frmMessage}) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->parentWidget(), frmMain);
    }
    EXPECT_EQ(frmMain->windowTitle(), "StrikoraKey");
    EXPECT_EQ(frmMain->size(), QSize(790, 480));
}

TEST_F(AppShell, TheXmlFolderAndUserAgentAreReadyBeforeTheWindowShows)
{
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_EQ(root->http().userAgent(), titleText());
    EXPECT_EQ(titleText(), "StrikoraKey 0.1.7");
    showMain();
    // The version check is the first request of the run, already with the title text.
    ASSERT_FALSE(sim.requestLog().isEmpty());
    // The first logged request must be the version check, so nothing goes out before the window
    // shows.
    EXPECT_TRUE(sim.requestLog().first().contains("init.xml"));
    EXPECT_EQ(sim.lastUserAgent(), "StrikoraKey 0.1.7");
}

TEST_F(AppShell, OnlyTheLiveTabCanBeReached)
{
    showMain();
    QTabWidget *pages = frmMain->pages;
    EXPECT_EQ(pages->currentWidget(), frmMain->tsLive);
    EXPECT_EQ(pages->tabText(pages->indexOf(frmMain->tsLive)), "Live");
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(frmMain->tsLive)));
    // The Players tab exists with its caption but is hidden, which leaves Live the only reachable
    // tab.
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(frmMain->tsPlayers)));
    EXPECT_EQ(pages->tabText(pages->indexOf(frmMain->tsPlayers)), "Players");
}

TEST_F(AppShell, TheHiddenLogAndTheStatusBarPanels)
{
    showMain();
    EXPECT_EQ(frmMain->internetLog->height(), 0);
    EXPECT_FALSE(frmMain->internetLog->isVisible());
    root->log("<Response>one</Response>");
    EXPECT_TRUE(frmMain->internetLog->toPlainText().contains("<Response>one</Response>"));
    // Bounded: the newest entries stay, each one whole with its lines.
    for (int i = 0; i < TfrmMain::logEntries + 500; ++i)
        root->log("<Response>\r\n<N>" + std::to_string(i) + "</N>\n</Response>");
    QTextDocument *log = frmMain->internetLog->document();
    EXPECT_EQ(log->blockCount(), TfrmMain::logEntries);
    EXPECT_FALSE(frmMain->internetLog->toPlainText().contains("<Response>one</Response>"));
    EXPECT_EQ(log->firstBlock().text().split(QChar::LineSeparator).value(1), "<N>500</N>");
    EXPECT_TRUE(log->lastBlock().text().contains(QString::number(TfrmMain::logEntries + 499)));
    // Bounded by size too: large responses push the oldest out, the newest stays whole.
    const std::string large(TfrmMain::logCharacters / 3, 'x');
    for (int i = 0; i < 5; ++i)
        root->log("<Large>" + std::to_string(i) + large + "</Large>");
    EXPECT_LE(log->characterCount(), TfrmMain::logCharacters);
    EXPECT_TRUE(log->lastBlock().text().startsWith("<Large>4"));
    EXPECT_TRUE(log->lastBlock().text().endsWith("</Large>"));

    // The player list paints the scroll-bar colour where it has no rows.
    EXPECT_EQ(frmMain->frPlayers->lstList->Color(), clScrollBar);
    // Panel 1 carries the messages and takes the room left over.
    const int widths[4] = {300, 100, 150, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(i == 1 ? frmMain->statusPanels[i]->width() >= widths[i]
                           : frmMain->statusPanels[i]->width() == widths[i])
            << "panel " << i << ": " << frmMain->statusPanels[i]->width();
    // The last two panels are right-aligned: they lie right of the first two.
    EXPECT_GT(frmMain->statusPanels[2]->x(), frmMain->statusPanels[1]->x());
    EXPECT_GT(frmMain->statusPanels[3]->x(), frmMain->statusPanels[2]->x());
}

TEST_F(AppShell, DownloadHoldsTheWaitCursorUntilItEndsAlsoWhenCancelled)
{
    showMain();
    // The cursor is read while the login dialog is up, which shows the wait cursor already covers
    // the login step.
    bool waitCursorDuringLogin = false;
    onNextModal([&](QDialog *dialog) {
        EXPECT_EQ(dialog, frmLogin);
        const QCursor *cursor = QApplication::overrideCursor();
        waitCursorDuringLogin = cursor && cursor->shape() == Qt::WaitCursor;
    });
    // The watcher is created before trigger() so it sees every box the download might show.
    MessageBoxWatch boxes;
    frmMain->mnuDownloadData->trigger();
    EXPECT_TRUE(waitCursorDuringLogin);
    // No override cursor is left on the stack once the cancelled download has returned.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(boxes.boxes.isEmpty()); // a cancelled login ends the download silently
}

TEST_F(AppShell, DownloadLogsInWithTheDemoAccountAndWritesTheFourDocuments)
{
    showMain();
    answerLogin("demo", "demo");
    MessageBoxWatch boxes;
    frmMain->mnuDownloadData->trigger();
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.texts().join(", ").toStdString();
    const QStringList files = QDir(folder()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 4) << files.join(", ").toStdString();
    for (const char *document : {"club", "players", "teamDetails", "leagueDetails"}) {
        // Exactly one file of each of the four documents, named with the document, 123456 and the
        // .xml suffix.
        const QRegularExpression name(QString("^%1_123456_.*\\.xml$").arg(document));
        EXPECT_EQ(files.filter(name).size(), 1) << document;
    }
}

TEST_F(AppShell, ARefusedCodeIsSaidAndAskedForAgainAtOnceAndTheDownloadGoesOn)
{
    showMain();
    MessageBoxWatch boxes(screenshotPath("login_refused"));
    answerLogin("demo", "wrong");
    QString nameShown, codeShown;
    QWidget *focused = nullptr;
    // Polls every 20 ms, because the second login dialog only comes up after the refusal box has
    // been shown. It acts once the login is modal again and a box has been recorded.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != frmLogin || boxes.boxes.isEmpty())
            return;
        again.stop();
        nameShown = frmLogin->txtUsername->text();
        codeShown = frmLogin->txtPassword->text();
        focused = QApplication::focusWidget();
        // Types the good code into the password box, which the refusal left empty, while the user
        // name stays as entered.
        QTest::keyClicks(frmLogin->txtPassword, "demo");
        QTest::keyClick(frmLogin->txtPassword, Qt::Key_Return);
    });
    again.start(20);
    frmMain->mnuDownloadData->trigger();
    // The service's own words, not a parser's offset, and no "no answer".
    ASSERT_EQ(
        boxes.texts(),
        QStringList{"The service did not accept the login: Wrong user name or security code."});
    EXPECT_EQ(nameShown, "demo");
    EXPECT_EQ(codeShown, "") << "the refused code is not offered again";
    EXPECT_EQ(focused, frmLogin->txtPassword);
    // Two login requests, one refused and one accepted, and then the rest of the download.
    EXPECT_EQ(requestsTo("default.asp"), 2);
    EXPECT_EQ(requestsTo("players.asp"), 1) << "the download went on with the new code";
}

// An error without words still tells the user something went wrong.
TEST_F(AppShell, AnErrorWithoutAMessageSaysThatAnUnknownErrorOccurred)
{
    MessageBoxWatch boxes;
    // Both a non-Exception value and an Exception with no message map to the same fallback text.
    guarded([] { throw 42; });
    guarded([] { throw Exception(); });
    EXPECT_EQ(boxes.texts(),
              (QStringList{"An unknown error occurred.", "An unknown error occurred."}));
}

TEST_F(AppShell, AnUnreachableServiceNamesTheServerAndWhy)
{
    // Taking a free port and closing it again leaves an address that refuses connections.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString closed = "http://127.0.0.1:" + QString::number(probe.serverPort());
    probe.close();
    // Replaces the globals made in SetUp with ones aimed at the closed port. TearDown deletes
    // these.
    delete frmMain;
    delete root;
    createGlobalInstances(new Troot(closed, closed + "/init.xml"), folder());
    showMain();

    MessageBoxWatch boxes(screenshotPath("connection_failed"));
    answerLogin("demo", "demo");
    frmMain->mnuDownloadData->trigger();
    ASSERT_EQ(boxes.texts(), (QStringList{"Connection failed!", "Download error!"}));
    // Each box's reason names the unreachable URL and the refusal.
    for (const MessageBoxWatch::Shown &box : boxes.boxes) {
        EXPECT_TRUE(box.reason.contains(closed)) << box.reason.toStdString();
        EXPECT_TRUE(box.reason.contains("refused the connection")) << box.reason.toStdString();
    }
    // The download item is enabled again after the failure, so the user can retry.
    EXPECT_TRUE(frmMain->mnuDownloadData->isEnabled());
}

TEST_F(AppShell, ASlowDownloadDisablesItsItemAndASecondOneSendsNothing)
{
    showMain();
    answerLogin("demo", "demo");
    frmMain->mnuDownloadData->trigger();
    // A first full download runs before the fault is set, so the counts below start from one.
    ASSERT_EQ(requestsTo("club.asp"), 1);

    sim.setFault(sim::RouteGroup::TeamDocuments, sim::FaultKind::Delay, -1, 150);
    bool disabledDuring = false, aboutUsable = false;
    // At 75 ms the second download is still inside the 150 ms delay, so the item is checked while
    // the download runs.
    QTimer::singleShot(75, [&] {
        disabledDuring = !frmMain->mnuDownloadData->isEnabled();
        aboutUsable = frmMain->mnuAbout->isEnabled() && frmMain->mnuQuit->isEnabled();
        frmMain->mnuDownloadData->trigger(); // a disabled item does nothing
    });
    MessageBoxWatch boxes;
    frmMain->mnuDownloadData->trigger();
    EXPECT_TRUE(disabledDuring);
    EXPECT_TRUE(aboutUsable);
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.texts().join(", ").toStdString();
    // Two requests each, one per successful download, show that the second trigger sent nothing.
    EXPECT_EQ(requestsTo("club.asp"), 2);
    EXPECT_EQ(requestsTo("players.asp"), 2);
    EXPECT_TRUE(frmMain->mnuDownloadData->isEnabled());
    // The message stands beside the team's name, not over it.
    EXPECT_TRUE(frmMain->statusPanels[1]->text().contains(QDir::toNativeSeparators(folder())))
        << frmMain->statusPanels[1]->text().toStdString();
    EXPECT_TRUE(frmMain->statusPanels[0]->isVisible());
}

// A download that waits on a silent service ends at the user's word, by the status bar's
// Cancel or by Escape, silently, and leaves nothing behind.
TEST_F(AppShell, AWaitingDownloadIsCancelledByTheStatusBarOrEscape)
{
    showMain();
    answerLogin("demo", "demo");
    frmMain->mnuDownloadData->trigger();
    const QStringList before = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    sim.setFault(sim::RouteGroup::TeamDocuments, sim::FaultKind::NeverAnswer, -1);
    // A cancel that never arrives ends the request within 4 s, below the 5 s check further down.
    root->http().setDeadlineMs(4000);       // a cancel that does not arrive fails, not hangs
    // Escape only reaches the frame's shortcut when the main window is active.
    QApplication::setActiveWindow(frmMain); // where the shortcut lives
    // A login asked again would mean the request failed instead of being cancelled.
    int loginsAsked = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        // ++loginsAsked is always nonzero after the increment, so each login shown is counted and
        // then rejected.
        if (QApplication::activeModalWidget() == frmLogin && ++loginsAsked)
            frmLogin->reject();
    });
    watchdog.start(100);
    // The first pass cancels with the status-bar button, the second with Escape.
    for (const bool byKey : {false, true}) {
        bool offered = false;
        // Fires 200 ms into the unanswered request, when the Cancel button should be offered.
        QTimer::singleShot(200, [&] {
            offered = frmMain->btnCancelRequest->isVisible();
            if (byKey)
                QTest::keyClick(frmMain, Qt::Key_Escape);
            else
                QTest::mouseClick(frmMain->btnCancelRequest, Qt::LeftButton);
        });
        MessageBoxWatch boxes;
        QElapsedTimer clock;
        clock.start();
        frmMain->mnuDownloadData->trigger();
        EXPECT_LT(clock.elapsed(), 5000) << byKey;
        EXPECT_TRUE(offered) << byKey;
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.texts().join(", ").toStdString();
        EXPECT_FALSE(frmMain->btnCancelRequest->isVisible());
        EXPECT_TRUE(frmMain->mnuDownloadData->isEnabled());
    }
    EXPECT_EQ(loginsAsked, 0);
    // Hidden files are included, so not even a partial temporary file may remain after the two
    // cancels.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), before);
}

TEST_F(AppShell, ALoginAskedAgainToRetrySaysWhichRequestFailed)
{
    showMain();
    answerLogin("demo", "demo");
    frmMain->mnuDownloadData->trigger();
    // Only the next team-documents request answers 500, so its repeat after the new login
    // succeeds.
    sim.setFault(sim::RouteGroup::TeamDocuments, sim::FaultKind::Http500, 1);
    QString shownLine;
    whenModal([&](QDialog *dialog) {
        ASSERT_EQ(dialog, frmLogin);
        // The text is read only while the label is visible, so an empty shownLine means no failure
        // line was shown.
        if (frmLogin->lblLastFailure->isVisible())
            shownLine = frmLogin->lblLastFailure->text();
        frmLogin->grab().save(screenshotPath("login_retry.png"));
        // Return submits the user name and code kept from the first login.
        QTest::keyClick(frmLogin, Qt::Key_Return); // the entries are still there
    });
    MessageBoxWatch boxes;
    frmMain->mnuDownloadData->trigger();
    EXPECT_TRUE(shownLine.startsWith("The last request failed: The server answered HTTP 500"))
        << shownLine.toStdString();
    EXPECT_TRUE(shownLine.endsWith(" Log in again to retry.")) << shownLine.toStdString();
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.texts().join(", ").toStdString();
    EXPECT_EQ(requestsTo("club.asp"), 3); // first download, the failed one, its repeat
}

TEST_F(AppShell, TheMenusAreReachedByKeyboard)
{
    showMain();
    EXPECT_EQ(frmMain->Online1->title(), "&Online");
    EXPECT_EQ(frmMain->mnuDownloadData->text(), "&Download data");
    EXPECT_EQ(frmMain->mnuAbout->text(), "&About");
    EXPECT_EQ(frmMain->mnuQuit->text(), "&Quit");
    EXPECT_EQ(frmMain->mnuQuit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QApplication::setActiveWindow(frmMain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
    // F10 opens the menu bar, whose first menu becomes active.
    QTest::keyClick(frmMain->windowHandle(), Qt::Key_F10);
    EXPECT_EQ(frmMain->MainMenu1->activeAction(), frmMain->Online1->menuAction());
    // Escape closes one popup at a time until none are left.
    while (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    // Ctrl+Q runs Quit, which hides the main window.
    QTest::keyClick(frmMain->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(frmMain->isVisible());
}

TEST_F(AppShell, AboutBoxShowsTheBuildsTitle)
{
    auto *title = frmAbout->findChild<QLabel *>("stStrikoraKey");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "StrikoraKey 0.1.7");
    EXPECT_EQ(frmAbout->windowTitle(), "About StrikoraKey");
    EXPECT_EQ(frmAbout->size(), QSize(356, 157));
    bool shown = false;
    // onNextModal closes the About box, so afterward it is hidden again.
    onNextModal([&](QDialog *dialog) { shown = dialog == frmAbout; });
    frmMain->mnuAbout->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frmAbout->isVisible());
}

TEST_F(AppShell, TwoMessagesInARowShowOnlyTheSecond)
{
    QString seen;
    // The first message is closed with no check. Only the second message's text is captured,
    // markup and line break kept literally.
    onNextModal([](QDialog *) {});
    frmMessage->showMessage("first\nmessage");
    onNextModal([&](QDialog *) { seen = frmMessage->txtMessage->toPlainText(); });
    frmMessage->showMessage("second <b>line</b>\nand more");
    EXPECT_EQ(seen, "second <b>line</b>\nand more");
}

// Names from the service are shown as they are: no markup, no mnemonic.
TEST_F(AppShell, LiveTeamNamesAreShownLiterally)
{
    showMain();
    TframeLive *live = frmMain->frameLive1;
    ZIVGridColumn &homeColumn = *live->lstSummary->getColumn("home team", true);
    ZIVGridColumn &awayColumn = *live->lstSummary->getColumn("away team", true);
    int matchId = 500;
    // matchId goes up from 501, so each hostile name gets its own page and summary row.
    for (const HostileName &name : hostileNames) {
        SCOPED_TRACE(name.shown);
        const QString shown = QString::fromUtf8(name.shown);
        // The away name is sent after an escaped "&", so it must show with a literal leading "&".
        live->follower.processResponse(
            "<Live><MatchList><Match><MatchID>" + std::to_string(++matchId) +
            "</MatchID><HomeGoals>1</HomeGoals><AwayGoals>0</AwayGoals><HomeTeam><HomeTeamID>10"
            "</HomeTeamID><HomeTeamName>" +
            name.xml +
            "</HomeTeamName></HomeTeam><AwayTeam>"
            "<AwayTeamID>20</AwayTeamID><AwayTeamName>&amp;" +
            name.xml + "</AwayTeamName></AwayTeam><EventList/></Match></MatchList></Live>");
        TframeLiveMatch *page = live->page(matchId);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->txtHome->text(), shown);
        EXPECT_EQ(page->txtHome->textFormat(), Qt::PlainText);
        EXPECT_EQ(page->txtAway->text(), "&" + shown);
        EXPECT_EQ(page->txtAway->textFormat(), Qt::PlainText);
        // The tab bar reads "&" as a mnemonic mark; doubled, it shows as itself.
        QString caption = shown + "   1 : 0   &" + shown;
        // replace() changes caption in place, turning each "&" into "&&" before the comparison.
        EXPECT_EQ(live->pages->tabText(live->pages->indexOf(page)), caption.replace("&", "&&"));
        // The summary row is found by its id column, given as text.
        const ZIVGridRow *row = live->lstSummary->getRowByValues({"id", std::to_string(matchId)});
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(toQString(row->cell(homeColumn).getString()), shown);
        EXPECT_EQ(toQString(row->cell(awayColumn).getString()), "&" + shown);
    }
}

TEST_F(AppShell, TheErrorDisplayShowsTheMessageAndGoesOn)
{
    MessageBoxWatch boxes;
    // An HTTP error shows its text unchanged, a cancel shows nothing, and guarded() still runs the
    // next call.
    guarded([] { throw EHttpError("HTTP/1.1 500 Internal Server Error"); });
    guarded([] { throw ECancel(); });
    bool ranAfter = false;
    guarded([&] { ranAfter = true; });
    EXPECT_EQ(boxes.texts(), QStringList{"HTTP/1.1 500 Internal Server Error"});
    EXPECT_TRUE(ranAfter);
}

TEST_F(AppShell, WritesScreenshotsOfTheMainWindowAndTheAboutBox)
{
    showMain();
    // This is the same screenshots folder that screenshotPath uses.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(frmMain->grab().save(folder + "/main_window.png"));
    frmAbout->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmAbout));
    EXPECT_TRUE(frmAbout->grab().save(folder + "/about_box.png"));
    frmAbout->hide();
}

} // namespace

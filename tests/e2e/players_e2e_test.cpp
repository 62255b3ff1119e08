/*
 * End-to-end tests that drive the real main window against a local simulated service and check
 * what the program shows against the simulator's own world and training history. Each test calls
 * startProgram, usually logs in as the demo account through a scripted login dialog, triggers
 * downloads and then inspects grids, labels, the lineup pitch and the development chart. The
 * fixture owns a temporary folder whose XML subfolder is the program's document store, so some
 * tests write documents there before starting to check how stored data is read at startup.
 * windowWithPopup and visibleTooltip capture popups, which are separate top-level widgets, for
 * screenshots saved beside the test executable.
 */
#include "grid/widget/ziv_edit.h"
#include "grid/widget/ziv_grid.h"
#include "players/development_chart.h"
#include "players/list_comparison.h"
#include "players/player.h"
#include "players/player_list_view.h"
#include "qt_text/qt_text.h"
#include "service/session.h"
#include "service/team_download.h"
#include "sim/sim_server.h"
#include "support/hostile_names.h"
#include "support/message_box_watch.h"
#include "support/modal_script.h"
#include "ui/error_display.h"
#include "ui/lineup_frame.h"
#include "ui/live_frame.h"
#include "ui/login_dialog.h"
#include "ui/main_window.h"
#include "ui/player_abilities_frame.h"
#include "ui/player_chart_dialog.h"
#include "ui/player_list_frame.h"
#include "ui/startup.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Each test gets a fresh temporary directory and simulator. The globals frmMain and root are
// deleted and nulled by closeProgram, so a test may stop and start the program several times and
// TearDown still cleans up.
class PlayersPage : public ::testing::Test
{
protected:
    // Stops the test at once if the temporary directory could not be made or the simulator's
    // listen returns zero, since every later step depends on both.
    void SetUp() override
    {
        ASSERT_TRUE(xmlParent.isValid());
        ASSERT_NE(sim.listen(), 0);
    }
    // Runs even after a failed assertion; calling closeProgram a second time is harmless because
    // deleting a null pointer does nothing.
    void TearDown() override { closeProgram(); }
    void startProgram()
    {
        // The Troot gets the simulator's base and version URLs, so the program only talks to the
        // local simulator, and folder() as the place where it stores and reads documents.
        createGlobalInstances(new Troot(sim.baseUrl(), sim.versionUrl()), folder());
        frmMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
        QTest::qWait(100); // the version check runs right after the window is shown
    }
    // Resetting both pointers to null lets a later call, such as TearDown after a test already
    // closed the program, run without deleting anything twice.
    void closeProgram()
    {
        delete frmMain;
        frmMain = nullptr;
        delete root;
        root = nullptr;
    }
    void downloadAsDemo()
    {
        // The script is registered before the menu is triggered because the login dialog appears
        // during the trigger call; it checks that the dialog is frmLogin, fills in demo
        // credentials and confirms with Return.
        whenModal([](QDialog *dialog) {
            ASSERT_EQ(dialog, frmLogin);
            frmLogin->txtUsername->setText("demo");
            frmLogin->txtPassword->setText("demo");
            QTest::keyClick(frmLogin, Qt::Key_Return);
        });
        frmMain->mnuDownloadData->trigger();
    }
    bool playersTabVisible() const
    {
        // Looks up the Players page's tab index and asks whether that tab is shown; the tab stays
        // hidden until a squad is known.
        return frmMain->pages->isTabVisible(frmMain->pages->indexOf(frmMain->tsPlayers));
    }
    // The simulator's record of the team the demo account downloads, used as the expected squad.
    const sim::Team &demoTeam() const { return *sim.world().teamById(sim.demoTeamId()); }
    // Counts logged requests to the service's /Common/ paths, so a test can check that a start
    // made none.
    int serviceRequests() const { return sim.requestLog().filter("/Common/").size(); }

    // The list shows exactly the simulator's squad: ids, names and the eight skills.
    void expectTheDemoSquad()
    {
        const ZIVGrid &grid = *frmMain->frPlayers->lstList;
        const sim::Team &team = demoTeam();
        // Comparing the row count first means the per-player lookups below also cover every row of
        // the grid.
        ASSERT_EQ(grid.rowNum(), int(team.players.size()));
        // Column names in the order of the simulator's skill indices, so skills[s] pairs with
        // expected.skills[s].
        static const char *const skills[] = {"stamina",     "playmaking", "winger",    "scoring",
                                             "goaltending", "passing",    "defending", "setpieces"};
        for (const sim::Player &expected : team.players) {
            // Rows are found by id, so the check does not depend on the grid's sort order.
            const ZIVGridRow *row = grid.getRowByValues({"id", std::to_string(expected.id)});
            ASSERT_NE(row, nullptr) << expected.id;
            EXPECT_EQ(toQString(row->getString("name")), expected.name);
            EXPECT_EQ(row->cell("value").getInt(), expected.skillIndex);
            EXPECT_EQ(row->cell("form").getInt(), expected.form);
            for (int s = 0; s < sim::skillCount; ++s)
                EXPECT_EQ(row->cell(skills[s]).getInt(), expected.skills[std::size_t(s)])
                    << expected.id << " " << skills[s];
        }
        // The first status panel shows the name of the current team.
        EXPECT_EQ(frmMain->statusPanels[0]->text(), team.name);
    }

    void clickRow(int displayIndex)
    {
        ZIVGrid *grid = frmMain->frPlayers->lstList;
        // Row 0 of cellRect is the header, so display index 2 clicks cell row 3, the third data
        // row, in column 1.
        const QRect cell = grid->cellRect(1, displayIndex + 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The program's document folder inside the temporary directory; it does not exist until
    // writeFile or a download creates it.
    QString folder() const { return xmlParent.filePath("XML"); }

    // A players document of team 900 with players by id and name (XML text; none: no name).
    static QByteArray playersDocument(const char *date, const char *teamName,
                                      const std::vector<std::pair<int, const char *>> &players)
    {
        // Parts are joined without escaping, so a date, team name or player name goes into the
        // document as raw XML; the name test relies on this to feed markup and entities.
        QByteArray text =
            QByteArray("<StrikoraData><FileName>players.xml</FileName><FetchedDate>") + date +
            "</FetchedDate><Team><TeamID>900</TeamID><TeamName>" + teamName +
            "</TeamName><PlayerList>";
        for (const auto &[id, name] : players) {
            text += "<Player><PlayerID>" + QByteArray::number(id) + "</PlayerID>";
            // An empty name leaves out the PlayerName element entirely. For example, {{1, ""}}
            // yields just <Player><PlayerID>1</PlayerID></Player>.
            if (*name)
                text += QByteArray("<PlayerName>") + name + "</PlayerName>";
            text += "</Player>";
        }
        return text + "</PlayerList></Team></StrikoraData>";
    }
    void writeFile(const QString &name, const QByteArray &content) const
    {
        // The folder is created first because the program has not made it before any download.
        ASSERT_TRUE(QDir().mkpath(folder()));
        QFile file(QDir(folder()).filePath(name));
        // WriteOnly truncates an existing file, so writing the same name again replaces its
        // content; the QFile closes when it leaves scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Parent of the program's XML folder; it is removed with the fixture after each test.
    QTemporaryDir xmlParent;
    sim::Server sim;
};

// The main window as the user sees it, with a popup (menu, legend, tooltip) painted where it
// stands on the screen.
QImage windowWithPopup(QWidget *window, QWidget *popup)
{
    // A popup is its own top-level window and is missing from window->grab(), so it is painted on
    // top at its screen position mapped into window coordinates.
    QImage shot = window->grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint())), popup->grab());
    return shot;
}

QWidget *visibleTooltip()
{
    // QTipLabel is the class Qt uses for tooltip windows; the first visible one is returned,
    // otherwise null.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            return top;
    return nullptr;
}

QString screenshot(const char *name)
{
    // Screenshots go to a folder beside the test executable, created on each call if missing.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    return folder + "/" + name;
}

TEST_F(PlayersPage, DownloadFillsThePlayersPageWithTheUsersSquad)
{
    startProgram();
    // Before any download the Players tab is hidden and the team-name panel is empty.
    EXPECT_FALSE(playersTabVisible());
    EXPECT_TRUE(frmMain->statusPanels[0]->text().isEmpty());
    // Before the first download the empty Live page says what to do.
    const QLabel &hint = *frmMain->frameLive1->lblNothingFollowed;
    EXPECT_TRUE(hint.isVisible());
    EXPECT_TRUE(hint.text().startsWith("Download your team's data with Online"));
    EXPECT_TRUE(frmMain->grab().save(screenshot("first_start.png")));
    // boxes collects the message boxes opened while it lives; any box during the download fails
    // the test and reports their texts.
    MessageBoxWatch boxes;
    downloadAsDemo();
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.texts().join(", ").toStdString();
    // After the first download the window switches to the Players page by itself.
    EXPECT_EQ(frmMain->pages->currentWidget(), frmMain->tsPlayers) << "the first squad is shown";
    // The user is told where the documents went.
    EXPECT_TRUE(frmMain->statusPanels[1]->text().contains(QDir::toNativeSeparators(folder())))
        << frmMain->statusPanels[1]->text().toStdString();
    ASSERT_TRUE(playersTabVisible());
    expectTheDemoSquad();

    frmMain->pages->setCurrentWidget(frmMain->tsPlayers);
    QTest::qWait(50);
    clickRow(2);
    const ZIVGridRow *row = frmMain->frPlayers->lstList->GetFocusedRow();
    ASSERT_NE(row, nullptr);
    // Maps the clicked row back to the simulator's player by id, so the panel is checked against
    // that player's own skills.
    const sim::Player *clicked = nullptr;
    for (const sim::Player &p : demoTeam().players)
        if (p.id == row->getLong("id"))
            clicked = &p;
    ASSERT_NE(clicked, nullptr);
    const TframePlayerAbilities &panel = *frmMain->frAbilities;
    // Level numbers are narrowed to int8_t for levelWord, which turns a level into the word the
    // panel shows.
    const auto word = [](int level) { return toQString(levelWord(std::int8_t(level))); };
    EXPECT_EQ(panel.lblStamina->text(), word(clicked->skills[sim::Stamina]));
    EXPECT_EQ(panel.lblKeeper->text(), word(clicked->skills[sim::Goaltending]));
    EXPECT_EQ(panel.lblDefending->text(), word(clicked->skills[sim::Defending]));
    EXPECT_EQ(panel.lblSetPieces->text(), word(clicked->skills[sim::SetPieces]));
    EXPECT_FALSE(panel.lblPassing->text().isEmpty());

    EXPECT_TRUE(frmMain->grab().save(screenshot("players_page.png")));
    // Form 8 and the second entry of cbView only set up the state for the next screenshot.
    frmMain->frPlayers->trkForm->setValue(8);
    frmMain->frPlayers->cbView->setCurrentIndex(1);
    QTest::qWait(20);
    EXPECT_TRUE(frmMain->grab().save(screenshot("players_page_keeper_view.png")));
}

// A download a week later shows the focused player's new levels below the list at once.
TEST_F(PlayersPage, TheAbilitiesPanelFollowsANewDownloadOfTheFocusedPlayer)
{
    startProgram();
    downloadAsDemo();
    ASSERT_TRUE(playersTabVisible());
    // 7 * 24 * 60 = 10080, one week counted in minutes, so the simulator runs one training week.
    sim.advance(7 * 24 * 60);
    const int teamIndex = sim.world().accounts().front().teamIndex;
    // Squads of weeks 0 and 1 of the simulator's training history; the loop keeps the last player
    // of week 1 whose skills differ from week 0.
    const auto &before = sim.training().squad(teamIndex, 0);
    const auto &after = sim.training().squad(teamIndex, 1);
    const sim::Player *trained = nullptr;
    for (const sim::Player &now : after)
        for (const sim::Player &was : before)
            if (was.id == now.id && was.skills != now.skills)
                trained = &now;
    ASSERT_NE(trained, nullptr) << "no skill changed in a week";
    frmMain->pages->setCurrentWidget(frmMain->tsPlayers);
    QTest::qWait(50);
    ZIVGrid &grid = *frmMain->frPlayers->lstList;
    const ZIVGridRow *row = grid.getRowByValues({"id", std::to_string(trained->id)});
    ASSERT_NE(row, nullptr);
    // Scrolling to the row's index brings it into view before clickRow uses that same index as its
    // display index.
    grid.verticalScrollBar()->setValue(row->index());
    QTest::qWait(20);
    clickRow(row->index());
    ASSERT_NE(grid.GetFocusedRow(), nullptr);
    ASSERT_EQ(grid.GetFocusedRow()->getLong("id"), trained->id);

    // The labels are read right after the trigger returns, so the panel must already show the new
    // week by then without a second click.
    frmMain->mnuDownloadData->trigger();
    const TframePlayerAbilities &panel = *frmMain->frAbilities;
    const auto word = [&](int skill) {
        return toQString(levelWord(std::int8_t(trained->skills[std::size_t(skill)])));
    };
    // All eight labels, each paired with its simulator skill index, are compared with the trained
    // player's new levels.
    const std::pair<QLabel *, int> shown[] = {
        {panel.lblStamina, sim::Stamina},     {panel.lblPlaymaking, sim::Playmaking},
        {panel.lblWinger, sim::WingerSkill},  {panel.lblScoring, sim::Scoring},
        {panel.lblKeeper, sim::Goaltending},  {panel.lblPassing, sim::Passing},
        {panel.lblDefending, sim::Defending}, {panel.lblSetPieces, sim::SetPieces}};
    for (const auto &[label, skill] : shown)
        EXPECT_EQ(label->text(), word(skill)) << label->objectName().toStdString();
}

// What a user sees of the colours, the header menu, a filter and the ratings scrolled into view.
TEST_F(PlayersPage, ThePageExplainsItsColoursAndSaysWhatAFilterLeaves)
{
    startProgram();
    downloadAsDemo();
    ASSERT_TRUE(playersTabVisible());
    frmMain->pages->setCurrentWidget(frmMain->tsPlayers);
    TframeListPlayers &list = *frmMain->frPlayers;
    ZIVGrid &grid = *list.lstList;
    QTest::qWait(50);

    // The legend button shows panLegend; it is hidden again so later screenshots are not covered
    // by it.
    QTest::mouseClick(list.btnLegend, Qt::LeftButton);
    ASSERT_TRUE(list.panLegend->isVisible());
    EXPECT_TRUE(windowWithPopup(frmMain, list.panLegend).save(screenshot("players_legend.png")));
    list.panLegend->hide();

    // The expected count comes from the simulator. For example, if 14 of 22 players are 25 or
    // older, the label reads "14 of 22 players shown".
    grid.getColumn("age", true)->setFilter(">=25");
    const auto older = std::count_if(demoTeam().players.begin(), demoTeam().players.end(),
                                     [](const sim::Player &p) { return p.age >= 25; });
    EXPECT_EQ(list.lblShownPlayers->text(),
              QString("%1 of %2 players shown").arg(older).arg(demoTeam().players.size()));
    // Header cells are row 0 of cellRect, at the column's visible index; a right click there opens
    // the header menu.
    const QPoint ageHeader = grid.cellRect(grid.getColumn("age", true)->visibleIndex(), 0).center();
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, ageHeader);
    EXPECT_TRUE(
        windowWithPopup(frmMain, grid.headerMenu()).save(screenshot("players_header_menu.png")));
    grid.headerMenu()->close();
    // Clearing the filters hides the panel that reports the active filter.
    QTest::mouseClick(list.btnClearFilters, Qt::LeftButton);
    EXPECT_TRUE(list.panFilterState->isHidden());

    // Scrolled to the ratings, the names stay beside them; a header says what it holds.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QTest::qWait(20);
    // After scrolling fully right, three columns stay frozen in view.
    ASSERT_EQ(grid.frozenInView(), 3);
    EXPECT_TRUE(frmMain->grab().save(screenshot("players_scrolled_right.png")));
    // A point 10 pixels right of the frozen edge in the header row lands on the first scrolled
    // column; columnAt turns that x into an index into visibleColumns.
    const QPoint header(grid.frozenEdge() + 10, grid.cellRect(0, 0).center().y());
    // The ToolTip help event is sent directly instead of waiting for a real hover delay.
    QHelpEvent hover(QEvent::ToolTip, header, grid.viewport()->mapToGlobal(header));
    QApplication::sendEvent(grid.viewport(), &hover);
    const ZIVGridColumn &hovered = *grid.visibleColumns()[std::size_t(grid.columnAt(header.x()))];
    EXPECT_EQ(QToolTip::text().toStdString(), columnExplanation(hovered.name()));
    // The tooltip screenshot is taken only if the tooltip window is found; its absence is not a
    // failure.
    if (QWidget *tip = visibleTooltip())
        windowWithPopup(frmMain, tip).save(screenshot("players_header_tooltip.png"));
}

TEST_F(PlayersPage, ASecondStartShowsTheStoredSquadWithoutARequest)
{
    startProgram();
    downloadAsDemo();
    ASSERT_TRUE(playersTabVisible());
    // The folder belongs to the fixture, so the downloaded documents survive closing the program.
    closeProgram();

    // The count is taken after the first run, so only requests from the second start are compared.
    const int before = serviceRequests();
    startProgram();
    EXPECT_TRUE(playersTabVisible());
    expectTheDemoSquad();
    EXPECT_EQ(serviceRequests(), before);
}

TEST_F(PlayersPage, UnreadableDocumentsInTheFolderAreSkippedAndLeftAlone)
{
    // One truncated document, one whose FileName is club.xml rather than players.xml, and one
    // whose TeamID is "x".
    const struct
    {
        const char *name;
        QByteArray content;
    } files[] = {
        {"players_1_2030-01-01 00-00-00.xml", "<StrikoraData><Team>"},
        {"players_2_2030-01-02 00-00-00.xml",
         "<StrikoraData><FileName>club.xml</FileName><Team><TeamID>1</TeamID><PlayerList/></Team>"
         "</StrikoraData>"},
        {"players_3_2030-01-03 00-00-00.xml",
         "<StrikoraData><FileName>players.xml</FileName><FetchedDate>2030-01-03 00:00:00"
         "</FetchedDate><Team><TeamID>x</TeamID><PlayerList/></Team></StrikoraData>"},
    };
    for (const auto &f : files)
        writeFile(f.name, f.content);
    startProgram();
    EXPECT_FALSE(playersTabVisible());
    EXPECT_EQ(root->currentTeam(), nullptr);
    EXPECT_EQ(frmMain->frPlayers->lstList->rowNum(), 0);
    // Each file must still hold exactly what was written: an unreadable document is neither
    // removed nor rewritten.
    for (const auto &f : files) {
        QFile file(QDir(folder()).filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.name;
        EXPECT_EQ(file.readAll(), f.content) << f.name;
    }
}

TEST_F(PlayersPage, TheNewestReadableDocumentWinsAndItsNameHoldsAtTheStart)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const auto document = [](const char *date, const char *teamName, int playerId) {
        return playersDocument(date, teamName, {{playerId, ""}});
    };
    // Both dated after this run's start: the earliest name record is the one in force.
    const struct
    {
        const char *name;
        QByteArray content;
    } files[] = {
        {"players_9_a.xml", document("2099-02-01 10:00:00", "Newer FC", 2)},
        {"players_9_b.xml", document("2099-01-01 10:00:00", "Older FC", 1)},
        {"players_9_c.xml", "not a document"},
    };
    for (const auto &f : files)
        writeFile(f.name, f.content);
    startProgram();
    ASSERT_TRUE(playersTabVisible());
    EXPECT_EQ(frmMain->statusPanels[0]->text(), "Newer FC");
    ASSERT_EQ(frmMain->frPlayers->lstList->rowNum(), 1);
    EXPECT_EQ(frmMain->frPlayers->lstList->getRow(0)->getLong("id"), 2);
}

// Names from a stored document reach the status bar and the list as they are.
TEST_F(PlayersPage, NamesFromTheDocumentAreShownLiterally)
{
    // Each round writes one document with one hostile name as the team and all of them as players,
    // then starts and closes the program; the same file name is overwritten every round.
    for (const HostileName &team : hostileNames) {
        SCOPED_TRACE(team.shown);
        std::vector<std::pair<int, const char *>> players;
        for (const HostileName &player : hostileNames)
            players.emplace_back(int(players.size()) + 1, player.xml);
        writeFile("players_900_a.xml", playersDocument("2099-01-01 10:00:00", team.xml, players));
        startProgram();
        EXPECT_EQ(frmMain->statusPanels[0]->text(), QString::fromUtf8(team.shown));
        // Plain text format keeps the label from interpreting any markup in the name.
        EXPECT_EQ(frmMain->statusPanels[0]->textFormat(), Qt::PlainText);
        const ZIVGrid &grid = *frmMain->frPlayers->lstList;
        ASSERT_EQ(grid.rowNum(), int(players.size()));
        for (std::size_t i = 0; i < players.size(); ++i) {
            const ZIVGridRow *row = grid.getRowByValues({"id", std::to_string(i + 1)});
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getString("name"), hostileNames[i].shown);
        }
        closeProgram();
    }
}

TEST_F(PlayersPage, TheLineupTabDrawsTheBestElevenAndAPinMovesAPlayerIntoItsPlace)
{
    startProgram();
    // The Lineup tab, like the Players tab, stays hidden until a squad has been downloaded.
    EXPECT_FALSE(frmMain->pages->isTabVisible(frmMain->pages->indexOf(frmMain->tsLineup)));
    downloadAsDemo();
    ASSERT_TRUE(frmMain->pages->isTabVisible(frmMain->pages->indexOf(frmMain->tsLineup)));
    frmMain->pages->setCurrentWidget(frmMain->tsLineup);
    TframeLineup &page = *frmMain->frLineup;
    page.cbFormation->setCurrentText("4-4-2");
    QTest::qWait(50);

    const TLineupPitch &pitch = *page.pitch;
    const std::vector<QRect> boxes = pitch.placeBoxes();
    ASSERT_EQ(pitch.lineup().places.size(), 11u);
    ASSERT_EQ(boxes.size(), 11u);
    // names collects the placed players; a size of 11 shows no player stands twice, and
    // std::includes needs the sorted order std::set gives.
    std::set<QString> names, squad;
    for (const sim::Player &p : demoTeam().players)
        squad.insert(p.name);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        ASSERT_NE(pitch.lineup().places[i].player, nullptr) << i;
        names.insert(toQString(pitch.lineup().places[i].player->name));
        // Each place box lies inside the pitch and overlaps no earlier box.
        EXPECT_TRUE(pitch.rect().contains(boxes[i])) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
    }
    EXPECT_EQ(names.size(), 11u);
    EXPECT_TRUE(std::includes(squad.begin(), squad.end(), names.begin(), names.end()));
    // The keeper stands at the bottom.
    EXPECT_GT(boxes[0].top(), boxes[10].bottom());
    EXPECT_TRUE(page.lblTotal->text().contains("not a match prediction"))
        << page.lblTotal->text().toStdString();

    // The keyboard's menu key on the first central defender's place, "Put here", its first
    // candidate: that player is pinned and stands there.
    page.pitch->setFocus();
    // Right moves the current place from the keeper, place 0, to place 1.
    QTest::keyClick(page.pitch, Qt::Key_Right);
    ASSERT_EQ(pitch.currentPlace(), 1);
    std::int32_t chosen = -1;
    // The timer fires while the menu runs its own event loop inside sendEvent below; if no menu
    // opens, chosen stays -1 and the following assertion fails.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        auto *put = menu->findChild<QMenu *>("putHere");
        ASSERT_NE(put, nullptr);
        ASSERT_FALSE(put->actions().isEmpty());
        // Each "Put here" action carries a player id as its data.
        chosen = put->actions().front()->data().toInt();
        put->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent key(QContextMenuEvent::Keyboard, {}, page.pitch->mapToGlobal(QPoint()));
    QApplication::sendEvent(page.pitch, &key);
    ASSERT_NE(chosen, -1);
    ASSERT_NE(pitch.lineup().places[1].player, nullptr);
    EXPECT_EQ(pitch.lineup().places[1].player->id, chosen);
    EXPECT_TRUE(page.choices().pinned(chosen));

    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(frmMain->grab().save(folder + "/lineup_100.png"));
    // Rendering into a pixmap twice the window's size with device pixel ratio 2 yields a
    // high-resolution screenshot.
    QPixmap sharp(frmMain->size() * 2);
    sharp.setDevicePixelRatio(2);
    frmMain->render(&sharp);
    EXPECT_TRUE(sharp.save(folder + "/lineup_200.png"));
    // The Players page's form track bar rates the lineup again.
    const double before = pitch.lineup().total;
    frmMain->frPlayers->trkForm->setValue(8);
    EXPECT_NE(pitch.lineup().total, before);
}

// The simulator is the ground truth: two downloads a training week apart show exactly the changes
// it made to the squad, and a document removed behind the program's back leaves the choices.
TEST_F(PlayersPage, ADownloadAWeekLaterShowsExactlyTheSimulatorsChanges)
{
    startProgram();
    downloadAsDemo();
    ASSERT_TRUE(playersTabVisible());
    sim.advance(7 * 24 * 60);
    frmMain->mnuDownloadData->trigger();
    TframeListPlayers &list = *frmMain->frPlayers;
    // The combo box becomes enabled once the downloads are known; the test waits up to 5000 ms for
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.cbCompared->isEnabled(); }, 5000));
    // Two downloads are listed and the second entry is selected, which makes the comparison
    // active.
    ASSERT_EQ(list.cbCompared->count(), 2);
    EXPECT_EQ(list.cbCompared->currentIndex(), 1);
    ASSERT_TRUE(list.comparison().active());

    const int teamIndex = sim.world().accounts().front().teamIndex;
    const auto &before = sim.training().squad(teamIndex, 0);
    const auto &after = sim.training().squad(teamIndex, 1);
    const auto valuesOf = [](const sim::Player &p) {
        // The vector's order has to match HistoryField, because then[f] and today[f] are read with
        // HistoryField(f): age, form, injury weeks, skill index, salary, then the eight skills.
        std::vector<int> values = {p.age, p.form, p.injuryWeeks, p.skillIndex, p.salary};
        values.insert(values.end(), p.skills.begin(), p.skills.end());
        return values;
    };
    std::size_t changes = 0;
    std::set<std::int32_t> earlier;
    for (const sim::Player &p : before)
        earlier.insert(p.id);
    std::pair<std::int32_t, HistoryField> shown{0, HistoryField::age};
    for (const sim::Player &now : after) {
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const sim::Player &p) { return p.id == now.id; });
        // A player counts as joined exactly when no player with his id exists in week 0.
        EXPECT_EQ(list.comparison().joined(now.id), was == before.end()) << now.id;
        if (was == before.end())
            continue;
        // Erasing every id still present leaves in earlier only the players who left, compared
        // below with the comparison's left list.
        earlier.erase(now.id);
        const std::vector<int> then = valuesOf(*was), today = valuesOf(now);
        for (std::size_t f = 0; f < historyFieldCount; ++f) {
            const ValueChange *change = list.comparison().change(now.id, HistoryField(f));
            // A change record must exist exactly when a value differs between the two weeks, and
            // it carries both values.
            ASSERT_EQ(change != nullptr, then[f] != today[f]) << now.id << " field " << f;
            if (!change)
                continue;
            EXPECT_EQ(change->was, then[f]);
            EXPECT_EQ(change->now, today[f]);
            ++changes;
            if (isLevelField(HistoryField(f)))
                shown = {now.id, HistoryField(f)};
        }
    }
    ASSERT_GT(changes, 0u);
    std::set<std::int32_t> left;
    for (const LeftPlayer &player : list.comparison().comparison().left)
        left.insert(player.id);
    EXPECT_EQ(left, earlier);
    // The left-players label is visible only when someone left.
    EXPECT_EQ(list.lblLeftPlayers->isVisibleTo(&list), !left.empty());

    // The tooltip of a changed level says what it was, and "changes only" leaves the changed.
    frmMain->pages->setCurrentWidget(frmMain->tsPlayers);
    ZIVGrid &grid = *list.lstList;
    ASSERT_NE(shown.first, 0);
    const ZIVGridRow *row = grid.getRowByValues({"id", std::to_string(shown.first)});
    ASSERT_NE(row, nullptr);
    const ZIVGridColumn &column = *grid.getColumn(historyFieldName(shown.second), true);
    grid.setFocus();
    grid.SetFocusedRow(const_cast<ZIVGridRow *>(row));
    QScrollBar &across = *grid.horizontalScrollBar();
    // Scrolls one step at a time until the column's right edge fits in the viewport or the scroll
    // bar reaches its maximum.
    while (grid.cellRect(column.visibleIndex(), 0).right() > grid.viewport()->width() &&
           across.value() < across.maximum())
        across.setValue(across.value() + 1);
    QTest::qWait(20);
    const QPoint at = grid.cellRect(column.visibleIndex(), row->index() + 1).center();
    const ValueChange *change = list.comparison().change(shown.first, shown.second);
    // The grid's hint for that cell is the comparison's "was" text for the change, built from the
    // earlier download.
    EXPECT_EQ(grid.hintAt(at), std::string(wasText(*change, list.comparison().earlier())));
    QHelpEvent hover(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &hover);
    ASSERT_TRUE(QTest::qWaitFor([] { return visibleTooltip() != nullptr; }, 1000));
    EXPECT_TRUE(
        windowWithPopup(frmMain, visibleTooltip()).save(screenshot("players_compared.png")));
    QToolTip::hideText();

    list.chkChangesOnly->click();
    std::size_t changed = 0;
    for (const auto &[id, player] : list.comparison().comparison().players)
        changed += player.changedInPlay();
    EXPECT_EQ(grid.rowNum(), int(changed));
    EXPECT_TRUE(frmMain->grab().save(screenshot("players_changes_only.png")));

    // His development chart, opened by a double click: the simulator's two weeks on every line,
    // a hover in words, and closing it leaves the list where it was.
    row = grid.getRowByValues({"id", std::to_string(shown.first)});
    ASSERT_NE(row, nullptr);
    grid.SetFocusedRow(const_cast<ZIVGridRow *>(row));
    // The scroll position is saved to check that opening and closing the chart leaves the list
    // where it was.
    const int topRow = grid.verticalScrollBar()->value();
    const auto weekOf = [&](const std::vector<sim::Player> &squad) {
        return valuesOf(*std::find_if(squad.begin(), squad.end(),
                                      [&](const sim::Player &p) { return p.id == shown.first; }));
    };
    const std::vector<int> weeks[2] = {weekOf(before), weekOf(after)};
    const auto lookAt = [&](TfrmPlayerChart &chart) {
        // A window becoming active hides any tooltip; the hover comes after.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
        QList<QAbstractSeries *> lines = chart.chtDevelopment->chart()->series();
        EXPECT_EQ(lines.size(), 10);
        for (QAbstractSeries *each : lines) {
            auto *line = static_cast<QLineSeries *>(each);
            const auto field = historyFieldOfColumn(
                line->name() == "skill index" ? "value" : line->name().toStdString());
            ASSERT_TRUE(field) << line->name().toStdString();
            // Two points per line, weeks 0 and 1, each equal to the simulator's value for that
            // field.
            ASSERT_EQ(line->count(), 2) << line->name().toStdString();
            for (int week = 0; week < 2; ++week)
                EXPECT_EQ(line->at(week).y(), weeks[week][std::size_t(*field)]);
            if (*field != shown.second)
                continue;
            // The hover names every level line through that dot.
            std::vector<HistoryField> through;
            // For example, if passing and defending are both 5 in week 1 and the hovered dot is 5,
            // the hover text names both.
            for (HistoryField level : chartedLevels)
                if (weeks[1][std::size_t(level)] == weeks[1][std::size_t(*field)])
                    through.push_back(level);
            EXPECT_EQ(chart.hoverAt(line, line->at(1)).toStdString(),
                      std::string(chartPointText(through, weeks[1][std::size_t(*field)],
                                                 list.comparison().comparison().later)));
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return visibleTooltip() != nullptr; }, 1000));
        EXPECT_TRUE(windowWithPopup(&chart, visibleTooltip()).save(screenshot("player_chart.png")));
    };
    int opened = 0;
    QTimer watch;
    // Polls every 20 ms for the modal chart: the first opening is inspected, every opening is
    // closed with Escape, and the double click only returns once the chart is closed.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *chart = qobject_cast<TfrmPlayerChart *>(QApplication::activeModalWidget());
        if (!chart || !chart->isVisible())
            return;
        if (++opened == 1)
            lookAt(*chart);
        QTest::keyClick(chart, Qt::Key_Escape);
    });
    watch.start(20);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       grid.cellRect(1, row->index() + 1).center());
    EXPECT_EQ(opened, 1);
    // The button opens it too.
    list.btnDevelopment->click();
    watch.stop();
    EXPECT_EQ(opened, 2);
    ASSERT_NE(grid.GetFocusedRow(), nullptr);
    EXPECT_EQ(grid.GetFocusedRow()->getLong("id"), shown.first);
    // After both chart openings the same player is focused and the list has not scrolled.
    EXPECT_EQ(grid.verticalScrollBar()->value(), topRow);

    // The first download's file goes and a broken one comes behind the program's back: a third
    // download adds its own document to what was read, without reading the folder again; read
    // anew, the folder offers only the second, says that one file could not be read and leaves it.
    QDir xml(folder());
    // Names sort the two stored documents; the first is removed and a truncated one is written in
    // its place.
    const QStringList stored = xml.entryList({"players_*.xml"}, QDir::Files, QDir::Name);
    ASSERT_EQ(stored.size(), 2);
    ASSERT_TRUE(xml.remove(stored.front()));
    writeFile("players_123456_2001-01-01 00-00-00.xml", "<StrikoraData><Team>");
    sim.advance(60);
    frmMain->mnuDownloadData->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.cbCompared->isEnabled(); }, 5000));
    // Without reading the folder again, the third download just adds its own entry, giving three.
    ASSERT_EQ(list.cbCompared->count(), 3);
    // Reading the folder again drops the removed document and skips the broken one, leaving two
    // entries, the second naming the comparison's earlier download.
    frmMain->readStoredHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.cbCompared->isEnabled(); }, 5000));
    ASSERT_EQ(list.cbCompared->count(), 2);
    EXPECT_EQ(list.cbCompared->itemText(1).toStdString(),
              downloadText(list.comparison().earlier()));
    // The second status panel reports how many stored documents could not be read, and the broken
    // file stays unchanged.
    EXPECT_EQ(frmMain->statusPanels[1]->text(), "1 stored players document could not be read");
    QFile broken(xml.filePath("players_123456_2001-01-01 00-00-00.xml"));
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    EXPECT_EQ(broken.readAll(), "<StrikoraData><Team>");
}

} // namespace

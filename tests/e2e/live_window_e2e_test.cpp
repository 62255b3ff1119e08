/*
 * End-to-end tests that drive the live-match window with real mouse and key events against a local
 * match simulator server. Each LiveWindows test starts the server, builds the global root and main
 * window over a temporary XML folder, shows the window, and deletes both afterwards. Modal dialogs
 * are answered by handlers queued beforehand with whenModal or a ModalScript, so they must be set
 * up before the click that opens the dialog. Results are checked against the server's request log
 * and against counts the simulator gets by replaying each match up to its current minute. Error
 * boxes are caught by MessageBoxWatch so a test can require that none appeared.
 */
#include "grid/core/grid_update.h"
#include "grid/widget/ziv_edit.h"
#include "grid/widget/ziv_grid.h"
#include "qt_text/qt_text.h"
#include "service/session.h"
#include "service/team_download.h"
#include "sim/match_engine.h"
#include "sim/schedule.h"
#include "sim/sim_server.h"
#include "support/message_box_watch.h"
#include "support/modal_script.h"
#include "ui/error_display.h"
#include "ui/live_frame.h"
#include "ui/live_match_frame.h"
#include "ui/live_summary_frame.h"
#include "ui/login_dialog.h"
#include "ui/main_window.h"
#include "ui/select_base_dialog.h"
#include "ui/select_matches_dialog.h"
#include "ui/select_team_dialog.h"
#include "ui/startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

void clickRow(ZIVGrid *grid, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Rows are 0-based for callers but addressed as index + 1 in cellRect, so index 0 clicks the
    // cell at column 1, grid row 1; callers pass Shift or Control to build a multi-row selection.
    const QRect cell = grid->cellRect(1, index + 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
}

void selectAllRows(ZIVGrid *grid)
{
    // A plain click on the first row followed by a Shift-click on the last selects the whole
    // range; with a single row the first click is enough.
    clickRow(grid, 0);
    if (grid->rowNum() > 1)
        clickRow(grid, grid->rowNum() - 1, Qt::ShiftModifier);
}

void logInAsDemo()
{
    // This only registers the handler, so the call that opens the login must come after it; the
    // handler fails the test if any other dialog opens first.
    whenModal([](QDialog *dialog) {
        ASSERT_EQ(dialog, frmLogin);
        frmLogin->txtUsername->setText("demo");
        frmLogin->txtPassword->setText("demo");
        QTest::keyClick(frmLogin, Qt::Key_Return);
    });
}

// A selection dialog with fixed candidates, for what the match search cannot bring about by
// itself; the user picks rows with real clicks.
class FixedMatches : public TfrmSelectBase
{
public:
    using TfrmSelectBase::TfrmSelectBase;
    void refill() override
    {
        // The ZIVGridUpdate object stays alive across the clear and every added row; rows follow
        // the order of candidates, so candidate 42 becomes a row with id 42 and name "match 42".
        const ZIVGridUpdate update(*lstList);
        lstList->clear();
        ZIVGridColumn &id = *lstList->getColumn("id", true);
        ZIVGridColumn &name = *lstList->getColumn("name", true);
        for (int matchId : candidates) {
            ZIVGridRow &row = lstList->addRow();
            row.cell(id).setLong(matchId);
            row.cell(name).setString("match " + std::to_string(matchId));
        }
    }
    // Clicks every candidate and OK once the dialog is up; then `next` runs.
    void chooseAllThen(std::function<void()> next)
    {
        // The first row gets a plain click and each later row a Control-click, which keeps the
        // earlier rows selected; next runs before OK so it can queue a handler for whatever dialog
        // OK opens.
        whenModal([this, next = std::move(next)](QDialog *dialog) {
            ASSERT_EQ(dialog, this);
            for (int i = 0; i < int(candidates.size()); ++i)
                clickRow(lstList, i, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
            if (next)
                next();
            QTest::mouseClick(btnOk, Qt::LeftButton);
        });
    }
    // Match ids that refill lists, in order; set them before the dialog opens.
    std::vector<int> candidates;
};

// What the simulator itself counts for one side of a match, from its own record of play.
struct SideCount
{
    // Zero by default, so a match with no events played counts nothing.
    int goals = 0, yellow = 0, red = 0, injuries = 0;
};

std::pair<SideCount, SideCount> simulatorCount(const sim::Server &server, int matchId)
{
    // The fixture is dereferenced unchecked, so matchId must be a fixture in the server's world.
    const sim::Fixture fixture = *sim::schedule::fixtureById(server.world(), matchId);
    const sim::MatchReport report = sim::playMatch(server.world(), fixture);
    // Only the first `played` events count, the ones reached by the server's current minute, so
    // counts grow as the test advances the clock.
    const int played = sim::eventsPlayedBy(report, fixture, server.minutes());
    const int homeTeam = server.world().teams()[fixture.home].id;
    SideCount home, away;
    for (int i = 0; i < played; ++i) {
        const sim::MatchEvent &e = report.events[i];
        // Goals come from the event's own home and away fields, whatever its subject team; cards
        // and injuries go to the home side only when the subject team id equals the home team's
        // id.
        home.goals += e.homeGoal;
        away.goals += e.awayGoal;
        SideCount &side = e.subjectTeamId == homeTeam ? home : away;
        // Cards with keyNumber of 511 or below count as yellow, higher ones as red.
        if (e.category == sim::Category::Card)
            ++(e.keyNumber <= 511 ? side.yellow : side.red);
        // "Almost injury" (90) is filed with injuries by the simulator but injures nobody.
        if (e.category == sim::Category::Injury && e.keyNumber != 90)
            ++side.injuries;
    }
    return {home, away};
}

// Same replay as simulatorCount but returns only the number of events played so far, which is the
// number of rows a match page is expected to hold.
int eventsPlayed(const sim::Server &server, int matchId)
{
    const sim::Fixture fixture = *sim::schedule::fixtureById(server.world(), matchId);
    return sim::eventsPlayedBy(sim::playMatch(server.world(), fixture), fixture, server.minutes());
}

class LiveWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder must exist and the server must be listening on a nonzero port
        // before the window's root is pointed at it.
        ASSERT_TRUE(xmlParent.isValid());
        ASSERT_NE(server.listen(), 0);
        createGlobalInstances(new Troot(server.baseUrl(), server.versionUrl()),
                              xmlParent.filePath("XML"));
        frmMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
        QTest::qWait(100); // the version check
        live = frmMain->frameLive1;
    }
    void TearDown() override
    {
        // The main window is deleted before root, and both globals are nulled so the next test's
        // createGlobalInstances starts from nothing.
        delete frmMain;
        frmMain = nullptr;
        delete root;
        root = nullptr;
    }

    QStringList liveRequests(const QString &action) const
    {
        // QStringList::filter matches substrings, so this keeps live.asp requests whose actionType
        // starts with the given text; "viewNew" picks out the polls.
        return server.requestLog().filter("live.asp").filter("actionType=" + action);
    }
    int summaryId(int row) const
    {
        // Reads the "id" cell of the given summary row.
        return live->lstSummary->getRow(row, true)
            ->cell(*live->lstSummary->getColumn("id", true))
            .getLong();
    }
    void screenshot(QWidget *widget, const QString &name) const
    {
        const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
        QDir().mkpath(folder);
        // A failed save is a non-fatal expectation, so the test goes on without the picture.
        EXPECT_TRUE(widget->grab().save(folder + "/" + name));
    }
    // Three running matches, chosen through "Add match" in the match search: their home teams
    // found by id in the team search (a login on the way), then "Next" and all three rows.
    std::vector<int> addThreeMatches()
    {
        // Thirty simulated minutes so that matches have kicked off.
        server.advance(30);
        // The latest kick-offs with ten minutes played: still running twenty minutes on.
        std::vector<sim::Fixture> running;
        for (int id : server.liveMatchIds()) {
            const sim::Fixture fixture = *sim::schedule::fixtureById(server.world(), id);
            if (fixture.kickoff <= server.minutes() - 10)
                running.push_back(fixture);
        }
        // Descending kick-off puts the latest-starting matches first, the ones with the most time
        // left.
        std::sort(running.begin(), running.end(), [](const sim::Fixture &a, const sim::Fixture &b) {
            return a.kickoff > b.kickoff;
        });
        EXPECT_GE(running.size(), 3u);
        // The first three; erase, unlike resize, has no growing path for GCC 12 to flag falsely.
        if (running.size() > 3)
            running.erase(running.begin() + 3, running.end());
        // teams and expected stay in step: entry i is the home team and the match id of
        // running[i].
        std::vector<int> teams, expected;
        for (const sim::Fixture &fixture : running) {
            teams.push_back(server.world().teams()[fixture.home].id);
            expected.push_back(fixture.matchId);
        }
        std::vector<int> listed;
        // Steps follow the dialogs in the order the flow opens them: match search, team search,
        // the login triggered by the first team search, team search again, then match search
        // again.
        ModalScript script;
        script.then(frmSelectMatches,
                    [] { QTest::mouseClick(frmSelectMatches->btnSelectTeams, Qt::LeftButton); });
        // The first search is what triggers the login.
        script.then(frmSelectTeam, [teams] { searchTeam(teams.at(0)); });
        script.then(frmLogin, [] {
            frmLogin->txtUsername->setText("demo");
            frmLogin->txtPassword->setText("demo");
            QTest::mouseClick(frmLogin->btnLogin, Qt::LeftButton);
        });
        script.then(
            frmSelectTeam,
            [teams] {
                searchTeam(teams.at(1));
                searchTeam(teams.at(2));
                // The one team found before the login plus the two searched now.
                ASSERT_EQ(frmSelectTeam->lstList->rowNum(), 3);
                selectAllRows(frmSelectTeam->lstList);
                QTest::mouseClick(frmSelectTeam->btnOk, Qt::LeftButton);
            },
            [] { return frmSelectTeam->lstList->rowNum() == 1; });
        script.then(
            frmSelectMatches,
            [&listed] {
                selectAllRows(frmSelectMatches->lstTeams);
                QTest::mouseClick(frmSelectMatches->btnNext, Qt::LeftButton);
                ZIVGrid *matches = frmSelectMatches->lstList;
                ASSERT_EQ(matches->rowNum(), 3);
                // Shown by date, requested by id.
                for (int row = 0; row < 3; ++row)
                    listed.push_back(matches->getRow(row)->getLong("id"));
                selectAllRows(matches);
                QTest::mouseClick(frmSelectMatches->btnOk, Qt::LeftButton);
            },
            [] { return frmSelectMatches->lstTeams->rowNum() == 3; });
        script.start();
        // The click opens the match dialog; the whole script runs inside the modal loops it
        // starts, so it should have finished by the time this returns.
        QTest::mouseClick(live->btnAddMatch, Qt::LeftButton);
        EXPECT_TRUE(script.finished());
        // Matches are listed by date and expected by kick-off, so both are sorted to compare them
        // regardless of order; the returned ids are ascending, the order the test expects for
        // addMatch requests and summary rows.
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << "the running match of each team";
        return listed;
    }
    static void searchTeam(int teamId)
    {
        // The old id is cleared first, so each search replaces the field's text.
        frmSelectTeam->txtTeamId->edit()->clear();
        QTest::keyClicks(frmSelectTeam->txtTeamId->edit(), QString::number(teamId));
        QTest::keyClick(frmSelectTeam->txtTeamId->edit(), Qt::Key_Return); // searches
    }
    // The stand-in dialog for what the search cannot do by itself.
    FixedMatches &fixedSearch()
    {
        // Created once per test and parented to the main window, which deletes it with itself in
        // TearDown; setMatchSearch makes Add match open this dialog.
        if (!search) {
            search = new FixedMatches(frmMain);
            live->setMatchSearch(search);
        }
        return *search;
    }

    // Holds the application's XML folder; the folder is removed when the fixture is destroyed.
    QTemporaryDir xmlParent;
    sim::Server server;
    // Borrowed from the main window in SetUp; not owned.
    TframeLive *live = nullptr;
    // Owned by the main window through its Qt parent.
    FixedMatches *search = nullptr;
    // Every error box shown, answered with OK.
    MessageBoxWatch boxes;
};

TEST_F(LiveWindows, AddedMatchesUnfoldTickByTickToTheSimulatorsOwnCounts)
{
    const std::vector<int> ids = addThreeMatches();
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    const QStringList added = liveRequests("addMatch");
    // Exactly one addMatch per chosen match, sent in ascending id order.
    ASSERT_EQ(added.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(added[i].endsWith("matchID=" + QString::number(ids[i])))
            << added[i].toStdString();
    // The summary page plus one page for each of the three matches.
    ASSERT_EQ(live->pages->count(), 4);
    ASSERT_EQ(live->lstSummary->rowNum(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(summaryId(i), ids[i]);

    // Every event the service has played so far, each exactly once.
    const auto expectAllEventsOnce = [&] {
        for (int id : ids) {
            SCOPED_TRACE("match " + std::to_string(id));
            TframeLiveMatch *page = live->page(id);
            ASSERT_NE(page, nullptr);
            const int played = eventsPlayed(server, id);
            ASSERT_EQ(page->lstEvents->rowNum(), played);
            std::set<int> seen;
            ZIVGridColumn &index = *page->lstEvents->getColumn("Index", true);
            for (ZIVGridRow *row : page->lstEvents->rows())
                seen.insert(row->cell(index).getLong());
            EXPECT_EQ(int(seen.size()), played);
            EXPECT_EQ(*seen.begin(), 1);
            EXPECT_EQ(*seen.rbegin(), played);
        }
    };
    expectAllEventsOnce();

    // A minute of the timer after twenty minutes of play.
    server.advance(20);
    const int before = liveRequests("viewNew").size();
    // The timer slot is called directly instead of waiting its minute; a single viewNew request
    // must serve all three matches.
    live->matchTimerTimer();
    EXPECT_EQ(liveRequests("viewNew").size(), before + 1);
    EXPECT_TRUE(live->matchTimer->isActive());
    expectAllEventsOnce();

    // Pictures in the middle of the matches: the summary, a page, an event clicked.
    live->pages->setCurrentIndex(0);
    screenshot(frmMain, "live_summary.png");
    TframeLiveMatch *page = nullptr;
    // The last match in ids order that is still ongoing is the one pictured.
    for (int id : ids)
        if (sim::schedule::status(*sim::schedule::fixtureById(server.world(), id),
                                  server.minutes()) == sim::MatchStatus::Ongoing)
            page = live->page(id);
    ASSERT_NE(page, nullptr) << "a match still being played";
    live->pages->setCurrentWidget(page);
    QTest::qWait(50);
    screenshot(frmMain, "live_match_page.png");
    ASSERT_GT(page->lstEvent->rowNum(), 0);
    // Clicking the first event row must fill the event text box.
    clickRow(page->lstEvent, 0);
    EXPECT_FALSE(page->txtEventText->toPlainText().isEmpty());
    screenshot(frmMain, "live_event_text.png");

    server.advance(150); // every match has ended
    live->matchTimerTimer();
    expectAllEventsOnce();
    // The event list shows the newest event, as the commentary shows its last line.
    const QScrollBar &eventRows = *page->lstEvent->verticalScrollBar();
    ASSERT_GT(eventRows.maximum(), 0) << "more events than the list shows at once";
    // The newest event is the row with the largest id, wherever the grid placed it.
    int newest = -1, newestId = -1;
    for (const ZIVGridRow *row : page->lstEvent->rows())
        if (row->getLong("id") > newestId) {
            newestId = row->getLong("id");
            newest = row->index();
        }
    // The scroll position must equal the newest row's index, capped at the scroll bar's maximum;
    // with the newest at row 40 and a maximum of 30 it must be 30.
    EXPECT_EQ(eventRows.value(), std::min(newest, eventRows.maximum()));
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    ZIVGrid *summary = live->lstSummary;
    for (int row = 0; row < 3; ++row) {
        const int id = summaryId(row);
        SCOPED_TRACE("match " + std::to_string(id));
        // Each summary column must match what the simulator counts from its own record of play for
        // that match.
        const auto [home, away] = simulatorCount(server, id);
        const auto value = [&](const char *column) {
            return summary->getRow(row, true)->cell(*summary->getColumn(column, true)).getInt();
        };
        EXPECT_EQ(value("home goals"), home.goals);
        EXPECT_EQ(value("away goals"), away.goals);
        EXPECT_EQ(value("home yellow cards"), home.yellow);
        EXPECT_EQ(value("away yellow cards"), away.yellow);
        EXPECT_EQ(value("home red cards"), home.red);
        EXPECT_EQ(value("away red cards"), away.red);
        EXPECT_EQ(value("home injury"), home.injuries);
        EXPECT_EQ(value("away injury"), away.injuries);
        const LiveMatch &match = live->page(id)->match;
        for (const LiveTeam *team : {&match.Home, &match.Away})
            EXPECT_EQ(team->Attempt, team->Missed + team->Goal);
        EXPECT_EQ(value("home attempts"), match.Home.Attempt);
        EXPECT_EQ(value("away attempts"), match.Away.Attempt);
        // The match page's own summary frame must show the same attempts as the summary grid.
        EXPECT_EQ(live->page(id)->frLiveSummary->txtAwayAttempt->text().toInt(),
                  match.Away.Attempt);
    }

    // "Remove match" on the focused summary row.
    clickRow(summary, 1);
    QTest::mouseClick(live->btnRemoveMatch, Qt::LeftButton);
    EXPECT_EQ(live->pages->count(), 3);
    // After removal the window falls back to the summary tab.
    EXPECT_EQ(live->pages->currentWidget(), live->tsSummary);
    EXPECT_EQ(live->page(ids[1]), nullptr);
    ASSERT_EQ(liveRequests("deleteMatch").size(), 1);
    EXPECT_TRUE(liveRequests("deleteMatch")[0].endsWith("matchID=" + QString::number(ids[1])));
    // The remaining rows keep their order.
    ASSERT_EQ(summary->rowNum(), 2);
    EXPECT_EQ(summaryId(0), ids[0]);
    EXPECT_EQ(summaryId(1), ids[2]);
}

TEST_F(LiveWindows, CancellingTheLoginAtTheFirstAddMatchSendsNoneOfTheOthers)
{
    server.advance(30);
    const QList<int> running = server.liveMatchIds();
    ASSERT_GE(running.size(), 3);
    // Three running matches come from the fixed dialog, because the real search cannot pick them
    // this way.
    fixedSearch().candidates = {running[0], running[1], running[2]};
    // Once all three are chosen, a handler is queued that cancels the login OK leads to.
    search->chooseAllThen([] {
        whenModal([](QDialog *dialog) {
            ASSERT_EQ(dialog, frmLogin);
            QTest::mouseClick(frmLogin->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        });
    });
    QTest::mouseClick(live->btnAddMatch, Qt::LeftButton);
    // Not one live.asp request, so none of the three additions was sent after the cancel.
    EXPECT_TRUE(server.requestLog().filter("live.asp").isEmpty());
    // Only the summary page remains.
    EXPECT_EQ(live->pages->count(), 1);
    EXPECT_TRUE(boxes.texts().isEmpty()) << "a cancelled login is silent";
}

TEST_F(LiveWindows, ATickSendsNothingWithoutAMatchOrWithTheBoxUnticked)
{
    // With no match followed, a tick sends nothing and opens no login, yet the timer keeps
    // running.
    live->matchTimerTimer();
    EXPECT_TRUE(server.requestLog().filter("live.asp").isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no login for nothing";
    EXPECT_TRUE(live->matchTimer->isActive());

    server.advance(30);
    logInAsDemo();
    // Added directly, skipping the dialogs; the queued login handler answers the login this
    // triggers.
    live->addMatch(server.liveMatchIds().first());
    ASSERT_EQ(live->pages->count(), 2);
    // Unticking the box must make the next tick silent while the timer keeps its 60000 ms
    // interval.
    QTest::mouseClick(live->chkWatchNewEvents, Qt::LeftButton);
    ASSERT_FALSE(live->chkWatchNewEvents->isChecked());
    const int sent = server.requestLog().size();
    server.advance(10);
    live->matchTimerTimer();
    EXPECT_EQ(server.requestLog().size(), sent);
    EXPECT_TRUE(live->matchTimer->isActive());
    EXPECT_EQ(live->matchTimer->interval(), 60000);

    // Ticked again, the next tick asks; "Next event" asks as well.
    QTest::mouseClick(live->chkWatchNewEvents, Qt::LeftButton);
    live->matchTimerTimer();
    // Only the tick after re-ticking asks; the earlier unticked tick sent none.
    EXPECT_EQ(liveRequests("viewNew").size(), 1);
    QTest::mouseClick(live->btnGetNextEvent, Qt::LeftButton);
    EXPECT_EQ(liveRequests("viewNew").size(), 2);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
}

// The user's team known from the downloaded data: one click follows its running match, the
// page shows the minute and "live", and then "full time"; the match dialog puts the team and
// the running match first and says what to do instead of doing nothing.
TEST_F(LiveWindows, FollowMyMatchTakesOneClickAndThePageShowsTheMinuteAndTheState)
{
    logInAsDemo();
    // The downloaded data is what makes the demo team known to the window.
    frmMain->mnuDownloadData->trigger();
    const int mine = server.demoTeamId();
    // Returns 0 when the demo team has no running match, which the loop and the assertion below
    // rely on.
    const auto myRunningMatch = [&] {
        for (int id : server.liveMatchIds()) {
            const sim::Fixture f = *sim::schedule::fixtureById(server.world(), id);
            if (server.world().teams()[f.home].id == mine ||
                server.world().teams()[f.away].id == mine)
                return id;
        }
        return 0;
    };
    // Up to thirty steps of ten simulated minutes, stopping as soon as the demo team has a running
    // match with at least one event played.
    for (int step = 0;
         step < 30 && (myRunningMatch() == 0 || eventsPlayed(server, myRunningMatch()) == 0);
         ++step)
        server.advance(10);
    const int matchId = myRunningMatch();
    ASSERT_NE(matchId, 0) << "the demo team plays within three rounds";

    QTest::mouseClick(live->btnFollowMyMatch, Qt::LeftButton);
    // Exactly one addMatch, for that match, with this exact request line.
    EXPECT_EQ(
        liveRequests("addMatch"),
        QStringList{QString("GET /Common/live.asp?outputType=XML&actionType=addMatch&matchID=%1")
                        .arg(matchId)});
    TframeLiveMatch *page = live->page(matchId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(live->pages->currentWidget(), page);
    EXPECT_TRUE(page->lblState->text().endsWith("' live")) << page->lblState->text().toStdString();
    EXPECT_TRUE(frmMain->statusPanels[1]->text().startsWith("Following the running match "));
    EXPECT_TRUE(live->pages->tabToolTip(live->pages->indexOf(page)).endsWith(" live"));
    screenshot(frmMain, "follow_my_match.png");

    // The dialog: the user's team first, its running match on top; OK and Recent say what to do.
    ModalScript script;
    // The user's team must head the team list and its running match the match list with status
    // ONGOING; Recent and an OK with no row focused must change the hint text instead of closing
    // or adding.
    script.then(frmSelectMatches, [&] {
        ZIVGrid *teams = frmSelectMatches->lstTeams, *matches = frmSelectMatches->lstList;
        ASSERT_GE(teams->rowNum(), 1);
        EXPECT_EQ(teams->getRow(0)->getLong("id"), mine);
        ASSERT_GE(matches->rowNum(), 1);
        EXPECT_EQ(matches->getRow(0)->getLong("id"), matchId);
        EXPECT_EQ(toQString(matches->getRow(0)->getString("status")), "ONGOING");
        screenshot(frmSelectMatches, "match_dialog_running_first.png");
        QTest::mouseClick(frmSelectMatches->btnRecent, Qt::LeftButton);
        EXPECT_EQ(frmSelectMatches->lblHint->text(), "Select the teams whose matches to list.");
        matches->SetFocusedRow(nullptr);
        QTest::mouseClick(frmSelectMatches->btnOk, Qt::LeftButton);
        EXPECT_TRUE(frmSelectMatches->isVisible()) << "OK with nothing chosen keeps it open";
        EXPECT_EQ(frmSelectMatches->lblHint->text(), "Select the matches to follow.");
        // Rejecting closes the dialog without adding, so the addMatch count stays at one.
        frmSelectMatches->reject();
    });
    script.start();
    QTest::mouseClick(live->btnAddMatch, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(liveRequests("addMatch").size(), 1);

    // Ten minutes past the match length, so the next event request finds the match over.
    server.advance(sim::schedule::matchLength + 10);
    QTest::mouseClick(live->btnGetNextEvent, Qt::LeftButton);
    EXPECT_TRUE(page->lblState->text().endsWith("' full time"))
        << page->lblState->text().toStdString();
    screenshot(page, "match_page_full_time.png");
}

// Matches followed at the end of a run come back in the next one at once, waiting with their
// last score; after the window shows, one poll logs in and the service gets each of them again
// through one addMatch. One it no longer lists goes, and the status bar says so.
TEST(RestoredSession, FollowedMatchesComeBackWaitingThenFill)
{
    QTemporaryDir dir;
    sim::Server server;
    ASSERT_NE(server.listen(), 0);
    // One settings file is shared by both runs, which is how the followed matches carry over.
    const QString settings = dir.filePath("StrikoraKey.ini");
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots/";
    QDir().mkpath(shots);
    const auto run = [&] {
        createGlobalInstances(new Troot(server.baseUrl(), server.versionUrl()), dir.filePath("XML"),
                              {settings, nullptr});
    };
    const auto end = [] {
        // close() first, so the window's close handling runs before it is deleted.
        frmMain->close();
        delete frmMain;
        delete root;
        frmMain = nullptr;
        root = nullptr;
    };
    // Starts at 1 to skip the summary tab.
    const auto tabs = [] {
        QStringList texts;
        for (int i = 1; i < frmMain->frameLive1->pages->count(); ++i)
            texts << frmMain->frameLive1->pages->tabText(i);
        return texts;
    };
    server.advance(30);
    const QList<int> followed = server.liveMatchIds().mid(0, 3);
    // Tabs are ordered by ascending id, so the made-up 999999 must sort before every real match.
    ASSERT_GT(followed.first(), 999999) << "the made-up match below comes first";
    run();
    logInAsDemo();
    for (int id : followed)
        frmMain->frameLive1->addMatch(id);
    // The made-up match's caption first, then the real tabs as the first run left them.
    QStringList waiting = QStringList{"Gone FC   0 : 0   0"} + tabs();
    end();
    // Writes home as Gone FC and away, homeGoals and awayGoals as 0 under followed/999999, giving
    // the caption "Gone FC   0 : 0   0".
    for (const char *key : {"home", "away", "homeGoals", "awayGoals"})
        QSettings(settings, QSettings::IniFormat)
            .setValue(QString("followed/999999/") + key,
                      std::string_view(key) == "home" ? "Gone FC" : "0");

    server.advance(5);
    // addMatch requests from the first run are counted so that only the second run's are checked.
    const qsizetype addsBefore = server.requestLog().filter("actionType=addMatch").size();
    run();
    // Before any poll, every restored tab must carry the waiting suffix.
    for (QString &caption : waiting)
        caption += " (waiting)";
    EXPECT_EQ(tabs(), waiting) << "there before the window shows, by ascending id";
    EXPECT_EQ(frmMain->frameLive1->lstSummary->rowNum(), 4);
    MessageBoxWatch boxes;
    // Takes a picture of the waiting state, then logs in as demo when the first poll asks.
    whenModal([&](QDialog *) {
        EXPECT_TRUE(frmMain->grab().save(shots + "restored_session_waiting.png"));
        frmLogin->txtUsername->setText("demo");
        frmLogin->txtPassword->setText("demo");
        QTest::keyClick(frmLogin, Qt::Key_Return);
    });
    frmMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
    // Gives the first poll time to log in and send its addMatch requests.
    QTest::qWait(400);
    const QStringList adds = server.requestLog().filter("actionType=addMatch").mid(addsBefore);
    // Three real matches plus the made-up one, each sent once.
    EXPECT_EQ(adds.size(), 4) << adds.join("\n").toStdString();
    for (int id : followed)
        EXPECT_EQ(adds.filter("matchID=" + QString::number(id)).size(), 1) << id;
    // The made-up match, no longer listed by the service, has lost its tab.
    EXPECT_EQ(tabs().size(), 3);
    EXPECT_TRUE(tabs().filter("waiting").isEmpty()) << tabs().join("\n").toStdString();
    EXPECT_TRUE(frmMain->statusPanels[1]->text().startsWith("No longer followed: Gone FC"));
    EXPECT_TRUE(frmMain->grab().save(shots + "restored_session_filled.png"));
    end();
    // The gone match's entry must have been removed from the settings by the end of the second
    // run.
    EXPECT_FALSE(QSettings(settings, QSettings::IniFormat).contains("followed/999999/home"));
}

} // namespace

/*
 * Drives a Troot session against a fake game service to fix how it logs in, retries and reports
 * failures. Each test gets a fresh session aimed at the fake service, a scripted UI whose queued
 * answers act as the user's choices in the login dialog, and a 400 ms HTTP timeout. Tests set up
 * failures with failTimes, call fetch, post or pollFetch, and then check the pages the service
 * saw, the dialogs shown, the log and the error thrown. The first request always goes menu, then
 * login at default.asp, then the page itself under the recommended server.
 */
#include "Engine/errors.h"
#include "service/service_paths.h"
#include "service/session.h"
#include "support/scripted_session_ui.h"
#include "support/service_fake_service.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using Ui = ScriptedSessionUi;
using Pages = QList<QByteArray>;

class SessionFlowTest : public ::testing::Test
{
protected:
    void SetUp() override { useService(service.mainUrl()); }
    // Replaces the whole session, so a test can aim it at another address after SetUp; the
    // scripted UI and its answers stay.
    void useService(const QString &mainUrl)
    {
        session = std::make_unique<Troot>(mainUrl, mainUrl + "/init.xml?site=test");
        session->setUi(&ui);
        // The short timeout ends hung replies well inside the 5 s bound checked in the failure
        // cases.
        session->http().setTimeoutMs(400);
    }
    // Needs at least one recorded request.
    const FakeHttpServer::Request &lastRequest() const { return service.server.requests.last(); }

    FakeGameService service;
    Ui ui;
    std::unique_ptr<Troot> session;
};

TEST_F(SessionFlowTest, TheFirstRequestLogsInAndGoesBelowTheRecommendedServer)
{
    ui.answers = {Ui::login("demo", "demo")};

    const kstring club = session->fetch(servicePaths::club());

    EXPECT_NE(club.find("<FileName>club.xml</FileName>"), std::string::npos);
    EXPECT_TRUE(session->loggedIn);
    EXPECT_EQ(std::string(session->recommendedUrl), service.recommendedUrl().toStdString());
    // One fetch costs three requests: the menu, the login, then the page asked for.
    EXPECT_EQ(service.pagesRequested(), (Pages{"menu.asp", "default.asp", "club.asp"}));
    // The relative path "club.asp?..." is placed under the recommended server's path, here /srv,
    // inside Common/.
    EXPECT_EQ(lastRequest().target, "/srv/Common/club.asp?outputType=XML&actionType=view");
    EXPECT_EQ(lastRequest().headers.value("cookie"), "session=s1");
    // The log holds each answer text in order: the login reply first, then the club document.
    ASSERT_EQ(ui.log.size(), 2u);
    EXPECT_NE(ui.log[0].find("<UserID>123456</UserID>"), std::string::npos);
    EXPECT_EQ(ui.log[1], club);

    // A second fetch while logged in opens no dialog and reuses the same cookie.
    session->fetch(servicePaths::players());
    EXPECT_EQ(ui.shownEntries.size(), 1u);
    EXPECT_EQ(lastRequest().headers.value("cookie"), "session=s1");
}

TEST_F(SessionFlowTest, AWrongCodeIsSaidAndAskedForAgainAtOnceAndCancelEndsIt)
{
    ui.answers = {Ui::login("demo", "wrong"), Ui::cancel()};

    // The refused login opens the dialog again at once; the queued cancel then ends it with
    // ECancel.
    EXPECT_THROW(session->fetch(servicePaths::club()), ECancel);
    EXPECT_FALSE(session->loggedIn);
    EXPECT_EQ(ui.connectionFailures, 0);
    EXPECT_EQ(ui.refusals.size(), 1u);
    // After the refusal no page beyond the login is requested.
    EXPECT_EQ(service.pagesRequested(), (Pages{"menu.asp", "default.asp"}));
    ASSERT_EQ(ui.shownEntries.size(), 2u);
    // The reopened dialog keeps the name and clears the code.
    EXPECT_EQ(ui.shownEntries[1], std::make_pair(kstring("demo"), kstring()));
}

TEST_F(SessionFlowTest, CancelSendsNothing)
{
    // With no answer queued the dialog is cancelled, for fetch and post alike.
    EXPECT_THROW(session->fetch(servicePaths::club()), ECancel);
    EXPECT_THROW(session->post(servicePaths::search(), servicePaths::searchTeamById(1)), ECancel);
    // Cancelling before any login means not even the menu is requested.
    EXPECT_TRUE(service.server.requests.isEmpty());
    EXPECT_TRUE(ui.log.empty());
}

// Names the instance, the page that misbehaves and the reply it gives.
struct LoginFailureCase
{
    const char *name;
    QByteArray page;
    FakeHttpServer::Reply reply;
};

class LoginConnectionFailureTest : public SessionFlowTest,
                                   public ::testing::WithParamInterface<LoginFailureCase>
{
};

// Each ends as a socket error during the login: one "Connection failed!", the empty text,
// and no further request.
TEST_P(LoginConnectionFailureTest, ShowsConnectionFailedOnceAndGivesTheEmptyText)
{
    // A count of -1 makes every request to the page get this reply.
    service.failTimes(GetParam().page, -1, GetParam().reply);
    session->http().setMaxResponseBytes(4096);
    ui.answers = {Ui::login("demo", "demo")};

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(std::string(session->fetch(servicePaths::club())), "");
    // The 400 ms timeout ends the hung reply, so the call returns long before 5 s.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(ui.connectionFailures, 1);
    EXPECT_FALSE(session->loggedIn);
    EXPECT_EQ(service.pagesRequested().count("club.asp"), 0);
}

// The lambda names each instance after its name field, so the list shows HungMenu and HungLogin.
INSTANTIATE_TEST_SUITE_P(
    Failures, LoginConnectionFailureTest,
    ::testing::Values(LoginFailureCase{"HungMenu", "menu.asp", {200, "", {}, true}},
                      LoginFailureCase{"HungLogin", "default.asp", {200, "", {}, true}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionFlowTest, NoServerShowsConnectionFailedOnce)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port was free a moment ago and nothing listens on it after close, so the connection is
    // refused.
    const QString closed = "http://127.0.0.1:" + QString::number(probe.serverPort());
    probe.close();
    useService(closed);
    ui.answers = {Ui::login("demo", "demo")};

    EXPECT_EQ(std::string(session->fetch(servicePaths::club())), "");
    EXPECT_EQ(ui.connectionFailures, 1);
    // A connection failure is shown once, and the login dialog is not opened again.
    EXPECT_EQ(ui.shownEntries.size(), 1u);
}

// Not a connection problem: the caller sees it, and no "Connection failed!" is shown.
TEST_F(SessionFlowTest, AnHttpErrorOrBrokenXmlAtTheLoginReachesTheCaller)
{
    // Each page fails only once: the broken menu XML on the first fetch, the 503 at the login on
    // the second.
    service.failTimes("default.asp", 1, {503, "", {}, false});
    service.failTimes("menu.asp", 1, {200, "<Menu>", {}, false});
    ui.answers = {Ui::login("demo", "demo"), Ui::login("demo", "demo")};

    // The menu comes before the login, so the first call fails on the XML; on the second the menu
    // is good and the login's 503 surfaces as EHttpError.
    EXPECT_THROW(session->fetch(servicePaths::club()), EXmlError);
    EXPECT_THROW(session->fetch(servicePaths::club()), EHttpError);
    EXPECT_EQ(ui.connectionFailures, 0);
    EXPECT_FALSE(session->loggedIn);
}

// Neither a connection problem nor one a new login mends: the caller sees it at once.
TEST_F(SessionFlowTest, AnAnswerOverTheSizeLimitReachesTheCallerWithoutARetry)
{
    session->http().setMaxResponseBytes(4096);
    const FakeHttpServer::Reply huge{200, QByteArray(100000, ' '), {}, false};
    for (const QByteArray page : {"menu.asp", "club.asp", "search.asp"}) {
        service.failTimes(page, 1, huge);
        ui.answers = {Ui::login("demo", "demo"), Ui::login("demo", "demo")};
        // The expected dialog count is taken before the call: one more dialog only if the earlier
        // case left the session logged out. So the check holds whichever page failed before.
        const int logins = int(ui.shownEntries.size()) + (session->loggedIn ? 0 : 1);
        EXPECT_THROW(page == "search.asp"
                         ? session->post(servicePaths::search(), servicePaths::searchTeamById(7))
                         : session->fetch(servicePaths::club()),
                     EResponseTooLarge)
            << page.constData();
        EXPECT_EQ(int(ui.shownEntries.size()), logins) << page.constData();
        // Each oversized page is requested exactly once, so no retry or new login follows.
        EXPECT_EQ(service.pagesRequested().count(page), 1) << page.constData();
        // Clearing the record keeps each page's count to its own case.
        service.server.requests.clear();
    }
    EXPECT_EQ(ui.connectionFailures, 0);
}

TEST_F(SessionFlowTest, AFailedRequestLogsInAgainWithThePreviousEntriesAndRepeatsThePath)
{
    // Only the first club request fails; the repeat after the new login gets the document.
    service.failTimes("club.asp", 1);
    ui.answers = {Ui::login("demo", "demo"), Ui::loginAsBefore()};

    const kstring club = session->fetch(servicePaths::club());

    EXPECT_NE(club.find("club.xml"), std::string::npos);
    EXPECT_TRUE(session->loggedIn);
    ASSERT_EQ(ui.shownEntries.size(), 2u);
    EXPECT_EQ(ui.shownEntries[1], std::make_pair(kstring("demo"), kstring("demo")));
    // The retry runs the whole login again (menu, default.asp) before repeating the club request.
    EXPECT_EQ(service.pagesRequested(), (Pages{"menu.asp", "default.asp", "club.asp", "menu.asp",
                                               "default.asp", "club.asp"}));
    EXPECT_EQ(std::count(ui.log.begin(), ui.log.end(), club), 2);
}

TEST_F(SessionFlowTest, AFailingServerKeepsAskingUntilTheUserCancels)
{
    service.failTimes("club.asp", -1);
    ui.answers = {Ui::login("demo", "demo"), Ui::loginAsBefore(), Ui::loginAsBefore()};

    EXPECT_THROW(session->fetch(servicePaths::club()), ECancel);
    // Three answered dialogs plus the fourth, cancelled because no answer is left, give three club
    // requests.
    EXPECT_EQ(ui.shownEntries.size(), 4u);
    EXPECT_EQ(service.pagesRequested().count("club.asp"), 3);
}

TEST_F(SessionFlowTest, AFailedPostIsRepeatedOnceWithoutALogin)
{
    service.failTimes("search.asp", 1);
    ui.answers = {Ui::login("demo", "demo")};

    const kstring answer = session->post(servicePaths::search(), servicePaths::searchTeamById(7));

    EXPECT_NE(answer.find("search.xml"), std::string::npos);
    // The repeated post does not log in again, and loggedIn stays false after it.
    EXPECT_FALSE(session->loggedIn);
    EXPECT_EQ(service.pagesRequested(),
              (Pages{"menu.asp", "default.asp", "search.asp", "search.asp"}));
    // The post body is the search fields joined by '&', in their order.
    EXPECT_EQ(lastRequest().body, "outputType=XML&actionType=view&searchWhat=team&teamID=7");
    EXPECT_EQ(ui.log.back(), answer);
}

TEST_F(SessionFlowTest, ASecondPostFailureReachesTheCaller)
{
    service.failTimes("search.asp", 2);
    ui.answers = {Ui::login("demo", "demo")};

    EXPECT_THROW(session->post(servicePaths::search(), servicePaths::searchTeamById(7)),
                 EHttpError);
    // Only one repeat follows, so two failures reach the caller, with no second dialog.
    EXPECT_EQ(service.pagesRequested().count("search.asp"), 2);
    EXPECT_EQ(ui.shownEntries.size(), 1u);
}

// A night of polls: none asks while the service cannot be reached; once it answers, the session
// logs in again by itself, and asks only when the service refuses the code, once.
TEST_F(SessionFlowTest, APollNeverAsksWhileTheServiceIsDownAndLogsInAgainByItself)
{
    // Each step's outcome is compared; loggedIn must be true exactly when the poll answered.
    enum Outcome { answered, failed, cancelled };
    const kstring live = servicePaths::liveViewNew();
    const FakeHttpServer::Reply refused{200, "<Error>Wrong security code</Error>", {}, false};
    ui.answers = {Ui::login("demo", "demo")};
    // The first fetch logs in with the one queued answer, so the steps start with one dialog.
    ASSERT_FALSE(session->fetch(live).empty());
    const struct
    {
        const char *what;
        std::function<void()> before;
        bool userAsked;
        Outcome outcome;
        std::size_t dialogs, refusals;
    } steps[] = {
        {"the poll's request fails", [&] { service.failTimes("live.asp", 1); }, false, failed, 1,
         0},
        {"the service is down", [&] { service.failTimes("menu.asp", 2); }, false, failed, 1, 0},
        {"Next event while it is down", [] {}, true, failed, 1, 0},
        {"it is back: a login by itself", [] {}, false, answered, 1, 0},
        {"down again", [&] { service.failTimes("live.asp", 1); }, false, failed, 1, 0},
        {"back, refusing the code: asked once, cancelled",
         [&] { service.failTimes("default.asp", 1, refused); }, false, cancelled, 2, 1},
        {"the timer asks no more", [] {}, false, cancelled, 2, 1},
        {"Next event asks again", [&] { ui.answers = {Ui::login("demo", "demo")}; }, true, answered,
         3, 1},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        // Stays answered unless one of the handlers below sets it.
        Outcome outcome = answered;
        try {
            EXPECT_NE(session->pollFetch(live, step.userAsked).find("<"), std::string::npos);
        } catch (const ECancel &) {
            outcome = cancelled;
        } catch (const Exception &) {
            outcome = failed;
        }
        EXPECT_EQ(outcome, step.outcome);
        EXPECT_EQ(ui.shownEntries.size(), step.dialogs);
        EXPECT_EQ(ui.refusals.size(), step.refusals);
        EXPECT_EQ(session->loggedIn, outcome == answered);
    }
    EXPECT_EQ(ui.connectionFailures, 0);
    // Three sessions: the first fetch, the login made by itself and the one after "Next event";
    // the refused login opens none.
    EXPECT_EQ(session->sessionsOpened(), 3);
}

} // namespace

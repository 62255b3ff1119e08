/*
 * Checks that login entries full of query-special characters reach the service exactly as typed,
 * and that a menu recommending another host stops the login before anything is sent there.
 * AwkwardAccountTest runs its own fake server, which recommends its own address in the menu. It
 * accepts the login only when the decoded loginname and readonlypassword equal the test's pair,
 * and answers every other request with a small club document.
 */
#include "service/session.h"
#include "support/scripted_session_ui.h"
#include "support/service_fake_server.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Reply = FakeHttpServer::Reply;

// A service that knows one account, whose name and code hold every character that has a
// meaning in a query.
class AwkwardAccountTest : public ::testing::TestWithParam<std::pair<const char *, const char *>>
{
protected:
    void SetUp() override
    {
        server.listen();
        server.setHandler(
            [this](const FakeHttpServer::Request &request) { return serve(request); });
        // Both addresses point at the fake server; init.xml is only passed along.
        session = std::make_unique<Troot>(server.baseUrl(), server.baseUrl() + "/init.xml");
        session->setUi(&ui);
    }

    Reply serve(const FakeHttpServer::Request &request) const
    {
        // The request target is raw bytes; percent escapes keep it ASCII, so Latin-1 reads it
        // unchanged.
        const QUrl url(QString::fromLatin1(request.target));
        if (url.path() == "/Common/menu.asp")
            return {200,
                    "<Menu><RecommendedURL>" + server.baseUrl() + "</RecommendedURL></Menu>",
                    {},
                    false};
        const QUrlQuery query(url);
        // Compared after full decoding. An unescaped '&' or '=' would split the field: "a&b=c"
        // sent raw gives loginname "a", and the login is refused.
        const bool known =
            query.queryItemValue("loginname", QUrl::FullyDecoded) == GetParam().first &&
            query.queryItemValue("readonlypassword", QUrl::FullyDecoded) == GetParam().second;
        // A refused login gets a reply with an Error element and no UserID.
        if (query.queryItemValue("actionType") == "login")
            return {200, known ? "<R><UserID>9</UserID></R>" : "<R><Error/></R>", {}, false};
        return {200, "<R><Club/></R>", {}, false};
    }

    FakeHttpServer server;
    ScriptedSessionUi ui;
    std::unique_ptr<Troot> session;
};

// A menu that recommends another host gets no login: the user is told why, and nothing is sent.
TEST(RecommendedServer, AnotherHostNeverSeesTheLogin)
{
    FakeHttpServer service, elsewhere;
    service.listen();
    elsewhere.listen();
    service.setHandler([&](const auto &) {
        return Reply{200,
                     "<Menu><RecommendedURL>" +
                         elsewhere.baseUrl().replace("127.0.0.1", "localhost") +
                         "</RecommendedURL></Menu>",
                     {},
                     false};
    });
    Troot session(service.baseUrl(), service.baseUrl() + "/init.xml");
    ScriptedSessionUi ui;
    session.setUi(&ui);
    ui.answers = {ScriptedSessionUi::login("demo", "secret")};

    // The refusal is treated as a connection failure: the fetch gives the empty text, and the
    // reason names the service's host.
    EXPECT_EQ(std::string(session.fetch("club.asp")), "");
    EXPECT_EQ(ui.connectionFailures, 1);
    ASSERT_EQ(ui.reasons.size(), 1u);
    EXPECT_NE(ui.reasons[0].find("not under 127.0.0.1"), std::string::npos) << ui.reasons[0];
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    // Only the menu request is made; neither server sees the login.
    EXPECT_EQ(service.requests.size(), 1);
}

TEST_P(AwkwardAccountTest, LogsInWithTheEntriesAsTyped)
{
    ui.answers = {ScriptedSessionUi::login(GetParam().first, GetParam().second)};

    EXPECT_EQ(std::string(session->fetch("club.asp?outputType=XML&actionType=view")),
              "<R><Club/></R>");
    EXPECT_TRUE(session->loggedIn);
    // Three requests: menu, login, club.
    EXPECT_EQ(server.requests.size(), 3);
}

// The pairs hold a fake readonlypassword field, a '+', a '%', '#' and '?', doubled and trailing
// blanks, and non-ASCII UTF-8. The last code already looks encoded and must be encoded again to
// arrive as typed.
INSTANTIATE_TEST_SUITE_P(Accounts, AwkwardAccountTest,
                         ::testing::Values(std::make_pair("a&b=c", "x&readonlypassword=y"),
                                           std::make_pair("plus+sign", "100%"),
                                           std::make_pair("two  blanks ", "#hash?q"),
                                           std::make_pair("M\xC3\xBCller", "%26%3D")));

} // namespace

#include "service/server_address.h"
#include "service/service_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicePaths, SpellEveryRequest)
{
    // Each case pairs a built path with the text the service expects, byte for byte.
    const struct
    {
        kstring path;
        const char *expected;
    } cases[] = {
        {servicePaths::menu(), "/Common/menu.asp?outputType=XML"},
        {servicePaths::login("demo", "demo"),
         "default.asp?outputType=XML&actionType=login&loginType=VNTQ&loginname=demo"
         "&readonlypassword=demo"},
        {servicePaths::liveAddMatch(123),
         "live.asp?outputType=XML&actionType=addMatch&matchID=123"},
        {servicePaths::liveDeleteMatch(-4),
         "live.asp?outputType=XML&actionType=deleteMatch&matchID=-4"},
        {servicePaths::liveViewNew(), "live.asp?outputType=XML&actionType=viewNew"},
        {servicePaths::teamMatches(77), "matches.asp?outputType=XML&actionType=view&teamID=77"},
        {servicePaths::search(), "search.asp"},
        {servicePaths::club(), "club.asp?outputType=XML&actionType=view"},
        {servicePaths::players(), "players.asp?outputType=XML&actionType=view"},
        {servicePaths::teamDetails(), "teamDetails.asp?outputType=XML&actionType=view"},
        {servicePaths::leagueDetails(), "leagueDetails.asp?outputType=XML&actionType=view"},
    };
    // EXPECT_EQ does not stop the loop, so every wrong path is reported in one run.
    for (const auto &c : cases)
        EXPECT_EQ(c.path, c.expected);
}

// teamDocuments must list club, players, team details and league details in that order, each the
// same text as its single path.
TEST(ServicePaths, TeamDocumentsComeInDownloadOrder)
{
    const auto docs = servicePaths::teamDocuments();
    EXPECT_EQ(docs[0], servicePaths::club());
    EXPECT_EQ(docs[1], servicePaths::players());
    EXPECT_EQ(docs[2], servicePaths::teamDetails());
    EXPECT_EQ(docs[3], servicePaths::leagueDetails());
}

TEST(ServicePaths, LoginValuesCannotChangeTheQuery)
{
    // "a&b=c" becomes a%26b%3Dc, so the service sees one loginname and no extra field b; a space
    // becomes %20, not '+'.
    EXPECT_EQ(servicePaths::login("a&b=c", "x #+%y"),
              "default.asp?outputType=XML&actionType=login&loginType=VNTQ&loginname=a%26b%3Dc"
              "&readonlypassword=x%20%23%2B%25y");
    // UTF-8 bytes are encoded one by one.
    EXPECT_EQ(servicePaths::percentEncode("Malm\xc3\xb6"), "Malm%C3%B6");
    // Letters, digits, '-', '_', '.' and '~' pass through unchanged.
    EXPECT_EQ(servicePaths::percentEncode("A-z_0.9~"), "A-z_0.9~");
}

TEST(ServicePaths, SearchFormFields)
{
    // Search fields come as separate "name=value" texts in a fixed order, with teamID last.
    EXPECT_EQ(servicePaths::searchTeamById(42),
              (std::vector<kstring>{"outputType=XML", "actionType=view", "searchWhat=team",
                                    "teamID=42"}));
    // A team name is encoded like the login entries: "FC A&B" gives FC%20A%26B.
    EXPECT_EQ(servicePaths::searchTeamByName("FC A&B").back(), "teamName=FC%20A%26B");
}

// The login's code and the session's cookie go to the service's own servers only.
TEST(ServerAddress, TheRecommendedServerMustBelongToTheService)
{
    const struct
    {
        const char *main, *recommended, *refusedFor; // empty: allowed
    } cases[] = {
        {"http://example.org", "http://www83.example.org", ""},
        {"http://www.example.org", "http://www83.example.org/", ""},
        {"https://www.example.org", "https://EXAMPLE.org:8443", ""},
        {"http://127.0.0.1:18808", "http://127.0.0.1:18808/srv", ""},
        {"http://www.example.org", "http://evil.org", "not under example.org"},
        {"http://example.org", "http://example.org.evil.net", "not under example.org"},
        {"http://example.org", "http://badexample.org", "not under example.org"},
        {"http://127.0.0.1:18808", "http://127.0.0.2:18808", "not under 127.0.0.1"},
        {"http://localhost", "http://localhost.evil", "not under localhost"},
        {"https://www.example.org", "http://www.example.org", "without encryption"},
        {"http://example.org", "ftp://example.org", "not a web address"},
        {"http://example.org", "", "not a web address"},
        {"http://example.org", "//example.org", "not a web address"},
    };
    for (const auto &c : cases) {
        // An empty result means the recommendation is accepted; otherwise it is the reason for
        // refusing it.
        const kstring refused = refusedRecommendation(c.main, c.recommended);
        // Only the first character is tested, to tell an allowed case from one that must be
        // refused.
        if (*c.refusedFor == '\0')
            EXPECT_EQ(refused, "") << c.recommended;
        else
            EXPECT_NE(refused.find(c.refusedFor), std::string::npos) << c.recommended << refused;
    }
}

} // namespace

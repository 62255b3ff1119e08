/*
 * Checks the rules that turn service XML into search results and choose among them, using
 * documents built by hand or by matchList and parsed with pugixml. Results gather in maps keyed by
 * id, so the tests also fix what a repeated id and an earlier entry become. They also check that a
 * conversion failure part-way through keeps the entries read before it. A parameterised suite runs
 * each letter-coded list through all three pick rules.
 */
#include "Engine/errors.h"
#include "service/match_search.h"
#include "service/team_search.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A match list in the service's shape from letters, one child each in order: F, U and O are
// matches FINISHED, UPCOMING and ONGOING with ids 1, 2, ... by position; N is a child that is
// no match.
std::string matchList(const std::string &letters)
{
    std::ostringstream xml;
    xml << "<StrikoraData><Team><TeamID>5</TeamID><MatchList>";
    // Position counts every letter, N included, so ids, names and dates follow the child's place
    // in the list.
    int position = 0;
    for (char letter : letters) {
        ++position;
        if (letter == 'N') {
            xml << "<Note>not a match</Note>";
            continue;
        }
        // Any letter other than F or U, O included, becomes ONGOING.
        const char *status = letter == 'F' ? "FINISHED" : letter == 'U' ? "UPCOMING" : "ONGOING";
        // The position is written as the single day digit after "2024-01-0", so the dates are well
        // formed only for lists of up to nine letters.
        xml << "<Match><MatchID>" << position << "</MatchID><Status>" << status
            << "</Status><MatchDate>2024-01-0" << position << " 15:00</MatchDate>"
            << "<HomeTeam><HomeTeamName>Home " << position << "</HomeTeamName></HomeTeam>"
            << "<AwayTeam><AwayTeamName>Away " << position << "</AwayTeamName></AwayTeam></Match>";
    }
    xml << "</MatchList></Team></StrikoraData>";
    return xml.str();
}

// Parses the text, picks into an empty map and returns its keys in ascending map order, checking
// on the way that each key equals its entry's id.
std::vector<int> picked(const std::string &document, MatchPick pick)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(document.c_str()));
    TSearchMatches found;
    pickMatches(doc, pick, found);
    std::vector<int> ids;
    for (const auto &entry : found) {
        EXPECT_EQ(entry.first, entry.second.id);
        ids.push_back(entry.first);
    }
    return ids;
}

struct PickCase
{
    const char *name;
    const char *letters;
    // Expected ids for Recent, Last and Next, ascending because picked returns map order.
    std::vector<int> recent, last, next;
};

class MatchPickRules : public ::testing::TestWithParam<PickCase>
{
};

// For FFUU, Recent keeps all four matches, Last keeps only 2, the finished match just before the
// first upcoming one, and Next keeps only 3.
TEST_P(MatchPickRules, KeepTheMatchesTheButtonAsksFor)
{
    const PickCase &c = GetParam();
    const std::string document = matchList(c.letters);
    EXPECT_EQ(picked(document, MatchPick::Recent), c.recent);
    EXPECT_EQ(picked(document, MatchPick::Last), c.last);
    EXPECT_EQ(picked(document, MatchPick::Next), c.next);
}

// The index counts every child, so a match after a non-match child is not the first one, and
// a non-match child does not become the previous match.
INSTANTIATE_TEST_SUITE_P(
    Lists, MatchPickRules,
    ::testing::Values(
        PickCase{"finished_finished_upcoming_upcoming", "FFUU", {1, 2, 3, 4}, {2}, {3}},
        PickCase{"first_upcoming", "UUU", {1, 2, 3}, {}, {1}},
        PickCase{"only_finished", "FFF", {1, 2, 3}, {}, {}},
        PickCase{"finished_then_ongoing_twice", "FOOU", {1, 2, 3, 4}, {1}, {2, 3}},
        PickCase{"non_match_between", "FNU", {1, 3}, {1}, {3}},
        PickCase{"non_match_first", "NU", {2}, {}, {}}, PickCase{"empty_list", "", {}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatchPick, ReadsEveryFieldAndOverwritesAnEntryOfTheSameId)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(matchList("FU").c_str()));
    // Entry 2 starts with placeholder text that the document must replace, and entry 9 is absent
    // from the document, so the pick must keep it.
    TSearchMatches found{{2, TSearchMatch{2, "old", "old", "old", "old"}},
                         {9, {9, "", "", "", ""}}};
    pickMatches(doc, MatchPick::Recent, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.at(2), (TSearchMatch{2, "Home 2", "Away 2", "2024-01-02 15:00", "UPCOMING"}));
    EXPECT_EQ(found.at(9).id, 9); // a match of an earlier press stays
}

TEST(MatchPick, DocumentsWithoutTheListFindNothingAndABadIdKeepsWhatCameBefore)
{
    // Neither document has a MatchList under a Team, so nothing is added and nothing is thrown.
    for (const char *text : {"<StrikoraData/>", "<StrikoraData><Team/></StrikoraData>"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text));
        TSearchMatches found;
        pickMatches(doc, MatchPick::Recent, found);
        EXPECT_TRUE(found.empty()) << text;
    }
    // "x7" is not a number, and the empty insert leaves the second Match without a MatchID; either
    // way EConvertError follows after match 4 was already stored.
    for (const char *badId : {"<MatchID>x7</MatchID>", ""}) {
        pugi::xml_document doc;
        const std::string text = "<R><Team><MatchList><Match><MatchID>4</MatchID></Match><Match>" +
                                 std::string(badId) + "</Match></MatchList></Team></R>";
        ASSERT_TRUE(doc.load_string(text.c_str()));
        TSearchMatches found;
        EXPECT_THROW(pickMatches(doc, MatchPick::Recent, found), EConvertError) << badId;
        EXPECT_EQ(found.size(), 1u);
        EXPECT_EQ(found.count(4), 1u);
    }
}

TEST(MatchPick, TheButtonNameChoosesTheRule)
{
    EXPECT_EQ(matchPickOf("btnRecent"), MatchPick::Recent);
    EXPECT_EQ(matchPickOf("btnLast"), MatchPick::Last);
    EXPECT_EQ(matchPickOf("btnNext"), MatchPick::Next);
    // A button name outside the three pick buttons throws ERangeError rather than falling back to
    // a default rule.
    EXPECT_THROW(matchPickOf("btnSearchById"), ERangeError);
}

TEST(MatchById, ListsTheIdOnceAndLeavesAnEntryThatIsThere)
{
    TSearchMatches found{{7, TSearchMatch{7, "Home", "Away", "date", "FINISHED"}}};
    // Called twice to show the second call adds no duplicate; for id 7, which is already listed,
    // its fields stay as they were.
    addMatchById(123456, found);
    addMatchById(123456, found);
    addMatchById(7, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.at(123456), (TSearchMatch{123456, "", "", "", ""}));
    EXPECT_EQ(found.at(7).home, "Home");
}

TEST(MatchToFollow, ARunningMatchElseTheEarliestComingOne)
{
    const auto m = [](std::int32_t id, const char *date, const char *status) {
        return std::pair{id, TSearchMatch{id, "Lions", "Tigers", date, status}};
    };
    const struct
    {
        TSearchMatches next;
        std::int32_t chosen; // 0: none
    } rows[] = {
        {{}, 0},
        {{m(1, "2026-12-01 15:00:00", "FINISHED")}, 0},
        {{m(3, "2026-12-20 15:00:00", "UPCOMING"), m(4, "2026-12-13 15:00:00", "UPCOMING")}, 4},
        {{m(3, "2026-12-13 15:00:00", "UPCOMING"), m(9, "2026-12-11 15:00:00", "ONGOING")}, 9},
        {{m(5, "2026-12-13 15:00:00", "UPCOMING"), m(6, "2026-12-13 15:00:00", "UPCOMING")}, 5},
    };
    // Traced rows: an empty map or only a finished match gives none; two upcoming matches give 4,
    // the earlier date; a running match, 9, wins over an upcoming one; equal dates give 5, the
    // lower id.
    for (const auto &row : rows) {
        const TSearchMatch *chosen = matchToFollow(row.next);
        EXPECT_EQ(chosen ? chosen->id : 0, row.chosen);
    }
    // The title joins home and away with " - ".
    EXPECT_EQ(matchTitle(m(1, "", "").second), "Lions - Tigers");
}

TEST(MatchListGroup, RunningThenComingThenFinishedThenTheRest)
{
    const struct
    {
        const char *status;
        int group;
    } rows[] = {
        {"ONGOING", 0},
        {"UPCOMING", 1},
        {"FINISHED", 2},
        // Listed by its id alone, or a word the service never used: last.
        {"", 3},
        {"ongoing", 3},
        {"POSTPONED", 3},
    };
    // Statuses are compared case-sensitively, so "ongoing" lands in group 3 with unknown and empty
    // statuses.
    for (const auto &row : rows)
        EXPECT_EQ(matchListGroup(TSearchMatch{1, "Lions", "Tigers", "", row.status}), row.group)
            << row.status;
}

TEST(TeamSearch, TheFieldsInTheServicesOrder)
{
    using Fields = std::vector<kstring>;
    // With the first flag true the id is sent and the name is ignored, after the three fixed
    // fields.
    EXPECT_EQ(teamSearchFields({true, 42, "ignored"}),
              (Fields{"outputType=XML", "actionType=view", "searchWhat=team", "teamID=42"}));
    // An id of 0 is still sent as teamID=0.
    EXPECT_EQ(teamSearchFields({true, 0, ""}).back(), "teamID=0");
    // UTF-8 as typed, blanks included; encoded as a form value must be.
    EXPECT_EQ(teamSearchFields({false, 0, "Fc Mal\xC3\xB8 b"}).back(),
              "teamName=Fc%20Mal%C3%B8%20b");
}

TEST(TeamSearch, ReadsEveryResultOfEverySearchResultsBlock)
{
    pugi::xml_document doc;
    // Two SearchResults blocks; <Other/> is skipped, id 3 appears twice so the later name wins,
    // result 8 has no name and gets an empty one, and the earlier entry 5 is kept.
    ASSERT_TRUE(doc.load_string("<StrikoraData><SearchResults><Result><ResultID>3</ResultID>"
                                "<ResultName>Three</ResultName></Result><Other/>"
                                "<Result><ResultID>1</ResultID><ResultName>One</ResultName>"
                                "</Result></SearchResults><SearchResults><Result><ResultID>3"
                                "</ResultID><ResultName>Three again</ResultName></Result>"
                                "<Result><ResultID>8</ResultID></Result></SearchResults>"
                                "</StrikoraData>"));
    TFoundTeams found{{5, "earlier"}};
    readSearchResults(doc, found);
    EXPECT_EQ(found, (TFoundTeams{{1, "One"}, {3, "Three again"}, {5, "earlier"}, {8, ""}}));

    // Loading again replaces the previous document in doc.
    ASSERT_TRUE(doc.load_string("<R><SearchResults><Result><ResultID>2</ResultID></Result>"
                                "<Result><ResultID>two</ResultID></Result></SearchResults></R>"));
    TFoundTeams partial;
    EXPECT_THROW(readSearchResults(doc, partial), EConvertError);
    // The result read before the unconvertible id stays in the map.
    EXPECT_EQ(partial.count(2), 1u);
}

} // namespace

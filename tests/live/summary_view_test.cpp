/*
 * Tests the summary grid's presentation helpers with fixed tables. They check the hint text a
 * column name yields, that the tinted side columns match every count column of a row plus the two
 * team names, and the style a row gets from its match state and its waiting flag.
 */
#include "live/summary_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

// A hint is only given for a "home " or "away " prefix followed by a known column. "home" alone,
// "homework goals" and "id" give an empty hint.
TEST(SummaryView, AColumnsHintSaysWhoseValueItShows)
{
    const struct
    {
        const char *column, *hint;
    } cases[] = {
        {"home goals", "goals of the home side"},
        {"away yellow cards", "yellow cards of the away side"},
        {"home injury", "injuries of the home side"},
        {"away injury", "injuries of the away side"},
        {"home team", "the home team"},
        {"away team", "the away team"},
        {"id", ""},
        {"home", ""},
        {"homework goals", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(summaryColumnHint(c.column), c.hint) << c.column;
}

// Every count of a row and both team names sit on a side's tint, under a header of the grid.
TEST(SummaryView, TheSideColumnsAreTheTeamsAndEveryCount)
{
    std::set<std::string> headers;
    for (const std::string &header : summaryHeaders())
        headers.insert(header.substr(0, header.find(';')));
    std::set<std::string> tinted;
    for (const bool home : {true, false})
        for (const std::string &column : summarySideColumns(home)) {
            EXPECT_TRUE(headers.count(column)) << column;
            EXPECT_EQ(column.rfind(home ? "home " : "away ", 0), 0u) << column;
            tinted.insert(column);
        }
    // An empty match's row still carries every count column, so it names the full set that the two
    // sides' tints must cover.
    std::set<std::string> shown = {"home team", "away team"};
    for (const SummaryRow::Count &count : summaryRow(LiveMatch()).counts)
        shown.insert(count.column);
    EXPECT_EQ(tinted, shown);
}

TEST(SummaryView, RunningRowsBoldFinishedGreyWaitingTeamsSlanted)
{
    // Per case: running rows are bold, and finished rows carry the 110 grey. Waiting rows add the
    // 128 grey in the third field, whatever their state.
    const Colour grey{110, 110, 110}, waitingGrey{128, 128, 128};
    const struct
    {
        MatchState state;
        bool waiting;
        SummaryStyle style;
    } cases[] = {
        {MatchState::unknown, false, {}},
        {MatchState::upcoming, false, {}},
        {MatchState::running, false, {true, std::nullopt, std::nullopt}},
        {MatchState::finished, false, {false, grey, std::nullopt}},
        {MatchState::unknown, true, {false, std::nullopt, waitingGrey}},
        {MatchState::running, true, {true, std::nullopt, waitingGrey}},
    };
    for (const auto &c : cases) {
        SummaryRow row;
        row.state = c.state;
        row.waiting = c.waiting;
        EXPECT_EQ(summaryStyle(row), c.style) << int(c.state) << " " << c.waiting;
    }
}

} // namespace

/*
 * Supplies the live summary's fixed columns, each side's column names, tooltips derived from a
 * column's name, and a row's drawing style chosen from its match state and waiting flag. The
 * column lists are function-local statics built once and returned by reference, so a caller may
 * keep the reference for the program's life.
 */
#include "live/summary_view.h"

const std::vector<std::string> &summaryHeaders()
{
    // Each paired home and away entry carries the same text after its first semicolon.
    static const std::vector<std::string> headers = {"id;id;s",
                                                     "home team",
                                                     "away team",
                                                     "home goals;goals;v",
                                                     "away goals;goals;v",
                                                     "home attempts;attempts;v",
                                                     "away attempts;attempts;v",
                                                     "home yellow cards;y cards;v",
                                                     "away yellow cards;y cards;v",
                                                     "home red cards;r cards;v",
                                                     "away red cards;r cards;v",
                                                     "home injury;injury;v",
                                                     "away injury;injury;v"};
    return headers;
}

const std::vector<std::string> &summarySideColumns(bool home)
{
    // These names equal the headers' part before any semicolon, so the two lists must change
    // together.
    static const std::vector<std::string> homeColumns = {"home team",      "home goals",
                                                         "home attempts",  "home yellow cards",
                                                         "home red cards", "home injury"};
    static const std::vector<std::string> awayColumns = {"away team",      "away goals",
                                                         "away attempts",  "away yellow cards",
                                                         "away red cards", "away injury"};
    return home ? homeColumns : awayColumns;
}

std::string summaryColumnHint(std::string_view column)
{
    // Example: "home goals" splits at index 4 into side "home" and "goals", giving "goals of the
    // home side"; "id;id;s" has no blank and gets the empty hint.
    const std::size_t blank = column.find(' ');
    const std::string_view side = column.substr(0, blank);
    if (blank == std::string_view::npos || (side != "home" && side != "away"))
        return {};
    std::string what(column.substr(blank + 1));
    if (what == "team")
        return "the " + std::string(side) + " team";
    // "injury" becomes plural, so "away injury" reads "injuries of the away side".
    if (what == "injury")
        what = "injuries";
    return what + " of the " + std::string(side) + " side";
}

SummaryStyle summaryStyle(const SummaryRow &row)
{
    SummaryStyle style;
    // The checks are independent: a finished row that is also waiting gets both the grey text and
    // the slanted team colour.
    style.bold = row.state == MatchState::running;
    if (row.state == MatchState::finished)
        style.text = Colour{110, 110, 110};
    if (row.waiting)
        style.slantedTeams = Colour{128, 128, 128};
    return style;
}

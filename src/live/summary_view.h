#pragma once

#include "Engine/colour.h"
#include "live/live_pages.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the live summary shows beside its values: its columns, what a column's tooltip says and
// how a row is drawn; the window only applies them.

// The summary's columns in the grid's header grammar, in order.
const std::vector<std::string> &summaryHeaders();
// The columns of one side, its team and its counters, each on the side's tint.
const std::vector<std::string> &summarySideColumns(bool home);
// A column's tooltip, from its name ("goals of the home side", "the away team"): the paired
// columns share a caption. Empty for a column of neither side.
std::string summaryColumnHint(std::string_view column);

// How a summary row is drawn.
struct SummaryStyle
{
    bool bold = false;
    // The row's text colour; none: the grid's own.
    std::optional<Colour> text;
    // The team names slanted in this colour; none: as the row.
    std::optional<Colour> slantedTeams;

    friend bool operator==(const SummaryStyle &, const SummaryStyle &) = default;
};
// Running matches bold, finished ones grey; while a restored match waits for the service, the
// last run's score stands with its team names grey and slanted.
SummaryStyle summaryStyle(const SummaryRow &row);

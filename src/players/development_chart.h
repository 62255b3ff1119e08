#pragma once

#include "Engine/datetime.h"
#include "Engine/kstring.h"
#include "players/squad_history.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a player's development chart shows: form and the eight skills on a level axis, the skill
// index on an axis of its own, over every stored download that listed him.

// The level lines in the legend's order.
inline constexpr std::array<HistoryField, 9> chartedLevels{
    HistoryField::form,    HistoryField::stamina,   HistoryField::playmaking,
    HistoryField::winger,  HistoryField::scoring,   HistoryField::goaltending,
    HistoryField::passing, HistoryField::defending, HistoryField::setpieces};

// A line's name in the legend: the list's column name, "skill index" for the skill index.
std::string chartLineName(HistoryField field);

// What a hover over a dot says: "scoring 6 (passable) on 2026-12-04 18:00". Where lines meet
// at the dot, it names each of them: "winger, defending 5 (inadequate) on ...".
kstring chartPointText(const std::vector<HistoryField> &fields, std::int32_t value,
                       TDateTime moment);

// The level axis runs from 0 to this: the highest level charted, at least 8 ("excellent"), so
// the words of the usual levels all have a place on it.
int levelAxisTop(const PlayerSeries &series);

// Below the title: "12 downloads from 2026-01-01 to 2026-12-04", "1 download on 2026-12-04",
// "no stored download lists him". Dates carry their time where two downloads share a day.
std::string seriesSpanText(const PlayerSeries &series);

// The date axis's labels: at most `most` downloads named, each at least a `most - 1`th of the
// whole span after the one before, the first and the last always among them; dates with their
// time ("2026-12-04 18:00") where two downloads share a day.
struct DateLabel
{
    TDateTime moment;
    std::string text;

    bool operator==(const DateLabel &) const = default;
};
std::vector<DateLabel> dateAxisLabels(const std::vector<TDateTime> &dates, std::size_t most);

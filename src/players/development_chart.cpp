#include "players/development_chart.h"

#include "players/list_comparison.h"

#include <algorithm>

std::string chartLineName(HistoryField field)
{
    return field == HistoryField::value ? "skill index" : historyFieldName(field);
}

kstring chartPointText(HistoryField field, std::int32_t value, TDateTime moment)
{
    return chartLineName(field) + " " + std::string(historyValueText(field, value)) + " on " +
           downloadText(moment);
}

int levelAxisTop(const PlayerSeries &series)
{
    int top = 8;
    for (const PlayerValues &values : series.values)
        for (HistoryField field : chartedLevels)
            top = std::max(top, int(values[field]));
    return std::min(top, 20);
}

std::string seriesSpanText(const PlayerSeries &series)
{
    if (series.dates.empty())
        return "no stored download lists him";
    const std::string first = dateText(decodeDateTime(series.dates.front()));
    if (series.dates.size() == 1)
        return "1 download on " + first;
    return std::to_string(series.dates.size()) + " downloads from " + first + " to " +
           dateText(decodeDateTime(series.dates.back()));
}

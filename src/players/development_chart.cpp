#include "players/development_chart.h"

#include "players/list_comparison.h"

#include <algorithm>

std::string chartLineName(HistoryField field)
{
    return field == HistoryField::value ? "skill index" : historyFieldName(field);
}

kstring chartPointText(const std::vector<HistoryField> &fields, std::int32_t value,
                       TDateTime moment)
{
    if (fields.empty())
        return {};
    std::string names;
    for (HistoryField field : fields)
        names += (names.empty() ? "" : ", ") + chartLineName(field);
    return names + " " + std::string(historyValueText(fields.front(), value)) + " on " +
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

namespace {

// Whether two of the ascending moments fall on one day.
bool shareADay(const std::vector<TDateTime> &dates)
{
    for (std::size_t i = 1; i < dates.size(); ++i)
        if (dateText(decodeDateTime(dates[i])) == dateText(decodeDateTime(dates[i - 1])))
            return true;
    return false;
}

std::string momentText(TDateTime moment, bool withTime)
{
    return withTime ? downloadText(moment) : dateText(decodeDateTime(moment));
}

} // namespace

std::string seriesSpanText(const PlayerSeries &series)
{
    if (series.dates.empty())
        return "no stored download lists him";
    const bool withTime = shareADay(series.dates);
    const std::string first = momentText(series.dates.front(), withTime);
    if (series.dates.size() == 1)
        return "1 download on " + first;
    return std::to_string(series.dates.size()) + " downloads from " + first + " to " +
           momentText(series.dates.back(), withTime);
}

std::vector<DateLabel> dateAxisLabels(const std::vector<TDateTime> &dates, std::size_t most)
{
    std::vector<DateLabel> labels;
    if (dates.empty() || most == 0)
        return labels;
    const bool withTime = shareADay(dates);
    const std::size_t step = most == 1 ? dates.size() : (dates.size() - 1 + most - 2) / (most - 1);
    for (std::size_t i = 0; i < dates.size(); i += std::max<std::size_t>(step, 1))
        labels.push_back({dates[i], momentText(dates[i], withTime)});
    // With the step rounded up, at most `most - 1` came before it.
    if (labels.back().moment != dates.back())
        labels.push_back({dates.back(), momentText(dates.back(), withTime)});
    return labels;
}

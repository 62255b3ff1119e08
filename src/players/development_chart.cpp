/*
 * Builds the wording and scale of a player's development chart: legend names, the hover text of a
 * dot, the top of the level axis, the span line under the title and the thinned date-axis labels.
 * The span line and the axis labels use the same rule, shareADay, to decide whether moments carry
 * their time. Both expect the dates in ascending order.
 */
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
    // Names are joined with commas, but the value is worded by the first field alone, so every
    // field passed should hold that value at the dot.
    for (HistoryField field : fields)
        names += (names.empty() ? "" : ", ") + chartLineName(field);
    return names + " " + std::string(historyValueText(fields.front(), value)) + " on " +
           downloadText(moment);
}

int levelAxisTop(const PlayerSeries &series)
{
    // Starts at 8 and is capped at 20, so a series of low levels still gets an axis up to 8 and
    // the axis never runs past 20.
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
    // Only neighbours are compared, which finds any shared day because the dates ascend.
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
    // Spaced by time, not by count, so downloads that crowd together do not crowd their dates.
    const TDateTime gap = most > 1 ? (dates.back() - dates.front()) / double(most - 1) : 0;
    for (TDateTime moment : dates) {
        const bool last = moment == dates.back();
        // A date too close to the last label is skipped. The final date instead replaces that
        // label, unless the label is the first one, in which case the final date is skipped as
        // well.
        if (!labels.empty() && moment - labels.back().moment < gap) {
            // The last download is always named; the one before it yields (not the first).
            if (!last || labels.size() == 1)
                continue;
            labels.pop_back();
        }
        labels.push_back({moment, momentText(moment, withTime)});
    }
    return labels;
}

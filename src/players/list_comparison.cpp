/*
 * Builds what the player list shows when the shown squad is set against an earlier download: the
 * drop-down choices, a mark and tooltip per cell, the line of who left and the summary.
 * ListComparison holds one SquadComparison and a flag, and each per-player lookup goes through
 * playerOf, which yields null while the flag is false. A default-built object therefore answers
 * "nothing changed" for each player, and shownWhenChangesOnly keeps everyone. The free functions
 * keep no state and may be called in any order.
 */
#include "players/list_comparison.h"

#include <cstddef>
#include <utility>

// Keeps the whole date text but only the first five characters of the time text.
std::string downloadText(TDateTime moment)
{
    const DateTimeParts parts = decodeDateTime(moment);
    return dateText(parts) + " " + timeText(parts).substr(0, 5);
}

ComparisonChoices comparisonChoices(const SquadHistory &history, TDateTime shown)
{
    ComparisonChoices choices;
    // labels carries one more entry than moments: "none" sits at index 0, so the label at index i
    // belongs to moments[i - 1].
    choices.labels.push_back("none");
    for (TDateTime moment : history.downloadsNewestFirst())
        if (moment < shown) {
            choices.labels.push_back(downloadText(moment));
            choices.moments.push_back(moment);
        }
    // Index 1 is the newest earlier download, because it was pushed first.
    choices.preferred = choices.moments.empty() ? 0 : 1;
    return choices;
}

std::optional<HistoryField> historyFieldOfColumn(std::string_view column)
{
    // Tries each field's name in turn; the first match wins, and a column that no field names
    // gives none.
    for (std::size_t f = 0; f < historyFieldCount; ++f)
        if (column == historyFieldName(HistoryField(f)))
            return HistoryField(f);
    return std::nullopt;
}

ChangeMark changeMark(const ValueChange &change)
{
    const ChangeSense sense = senseOf(change);
    // up is true only when the new value is strictly higher; the colour comes from senseOf alone,
    // whatever the direction.
    return {change.now > change.was, sense == ChangeSense::better  ? changeBetter
                                     : sense == ChangeSense::worse ? changeWorse
                                                                   : changeNeutral};
}

std::vector<LegendEntry> comparisonLegend()
{
    // The triangle is the way the number moved; only the colour says better or worse.
    return {
        {"\u25b2 \u25bc", changeBetter, std::nullopt, false, false,
         "better than then; the triangle points the way the number moved: \u25b2 a higher "
         "level or skill index, \u25bc a shorter or healed injury"},
        {"\u25b2 \u25bc", changeWorse, std::nullopt, false, false,
         "worse than then: \u25bc a lower level or skill index, \u25b2 a new or longer injury"},
        {"\u25b2 \u25bc", changeNeutral, std::nullopt, false, false,
         "changed, neither better nor worse: age, wage, or unknown then or now"},
        {"\u258c Name", joinedMark, std::nullopt, false, false,
         "joined the squad since the download compared with"},
    };
}

ListComparison::ListComparison(SquadComparison comparison)
    : comparison_(std::move(comparison)), active_(true)
{}

const PlayerChanges *ListComparison::playerOf(std::int32_t id) const
{
    // The per-player lookups run through here, which is what makes an inactive comparison answer
    // null for every id.
    return active_ ? comparison_.of(id) : nullptr;
}

const ValueChange *ListComparison::change(std::int32_t id, HistoryField field) const
{
    const PlayerChanges *player = playerOf(id);
    if (!player)
        return nullptr;
    // Changes are in field order and few; a scan beats any index.
    for (const ValueChange &change : player->changes)
        if (change.field == field)
            return &change;
    return nullptr;
}

bool ListComparison::joined(std::int32_t id) const
{
    const PlayerChanges *player = playerOf(id);
    return player && player->joined;
}

bool ListComparison::shownWhenChangesOnly(std::int32_t id) const
{
    const PlayerChanges *player = playerOf(id);
    // While inactive, everyone stays; otherwise a player with no entry, or with no change in play,
    // is dropped.
    return !active_ || (player && player->changedInPlay());
}

std::optional<CellMark> ListComparison::cellMark(std::int32_t id, std::string_view column) const
{
    // Asked for every painted cell: most players and columns end at the first test.
    const PlayerChanges *player = playerOf(id);
    // A player with no change at all gets no mark in any column, the name included.
    if (!player || !player->changed())
        return std::nullopt;
    // The name column never carries a triangle; it gets only the edge bar, and only for a player
    // who joined.
    if (column == "name")
        return player->joined ? std::optional(CellMark{CellMark::Shape::edge, joinedMark})
                              : std::nullopt;
    const std::optional<HistoryField> field = historyFieldOfColumn(column);
    const ValueChange *changed = field ? change(id, *field) : nullptr;
    if (!changed)
        return std::nullopt;
    const ChangeMark mark = changeMark(*changed);
    return CellMark{mark.up ? CellMark::Shape::up : CellMark::Shape::down, mark.colour};
}

std::string ListComparison::cellHint(std::int32_t id, std::string_view column) const
{
    if (!active_)
        return {};
    // A joined player's name cell gets the joined hint; any other cell shows the was-text of its
    // field's change, or empty when there is none.
    if (column == "name" && joined(id))
        return "Joined the squad after the download of " + downloadText(comparison_.earlier);
    const std::optional<HistoryField> field = historyFieldOfColumn(column);
    const ValueChange *changed = field ? change(id, *field) : nullptr;
    return changed ? std::string(wasText(*changed, comparison_.earlier)) : std::string();
}

std::optional<std::string> ListComparison::leftLine() const
{
    if (!active_ || comparison_.left.empty())
        return std::nullopt;
    std::string line = "Left since " + downloadText(comparison_.earlier) + ": ";
    for (std::size_t i = 0; i < comparison_.left.size(); ++i)
        line += (i ? ", " : "") + std::string(comparison_.left[i].name);
    return line;
}

std::string ListComparison::summaryLine() const
{
    if (!active_)
        return {};
    std::size_t changed = 0, minor = 0, joined = 0;
    // Joined players are counted apart and left out of the other two counts and of the total. With
    // 25 players of whom 1 joined, 5 changed in play and 17 with other changes, the line reads "5
    // of 24 changed, 17 only …; 1 joined".
    for (const auto &[id, player] : comparison_.players) {
        const bool inPlay = !player.joined && player.changedInPlay();
        changed += inPlay;
        minor += !player.joined && !inPlay && !player.changes.empty();
        joined += player.joined;
    }
    // Short enough to stand beside the drop-down, which already names the download.
    return std::to_string(changed) + " of " + std::to_string(comparison_.players.size() - joined) +
           " changed, " + std::to_string(minor) + " only in skill index, age or wage; " +
           std::to_string(joined) + " joined, " + std::to_string(comparison_.left.size()) + " left";
}

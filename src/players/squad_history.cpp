/*
 * Turns players documents into per-team histories that keep a player's values only at the
 * downloads where they changed, and answers questions about those histories. SquadHistoryBuilder
 * gathers full download listings by team and moment. finish then walks each team's downloads in
 * ascending order and writes change entries, with an empty optional marking a player who left.
 * PlayerHistory::at reads those entries back, and compareSquad, seriesOf and the tooltip text
 * helpers are built on it.
 */
#include "players/squad_history.h"

#include "players/player.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// clang-format off
const char *const fieldNames[historyFieldCount] = {
    "age", "form", "injury", "value", "wage", "stamina", "playmaking", "winger", "scoring",
    "goaltending", "passing", "defending", "setpieces"};
// clang-format on

kstring dayOf(TDateTime moment)
{
    return dateText(decodeDateTime(moment));
}

} // namespace

kstring historyValueText(HistoryField field, std::int32_t value)
{
    // -1 is the mark for "nothing readable"; for injury the same number means fit.
    if (value == -1)
        return field == HistoryField::injury ? "not injured" : "unknown";
    const std::string number = std::to_string(value);
    if (!isLevelField(field))
        return number;
    return number + " (" + levelWord(std::int8_t(value)) + ")";
}

const char *historyFieldName(HistoryField field)
{
    // The enum value indexes the table directly, so fieldNames must keep HistoryField's order.
    return fieldNames[std::size_t(field)];
}

bool isLevelField(HistoryField field)
{
    // This relies on enum order: form, and every field from stamina on, is a level; age, injury,
    // value and wage are not. A field added after setpieces would count as a level.
    return field == HistoryField::form || field >= HistoryField::stamina;
}

PlayerValues valuesOf(const Player &player)
{
    // Brace order must follow HistoryField, because PlayerValues is read by enum index.
    return PlayerValues{{player.age, player.form, player.injury, player.value, player.wage,
                         player.stamina, player.playmaking, player.winger, player.scoring,
                         player.goaltending, player.passing, player.defending, player.setpieces}};
}

const PlayerValues *PlayerHistory::at(TDateTime moment) const
{
    // History::at is only asked for a moment at or after the first entry; earlier moments have no
    // entry in force.
    if (values.values.empty() || moment < values.values.begin()->first)
        return nullptr;
    const std::optional<PlayerValues> &entry = values.at(moment);
    // An empty optional is a leave marker, so a player who had left reads as null.
    return entry ? &*entry : nullptr;
}

std::vector<TDateTime> SquadHistory::downloadsNewestFirst() const
{
    // downloads is kept ascending, so its reverse is newest first.
    return {downloads.rbegin(), downloads.rend()};
}

TDateTime SquadHistory::newest() const
{
    return downloads.empty() ? 0 : downloads.back();
}

void SquadHistoryBuilder::add(const PlayersDocument &document)
{
    auto &downloads = teams[document.teamId];
    // The first document for a moment wins; a later duplicate is dropped whole, team name
    // included.
    if (downloads.count(document.fetchedDate))
        return;
    Download &download = downloads[document.fetchedDate];
    download.teamName = document.teamName;
    download.players.reserve(document.players.size());
    // Only id, name and values are copied, so the document's Player objects are not kept.
    for (const auto &player : document.players)
        download.players.push_back(Listed{player->id, player->name, valuesOf(*player)});
}

void SquadHistoryBuilder::add(const SquadHistory &history)
{
    auto &downloads = teams[history.teamId];
    // A compressed history is expanded back into full listings, one per moment, so that finish can
    // compress it again together with new documents.
    for (const TDateTime moment : history.downloads) {
        if (downloads.count(moment))
            continue;
        Download &download = downloads[moment];
        // The name comes from the team record in force at that moment; a history without records
        // gives an empty name.
        download.teamName =
            history.records.values.empty() ? kstring() : history.records.at(moment).name;
        for (const auto &[id, player] : history.players)
            if (const PlayerValues *values = player.at(moment))
                download.players.push_back(Listed{id, player.name, *values});
    }
}

std::map<std::int32_t, SquadHistory> SquadHistoryBuilder::finish()
{
    std::map<std::int32_t, SquadHistory> histories;
    for (auto &[teamId, downloads] : teams) {
        SquadHistory &history = histories[teamId];
        history.teamId = teamId;
        for (auto &[moment, download] : downloads) {
            history.downloads.push_back(moment);
            // A team record is written only where the name differs from the latest one, so records
            // hold changes only.
            if (history.records.values.empty() ||
                history.records.values.rbegin()->second.name != download.teamName)
                history.records.values[moment] = TeamRecord{download.teamName};
            for (Listed &listed : download.players) {
                // Each later download overwrites the name, so the latest listing's name is the one
                // kept.
                PlayerHistory &player = history.players[listed.id];
                player.id = listed.id;
                player.name = std::move(listed.name);
                auto &entries = player.values.values;
                // A comparison against a leave marker (an empty optional) is always unequal, so a
                // returning player gets a new entry. For example, values A at t1 and t2 and B at
                // t3 give the entries {t1: A, t3: B}.
                if (entries.empty() || entries.rbegin()->second != listed.values)
                    entries[moment] = listed.values;
            }
            // Whoever this download does not list has left by its moment.
            for (auto &[id, player] : history.players) {
                // Entries is never empty here, because a player enters history.players only when
                // listed and then gets an entry. Requiring the last entry to be a value writes one
                // marker per departure. For example, listed at t1 and t2 but absent at t3 and t4
                // gives {t1: A, t3: nullopt}. The none_of check is still needed for listed players
                // whose unchanged values left their last entry earlier. It compares ids only, so
                // names moved out above do not matter.
                auto &entries = player.values.values;
                if (entries.rbegin()->first < moment && entries.rbegin()->second &&
                    std::none_of(download.players.begin(), download.players.end(),
                                 [id = id](const Listed &l) { return l.id == id; }))
                    entries[moment] = std::nullopt;
            }
        }
    }
    // The Listed names were moved from, so clearing also leaves the builder ready to be used
    // again.
    teams.clear();
    return histories;
}

ChangeSense senseOf(const ValueChange &change)
{
    switch (change.field) {
    case HistoryField::age:
    case HistoryField::wage:
        return ChangeSense::neutral;
    case HistoryField::injury:
        // -1 is fit, so a plain comparison of the numbers holds here too.
        return change.now > change.was ? ChangeSense::worse : ChangeSense::better;
    default:
        // When either side is unknown, no direction can be told; the skill index also lands here,
        // where higher counts as better.
        if (change.was == -1 || change.now == -1)
            return ChangeSense::neutral;
        return change.now > change.was ? ChangeSense::better : ChangeSense::worse;
    }
}

kstring wasText(const ValueChange &change, TDateTime earlier)
{
    return "was " + historyValueText(change.field, change.was) + " on " + dayOf(earlier);
}

bool PlayerChanges::changedInPlay() const
{
    return joined || std::any_of(changes.begin(), changes.end(), [](const ValueChange &change) {
               return change.field != HistoryField::age && change.field != HistoryField::value &&
                      change.field != HistoryField::wage;
           });
}

const PlayerChanges *SquadComparison::of(std::int32_t id) const
{
    const auto found = players.find(id);
    return found == players.end() ? nullptr : &found->second;
}

SquadComparison compareSquad(const SquadHistory &history, TDateTime earlier, TDateTime later)
{
    SquadComparison comparison;
    comparison.earlier = earlier;
    comparison.later = later;
    // A player null at both moments was in neither squad and is skipped. One who is null only at
    // the later moment is listed as left.
    for (const auto &[id, player] : history.players) {
        const PlayerValues *was = player.at(earlier);
        const PlayerValues *now = player.at(later);
        if (!now) {
            if (was)
                comparison.left.push_back(LeftPlayer{id, player.name});
            continue;
        }
        PlayerChanges &changes = comparison.players[id];
        changes.id = id;
        changes.joined = !was;
        // A joined player gets no field changes, because he has no earlier values to compare.
        if (!was)
            continue;
        // Fields are walked in enum order, which is what gives changes its field order.
        for (std::size_t f = 0; f < historyFieldCount; ++f)
            if (was->fields[f] != now->fields[f])
                changes.changes.push_back(
                    ValueChange{HistoryField(f), was->fields[f], now->fields[f]});
    }
    return comparison;
}

SquadComparison compareWithNewest(const SquadHistory &history, TDateTime earlier)
{
    // For a history without downloads, newest gives 0 as the later moment.
    return compareSquad(history, earlier, history.newest());
}

PlayerSeries seriesOf(const SquadHistory &history, std::int32_t playerId)
{
    PlayerSeries series;
    const auto found = history.players.find(playerId);
    if (found == history.players.end())
        return series;
    // The walk follows downloads, not entries, so a player whose values never changed still gets a
    // point at every download that listed him, while downloads after he left are skipped.
    for (TDateTime moment : history.downloads)
        if (const PlayerValues *values = found->second.at(moment)) {
            series.dates.push_back(moment);
            series.values.push_back(*values);
        }
    return series;
}

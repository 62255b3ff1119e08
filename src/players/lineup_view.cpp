/*
 * Turns formations and solver results into what the Lineup page shows: pitch coordinates, position
 * words and captions, ranked candidates and bench, and the total's explanation. It also holds
 * LineupChoices, which keeps pins and exclusions by player id. A pin stores a position and an
 * ordinal rather than a slot, and request() maps it onto a given formation through slotIndex. When
 * the ordinal does not fit, the pin falls back to its position alone or is dropped. candidatesAt
 * and substitutes share one ordering, better, so equal ratings always list in the same order.
 */
#include "players/lineup_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Heights are fractions of the pitch from the opponents' goal line; wing backs and wingers stand
// 0.03 nearer that goal than their line.
constexpr double keeperLine = 0.9;
constexpr double defenceLine = 0.68;
constexpr double midfieldLine = 0.43;
constexpr double forwardLine = 0.17;
constexpr double leftTouchline = 0.1;
constexpr double rightTouchline = 0.9;

// `count` players spread round the middle of a line, left to right: two stand wider apart than
// three, so the line keeps even gaps to the touchline players.
double centralX(int index, int count)
{
    const double spacing = count == 2 ? 0.3 : 0.2;
    // Example: three players stand at 0.3, 0.5 and 0.7, two at 0.35 and 0.65, four at 0.2, 0.4,
    // 0.6 and 0.8.
    return 0.5 + (index - (count - 1) / 2.0) * spacing;
}

// A wide position's spot: the first at the left touchline, the second at the right.
double wideX(int index)
{
    return index == 0 ? leftTouchline : rightTouchline;
}

bool better(const LineupSlot &a, const LineupSlot &b)
{
    if (a.value != b.value)
        return a.value > b.value;
    // Equal ratings fall back to the lower id, giving a strict order so sorting is repeatable;
    // both slots must hold a player.
    return a.player->id < b.player->id;
}

std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

std::vector<PitchSpot> pitchSpots(const FormationCounts &counts)
{
    std::vector<PitchSpot> spots;
    // Counts the places of each position already handed out, giving every place its index within
    // its line.
    std::array<int, 6> seen{};
    for (Position position : formationSlots(counts)) {
        const int index = seen[position]++;
        const int count = counts[position];
        switch (position) {
        case pos_keeper:
            spots.push_back({0.5, keeperLine});
            break;
        case pos_central_defender:
            spots.push_back({centralX(index, count), defenceLine});
            break;
        case pos_wingback:
            spots.push_back({wideX(index), defenceLine - 0.03});
            break;
        case pos_inner_midfielder:
            spots.push_back({centralX(index, count), midfieldLine});
            break;
        case pos_winger:
            spots.push_back({wideX(index), midfieldLine - 0.03});
            break;
        case pos_forward:
            // Forwards use a wider 0.25 spacing: two stand at 0.375 and 0.625, three at 0.25, 0.5
            // and 0.75.
            spots.push_back({0.5 + (index - (count - 1) / 2.0) * 0.25, forwardLine});
            break;
        }
    }
    return spots;
}

double narrowestGap(const std::vector<PitchSpot> &spots)
{
    double gap = 1.0;
    // Spots less than 0.1 apart in height count as one line, which puts wing backs and wingers
    // with their line; a list with one spot per line leaves 1.
    for (std::size_t i = 0; i < spots.size(); ++i)
        for (std::size_t j = i + 1; j < spots.size(); ++j)
            if (std::abs(spots[i].y - spots[j].y) < 0.1)
                gap = std::min(gap, std::abs(spots[i].x - spots[j].x));
    return gap;
}

const char *positionWord(Position position)
{
    static const char *const words[] = {"keeper",           "central defender", "wing back",
                                        "inner midfielder", "winger",           "forward"};
    // The table is indexed by the enum value, so its order must follow Position from pos_keeper to
    // pos_forward.
    return position <= pos_forward ? words[position] : "";
}

const char *behaviourCaption(Position position, Behaviour behaviour)
{
    for (const RatedPosition &rated : ratedPositions())
        if (rated.position.position == position && rated.position.behaviour == behaviour)
            return rated.caption;
    return "";
}

std::vector<LineupSlot> candidatesAt(const TPlayers &players, Position position,
                                     const LineupRequest &request)
{
    std::vector<LineupSlot> candidates;
    for (const auto &[id, player] : players) {
        if (!player || !availableFor(*player, request))
            continue;
        // Ratings are computed with the request's stamina and form overrides, so the ranking
        // follows them.
        const PositionValue best =
            positionValues(*player, request.staminaOverride, request.formOverride)[position];
        candidates.push_back({position, best.behaviour, player, best.rating});
    }
    std::sort(candidates.begin(), candidates.end(), better);
    return candidates;
}

std::vector<LineupSlot> substitutes(const TPlayers &players, const Lineup &lineup,
                                    const LineupRequest &request)
{
    std::set<std::int32_t> taken;
    std::set<Position> formation;
    for (const LineupSlot &place : lineup.places) {
        formation.insert(place.position);
        if (place.player)
            taken.insert(place.player->id);
    }
    std::vector<LineupSlot> bench;
    for (const auto &[id, player] : players) {
        if (!player || taken.count(id) || !availableFor(*player, request))
            continue;
        const auto values = positionValues(*player, request.staminaOverride, request.formOverride);
        std::optional<LineupSlot> best;
        for (Position position : formation) {
            const LineupSlot here{position, values[position].behaviour, player,
                                  values[position].rating};
            // Keeper to forward: the first of equal ratings stays.
            if (!best || here.value > best->value)
                best = here;
        }
        // best stays empty only when the lineup has no places.
        if (best)
            bench.push_back(*best);
    }
    std::sort(bench.begin(), bench.end(), better);
    return bench;
}

void LineupChoices::pin(std::int32_t id, PinnedPlace place)
{
    // One player per place: whoever was pinned there gives way.
    if (place.ordinal >= 0)
        std::erase_if(pins_, [&](const auto &entry) {
            return entry.second.position == place.position && entry.second.ordinal == place.ordinal;
        });
    // A new pin replaces the player's earlier one and removes him from the left-out set, so no id
    // is both pinned and left out. An ordinal of -1 removes nobody, so several players may be
    // pinned to any place of one position.
    pins_[id] = place;
    excluded_.erase(id);
}

void LineupChoices::unpin(std::int32_t id)
{
    pins_.erase(id);
}

void LineupChoices::leaveOut(std::int32_t id)
{
    pins_.erase(id);
    excluded_.insert(id);
}

void LineupChoices::takeBack(std::int32_t id)
{
    // This only undoes leaveOut; it does not restore the pin that leaveOut removed.
    excluded_.erase(id);
}

void LineupChoices::clear()
{
    pins_.clear();
    excluded_.clear();
}

int slotIndex(const FormationCounts &counts, PinnedPlace place)
{
    // Example: with 1 keeper, 3 central defenders and 2 wing backs, the second wing back (ordinal
    // 1) is slot 1 + 3 + 1 = 5.
    if (place.position > pos_forward || place.ordinal < 0 ||
        place.ordinal >= counts[place.position])
        return -1;
    int index = 0;
    for (int position = pos_keeper; position < place.position; ++position)
        index += counts[std::size_t(position)];
    return index + place.ordinal;
}

PinnedPlace placeOfSlot(const FormationCounts &counts, int slot)
{
    for (int position = pos_keeper; position <= pos_forward; ++position) {
        // Example with the same counts: slot 5 passes the keeper (leaving 4) and the central
        // defenders (leaving 1), so it is wing back ordinal 1. A slot beyond every place gets
        // ordinal -1.
        if (slot < counts[std::size_t(position)])
            return {Position(position), slot};
        slot -= counts[std::size_t(position)];
    }
    return {pos_keeper, -1};
}

LineupRequest LineupChoices::request(const TPlayers &players, const FormationCounts *counts,
                                     std::int8_t staminaOverride, std::int8_t formOverride,
                                     std::vector<std::int32_t> *dropped) const
{
    LineupRequest request;
    request.staminaOverride = staminaOverride;
    request.formOverride = formOverride;
    // A player no longer in the squad is simply not there to leave out.
    for (std::int32_t id : excluded_)
        if (players.count(id))
            request.excluded.insert(id);
    // Free places per position start at the formation's counts; without counts they stay zero and
    // are never read.
    std::array<int, 6> freeAt{};
    if (counts)
        freeAt = *counts;
    const auto drop = [&](std::int32_t id) {
        if (dropped)
            dropped->push_back(id);
    };
    std::vector<std::pair<std::int32_t, Position>> byPosition;
    for (const auto &[id, place] : pins_) {
        const auto found = players.find(id);
        // A pinned player who is missing, null or has an injury of 0 or more loses his pin through
        // drop.
        if (found == players.end() || !found->second || found->second->injury >= 0) {
            drop(id);
            continue;
        }
        if (!counts) {
            request.pins.emplace(id, LineupPin::toPosition(place.position));
            continue;
        }
        const int slot = slotIndex(*counts, place);
        if (slot >= 0) {
            request.pins.emplace(id, LineupPin::toSlot(slot));
            // Slot pins claim their places in this first pass, so they take priority over
            // position-only pins handled below.
            --freeAt[place.position];
        } else {
            byPosition.emplace_back(id, place.position);
        }
    }
    // A place beyond this formation's line keeps its position while one is free there.
    for (const auto &[id, position] : byPosition) {
        // Example: two forwards with one slot-pinned leaves one free; of two position-only forward
        // pins, the lower id, being earlier in the map, gets it and the other is dropped.
        if (freeAt[position] > 0) {
            request.pins.emplace(id, LineupPin::toPosition(position));
            --freeAt[position];
        } else {
            drop(id);
        }
    }
    return request;
}

std::string lineupTotalText(const Lineup &lineup, int availablePlayers)
{
    // Appended piece by piece: GCC's -Wrestrict misreads a chain of string additions here.
    const int placed = int(lineup.places.size()) - lineup.emptySlots;
    std::string text = "Total ";
    text += twoDecimals(lineup.total);
    text += ": the sum of the ";
    text += lineup.complete() ? std::string("eleven") : std::to_string(placed);
    text += " players' contribution ratings, not a match prediction.";
    if (!lineup.complete()) {
        text += ' ';
        text += std::to_string(lineup.emptySlots);
        // Each count picks its own singular or plural, e.g. "2 places stay empty: only 9 players
        // are available."
        text += lineup.emptySlots == 1 ? " place stays" : " places stay";
        text += " empty: only ";
        text += std::to_string(availablePlayers);
        text += availablePlayers == 1 ? " player is" : " players are";
        text += " available.";
    }
    return text;
}

/*
 * Holds the squad model that windows mirror: it owns Team objects by id, the stored history, a
 * background reading of the folder, the "Compared with" choice with its comparison, and the lineup
 * choices with a lineup solved on demand. Each change updates the state first and then notifies
 * registered SquadView objects through tell. Downloads taken in while a reading runs are buffered
 * in takenWhileReading and joined to the result once pollHistory or setHistory receives it.
 * lineupStale drops the solved lineup, and the next call to lineup() solves it again.
 */
#include "players/squad_owner.h"

#include "Engine/errors.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The history joined with more downloads of its team; a moment it has already stays as it was.
SquadHistory joined(const SquadHistory *history, const SquadHistory &more)
{
    // The existing history is added first, so for a moment present in both, its version wins over
    // the one in more.
    SquadHistoryBuilder builder;
    if (history)
        builder.add(*history);
    builder.add(more);
    return std::move(builder.finish()[more.teamId]);
}

} // namespace

void SquadOwner::addView(SquadView &view)
{
    // Nothing checks for duplicates: a view added twice is told twice, and removeView removes
    // every copy.
    views.push_back(&view);
}

void SquadOwner::removeView(SquadView &view)
{
    views.erase(std::remove(views.begin(), views.end(), &view), views.end());
}

template <typename Call> void SquadOwner::tell(Call call)
{
    // A view may go while it is told.
    const std::vector<SquadView *> told = views;
    // The loop walks a copy, and a view removed by an earlier call is skipped. A view added during
    // the loop is not told this time.
    for (SquadView *view : told)
        if (std::find(views.begin(), views.end(), view) != views.end())
            call(*view);
}

Team &SquadOwner::team(std::int32_t id)
{
    // operator[] makes an empty slot for a new id, which is then filled. Each Team sits behind its
    // own unique_ptr, so references and shownTeam stay valid as the map grows.
    std::unique_ptr<Team> &entry = owned[id];
    if (!entry)
        entry = std::make_unique<Team>(id);
    return *entry;
}

Team &SquadOwner::takeIn(PlayersDocument document)
{
    // The download joins the history as it is, read once: the folder is not read again.
    if (load) {
        takenWhileReading.add(document);
    } else {
        SquadHistoryBuilder single;
        single.add(document);
        SquadHistory history =
            joined(stored.team(document.teamId), single.finish()[document.teamId]);
        stored.teams[document.teamId] = std::move(history);
    }
    Team &taken = team(document.teamId);
    // records is keyed by moment, and shownMoment reads its latest key. Taking in a document older
    // than one already taken therefore leaves the newer moment shown.
    taken.records.values[document.fetchedDate] = TeamRecord{document.teamName};
    // The document's players are moved into the team, so the document is spent after this.
    taken.replacePlayers(std::move(document.players));
    show(&taken);
    return taken;
}

void SquadOwner::show(Team *team)
{
    // Choices are forgotten only for a different team; showing the same team again keeps its pins
    // and left-out players.
    if (team != shownTeam)
        lineupChoices_.clear();
    shownTeam = team;
    // Comparisons are recomputed and the lineup is dropped before any view is told, so views read
    // the current state.
    offerComparisons();
    solved.reset();
    tell([](SquadView &view) { view.teamShown(); });
    tell([](SquadView &view) { view.comparisonChanged(); });
    tell([](SquadView &view) { view.lineupChanged(); });
    tell([](SquadView &view) { view.playerChosen(); });
}

TDateTime SquadOwner::shownMoment() const
{
    return shownTeam && !shownTeam->records.values.empty()
               ? shownTeam->records.values.rbegin()->first
               : 0.0;
}

Player *SquadOwner::player(std::int32_t id) const
{
    if (!shownTeam)
        return nullptr;
    const auto found = shownTeam->players.find(id);
    return found == shownTeam->players.end() ? nullptr : found->second;
}

void SquadOwner::choosePlayer(std::optional<std::int32_t> id)
{
    chosen_ = id;
    tell([](SquadView &view) { view.playerChosen(); });
}

void SquadOwner::setLevels(std::int8_t staminaOverride, std::int8_t formOverride)
{
    stamina = staminaOverride;
    form = formOverride;
    tell([](SquadView &view) { view.levelsChanged(); });
    lineupStale();
}

void SquadOwner::readHistory(const std::filesystem::path &folder)
{
    // Any earlier reading is dropped first and its result is never taken in; the buffered
    // downloads stay and join the new one.
    load.reset();
    load = std::make_unique<BackgroundHistoryLoad>(folder);
    // With load set, history() is null, so this reduces "Compared with" to "none" for the duration
    // of the reading.
    offerComparisons();
    tell([](SquadView &view) { view.historyReading(0, 0); });
}

bool SquadOwner::pollHistory()
{
    if (!load)
        return false;
    if (!load->ready()) {
        const BackgroundHistoryLoad::Progress progress = load->progress();
        tell([&](SquadView &view) { view.historyReading(progress.done, progress.total); });
        return true;
    }
    std::optional<StoredHistory> read = load->take();
    // load must be cleared before setHistory, because history() returns null while a load exists
    // and the comparisons would stay empty.
    load.reset();
    setHistory(std::move(*read));
    return false;
}

void SquadOwner::setHistory(StoredHistory read)
{
    stored = std::move(read);
    // finish empties the buffer. For a moment both sides have, the version read from the folder
    // wins.
    for (const auto &[teamId, more] : takenWhileReading.finish()) {
        SquadHistory history = joined(stored.team(teamId), more);
        stored.teams[teamId] = std::move(history);
    }
    offerComparisons();
    tell([](SquadView &view) { view.comparisonChanged(); });
}

const SquadHistory *SquadOwner::history() const
{
    return load || !shownTeam ? nullptr : stored.team(shownTeam->id);
}

// The downloads before the one shown, with the choice the user's last pick leads to.
void SquadOwner::offerComparisons()
{
    const SquadHistory *shownHistory = history();
    choices = shownHistory ? ::comparisonChoices(*shownHistory, shownMoment())
                           : ComparisonChoices{{"none"}, {}, 0};
    chosen = choices.preferred;
    // A pick of "none" holds for every team and download.
    if (pickedMoment && *pickedMoment == 0.0) {
        chosen = 0;
    } else if (pickedMoment && pickedWhileShowing == shownMoment()) {
        const auto found = std::find(choices.moments.begin(), choices.moments.end(), *pickedMoment);
        if (found != choices.moments.end())
            chosen = int(found - choices.moments.begin()) + 1;
    }
    compare();
}

void SquadOwner::compare()
{
    const SquadHistory *shownHistory = history();
    // chosen counts "none" as 0, so download choices map to moments[chosen - 1].
    compared = shownHistory && chosen > 0
                   ? ListComparison(compareSquad(
                         *shownHistory, choices.moments[std::size_t(chosen - 1)], shownMoment()))
                   : ListComparison();
}

void SquadOwner::pickComparison(int index)
{
    if (index < 0 || index >= int(choices.labels.size()))
        throw ERangeError("\"Compared with\" offers no choice " + std::to_string(index) + ".");
    // The moment is remembered instead of the index, so the pick can be found again after the
    // choices are rebuilt.
    pickedMoment = index > 0 ? choices.moments[std::size_t(index - 1)] : 0.0;
    pickedWhileShowing = shownMoment();
    chosen = index;
    compare();
    tell([](SquadView &view) { view.comparisonChanged(); });
}

void SquadOwner::lineupStale()
{
    solved.reset();
    tell([](SquadView &view) { view.lineupChanged(); });
}

void SquadOwner::setFormation(int index)
{
    // index equal to the list's size is allowed, because formation index n stands for
    // namedFormations()[n - 1].
    if (index < 0 || index > int(namedFormations().size()))
        throw ERangeError("There is no formation " + std::to_string(index) + ".");
    formation = index;
    lineupStale();
}

void SquadOwner::pinAt(std::int32_t id, int place)
{
    // Asking for the lineup may solve it first, so the place is checked against the lineup the
    // user sees.
    const Lineup &shown = lineup().lineup;
    if (place < 0 || place >= int(shown.places.size()))
        throw ERangeError("The lineup has no place " + std::to_string(place) + ".");
    // Whoever stood pinned here is moved off by the pin, so the player lands in this place.
    lineupChoices_.pin(id, placeOfSlot(shown.formation.counts, place));
    lineupStale();
}

void SquadOwner::pinToPosition(std::int32_t id, Position position)
{
    lineupChoices_.pin(id, {position, -1});
    lineupStale();
}

void SquadOwner::unpin(std::int32_t id)
{
    lineupChoices_.unpin(id);
    lineupStale();
}

void SquadOwner::leaveOut(std::int32_t id)
{
    lineupChoices_.leaveOut(id);
    lineupStale();
}

void SquadOwner::takeBack(std::int32_t id)
{
    lineupChoices_.takeBack(id);
    lineupStale();
}

void SquadOwner::clearLineupChoices()
{
    lineupChoices_.clear();
    lineupStale();
}

kstring SquadOwner::playerName(std::int32_t id) const
{
    const Player *found = player(id);
    // A player not in the shown squad is named by his id.
    return found ? found->name : kstring(std::to_string(id));
}

const SolvedLineup &SquadOwner::lineup()
{
    if (!solved)
        solve();
    return *solved;
}

void SquadOwner::solve()
{
    SolvedLineup result;
    // Without a team, the result stays empty, with an empty total and no message.
    if (!shownTeam) {
        solved = std::move(result);
        return;
    }
    const TPlayers &players = shownTeam->players;
    const std::optional<Formation> chosenFormation =
        formation > 0 ? std::optional(namedFormations()[std::size_t(formation - 1)]) : std::nullopt;
    std::vector<std::int32_t> dropped;
    result.request = lineupChoices_.request(
        players, chosenFormation ? &chosenFormation->counts : nullptr, stamina, form, &dropped);
    // The solve is wrapped in a lambda so that the retry reads the request after its pins are
    // cleared.
    const auto best = [&] {
        return chosenFormation ? bestLineup(players, *chosenFormation, result.request)
                               : bestFormationLineup(players, result.request);
    };
    try {
        result.lineup = best();
    } catch (const ERangeError &) {
        // Pins to positions can exceed every formation's places; show the best without them.
        if (result.request.pins.empty())
            throw;
        result.request.pins.clear();
        result.lineup = best();
        result.message =
            "The pins cannot all hold in any formation; the lineup is shown without them.";
    }
    // The note about dropped pins is added only when no note about clearing every pin is already
    // there.
    if (!dropped.empty() && result.message.empty()) {
        std::string names;
        for (std::int32_t id : dropped)
            names += (names.empty() ? "" : ", ") + std::string(playerName(id));
        result.message = "Not pinned in " + result.lineup.formation.name +
                         " (no place for them, injured, or gone): " + names + ".";
    }
    int available = 0;
    // A null entry counts as unavailable.
    for (const auto &entry : players)
        available += entry.second && availableFor(*entry.second, result.request);
    result.total = (chosenFormation ? "Formation " : "Best formation ") +
                   result.lineup.formation.name + ". " + lineupTotalText(result.lineup, available);
    result.bench = substitutes(players, result.lineup, result.request);
    for (std::int32_t id : result.request.excluded)
        result.leftOut.emplace_back(id, playerName(id));
    solved = std::move(result);
}

std::vector<LineupSlot> SquadOwner::candidatesAt(Position position) const
{
    if (!shownTeam)
        return {};
    // A fresh request is built here, without a formation and without collecting dropped pins, so
    // candidates do not depend on the solved lineup.
    const LineupRequest request =
        lineupChoices_.request(shownTeam->players, nullptr, stamina, form, nullptr);
    return ::candidatesAt(shownTeam->players, position, request);
}

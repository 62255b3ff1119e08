#pragma once

#include "Engine/datetime.h"
#include "players/history_loader.h"
#include "players/lineup.h"
#include "players/lineup_view.h"
#include "players/list_comparison.h"
#include "players/players_document.h"
#include "players/team.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Whoever shows the squad: told what changed, never asked anything. A window overrides what it
// mirrors.
class SquadView
{
public:
    virtual ~SquadView() = default;
    // Another team or another download of it is shown.
    virtual void teamShown() {}
    // The what-if stamina or form changed.
    virtual void levelsChanged() {}
    // The stored downloads are being read: `done` of `total` (0 of 0: not counted yet).
    virtual void historyReading(std::size_t /*done*/, std::size_t /*total*/) {}
    // What "Compared with" offers or compares changed.
    virtual void comparisonChanged() {}
    // The lineup must be solved again (formation, pins, left out, team or levels changed).
    virtual void lineupChanged() {}
    // Another player was chosen in the list, or the chosen one's record changed.
    virtual void playerChosen() {}
};

// The Lineup page's answer: the eleven, the bench, the line below and what the page says.
struct SolvedLineup
{
    Lineup lineup;
    LineupRequest request;
    std::vector<LineupSlot> bench;                         // substitutes, best first
    std::vector<std::pair<std::int32_t, kstring>> leftOut; // by id, with the name to show
    std::string total;   // "Best formation 4-4-2. Total ..."; empty without a team
    std::string message; // pins that could not hold; empty for none
};

// The squad as one toolkit-free model: the teams downloads made (the session's team map points
// into them), the team shown, its stored history, the what-if stamina and form, the download it
// is compared with, and the lineup's choices with its solve. Windows mirror it through
// `SquadView`.
class SquadOwner
{
public:
    SquadOwner() = default;
    SquadOwner(const SquadOwner &) = delete;
    SquadOwner &operator=(const SquadOwner &) = delete;

    void addView(SquadView &view);
    void removeView(SquadView &view);

    // The team of this id, made at the first asking; it lives as long as the owner.
    Team &team(std::int32_t id);
    // A downloaded or stored players document: its team gets the squad and a name record at
    // the document's moment, the history gets the download, and that team is shown.
    Team &takeIn(PlayersDocument document);
    // Shows a team (not necessarily one of these; null: none). Pins and left-out players of
    // another team are forgotten.
    void show(Team *team);
    Team *shown() const { return shownTeam; }
    // The moment of the download shown; 0 without a team or a record.
    TDateTime shownMoment() const;
    // The shown team's player of this id; null when he is not in the squad.
    Player *player(std::int32_t id) const;

    // The player whose details are shown (none: nobody); his record is the shown squad's.
    void choosePlayer(std::optional<std::int32_t> id);
    Player *chosenPlayer() const { return chosen_ ? player(*chosen_) : nullptr; }

    // The what-if levels (-1: each player's own).
    void setLevels(std::int8_t staminaOverride, std::int8_t formOverride);
    std::int8_t staminaOverride() const { return stamina; }
    std::int8_t formOverride() const { return form; }

    // Reads every stored players document of `folder` anew in the background; `pollHistory`
    // takes it in once read. Downloads taken in meanwhile are kept and joined to it.
    void readHistory(const std::filesystem::path &folder);
    // True while the reading goes on (views hear how far it is).
    bool pollHistory();
    // Takes a history read elsewhere, as a finished reading does.
    void setHistory(StoredHistory read);
    bool readingHistory() const { return load != nullptr; }
    // The shown team's history; null while the folder is read, or without any.
    const SquadHistory *history() const;
    // Stored players files that could not be read at the last reading.
    std::size_t unreadableDocuments() const { return stored.unreadable.size(); }

    // "Compared with": the choices and the chosen index ("none" is 0). "none" once picked
    // stays; a download picked stays while the same download is shown and it is still stored;
    // otherwise the download before the one shown is chosen.
    const ComparisonChoices &comparisonChoices() const { return choices; }
    int chosenComparison() const { return chosen; }
    void pickComparison(int index);
    const ListComparison &comparison() const { return compared; }

    // The formation of the Lineup page: 0 for the best, else namedFormations()[index - 1].
    void setFormation(int index);
    int formationIndex() const { return formation; }
    const LineupChoices &lineupChoices() const { return lineupChoices_; }
    // Pins a player to a place of the lineup shown; raises ERangeError for a place it lacks.
    void pinAt(std::int32_t id, int place);
    void pinToPosition(std::int32_t id, Position position);
    void unpin(std::int32_t id);
    void leaveOut(std::int32_t id);
    void takeBack(std::int32_t id);
    void clearLineupChoices();
    // Solved when first asked after a change. Pins that no formation can hold are dropped,
    // and the message says so.
    const SolvedLineup &lineup();
    // Who can be put in a place of a position, the best first.
    std::vector<LineupSlot> candidatesAt(Position position) const;

private:
    void offerComparisons();
    void compare();
    void solve();
    void lineupStale();
    kstring playerName(std::int32_t id) const;
    template <typename Call> void tell(Call call);

    std::vector<SquadView *> views;
    std::map<std::int32_t, std::unique_ptr<Team>> owned;
    Team *shownTeam = nullptr;
    std::optional<std::int32_t> chosen_;
    std::int8_t stamina = -1;
    std::int8_t form = -1;

    std::unique_ptr<BackgroundHistoryLoad> load;
    StoredHistory stored;
    // Downloads taken in while the folder is read, joined to what it gives.
    SquadHistoryBuilder takenWhileReading;

    ComparisonChoices choices{{"none"}, {}, 0};
    int chosen = 0;
    // What the user picked: 0 for "none"; unset until he picks. And the download shown then.
    std::optional<TDateTime> pickedMoment;
    TDateTime pickedWhileShowing = 0;
    ListComparison compared;

    int formation = 0;
    LineupChoices lineupChoices_;
    std::optional<SolvedLineup> solved;
};

#pragma once

#include "Engine/datetime.h"
#include "players/player_list_view.h"
#include "players/squad_history.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the player list shows of the squad shown against an earlier stored download: the
// "Compared with" choices, a mark and a tooltip per changed value, who joined and who left.

// A download as the choices name it: "2026-12-04 18:00".
std::string downloadText(TDateTime moment);

// "none" first, then every download of the history before the one shown, newest first.
struct ComparisonChoices
{
    std::vector<std::string> labels;
    std::vector<TDateTime> moments; // of labels[1], labels[2], ...
    // The download before the one shown, or "none" when there is no earlier one.
    int preferred = 0;
};

ComparisonChoices comparisonChoices(const SquadHistory &history, TDateTime shown);

// The value a column of the list shows; none for a column the history does not follow.
std::optional<HistoryField> historyFieldOfColumn(std::string_view column);

// A changed value's mark: the way the number went, coloured by what it means for the team.
struct ChangeMark
{
    bool up = true;
    ListColour colour;

    bool operator==(const ChangeMark &) const = default;
};

inline constexpr ListColour changeBetter{0, 150, 0};
inline constexpr ListColour changeWorse{220, 0, 0};
inline constexpr ListColour changeNeutral{110, 110, 110};
// The bar beside the name of a player who joined since the download compared with.
inline constexpr ListColour joinedMark{0, 150, 0};

ChangeMark changeMark(const ValueChange &change);

// What a cell of the list gets painted over it: a changed value's triangle, or the bar beside
// the name of one who joined.
struct CellMark
{
    enum class Shape { up, down, edge } shape;
    ListColour colour;
};

// The legend's lines for the marks, with samples drawn in the mark's colour.
std::vector<LegendEntry> comparisonLegend();

// The comparison the list looks up cell by cell; a default one compares with nothing.
class ListComparison
{
public:
    ListComparison() = default;
    explicit ListComparison(SquadComparison comparison);

    bool active() const { return active_; }
    TDateTime earlier() const { return comparison_.earlier; }
    const SquadComparison &comparison() const { return comparison_; }

    // Null where the value did not change or nothing is compared.
    const ValueChange *change(std::int32_t id, HistoryField field) const;
    bool joined(std::int32_t id) const;
    // What "changes only" keeps: he joined, or his form, a skill or his injury changed. True
    // for everyone while nothing is compared.
    bool shownWhenChangesOnly(std::int32_t id) const;
    // A cell's mark; none where nothing changed or nothing is compared.
    std::optional<CellMark> cellMark(std::int32_t id, std::string_view column) const;
    // A cell's tooltip: "was 6 (passable) on 2026-12-04" on a changed value, "Joined the squad
    // after the download of 2026-12-04 18:00" on the name of one who joined; empty otherwise.
    std::string cellHint(std::int32_t id, std::string_view column) const;
    // "Left since 2026-12-04 18:00: P. Smith, J. Doe"; none when nobody left.
    std::optional<std::string> leftLine() const;
    // "5 of 24 changed, 17 only in skill index, age or wage; 1 joined, 1 left": of the players
    // in both downloads, those whose form, a skill or the injury changed, and those with no
    // other change than these three.
    std::string summaryLine() const;

private:
    // Null for one not in the later squad, and for everyone while nothing is compared.
    const PlayerChanges *playerOf(std::int32_t id) const;

    SquadComparison comparison_;
    bool active_ = false;
};

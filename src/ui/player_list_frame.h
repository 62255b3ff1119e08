#pragma once

#include "players/keeper.h"
#include "players/list_comparison.h"
#include "players/player_list_view.h"
#include "players/squad_owner.h"
#include "players/team.h"
#include "ui/frame_base.h"
#include "ui/remembered_value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;
class TfrmPlayerChart;
class ZIVGridColumn;
class ZIVGridCore;
class ZIVGridRow;

// Every column a row of the player list writes, looked up once per refill; a missing one
// raises the grid's error.
struct PlayerListColumns
{
    explicit PlayerListColumns(const ZIVGridCore &grid);

    ZIVGridColumn &id, &marked, &name, &age, &value, &wage, &bid, &bidder, &deadline, &injury,
        &stars, &gentleness, &aggressivity, &honesty, &experience, &leadership, &speciality,
        &keeper;
    // Form, stamina and the seven other skills, in the order a row writes them.
    std::array<ZIVGridColumn *, 9> levels{};
    // One per pair of `ratedPositions()`, in that order.
    std::array<ZIVGridColumn *, 18> ratings{};
};

// Writes one player's row with every look: his record, and the ratings and keeper estimate
// worked out for him.
void writePlayerRow(ZIVGridRow &row, const PlayerListColumns &columns, const Player &player,
                    const PlayerListRatings &ratings);

// The players of one team with their skills, traits, the keeper estimate and a rating for
// every position and behaviour; the track bars rate everyone at another stamina or form, the
// view narrows the columns to one position.
class TframeListPlayers : public TframeList, public RemembersValues, private SquadView
{
    Q_OBJECT

public:
    // Mirrors `squad`, which must outlive the frame; the keeper table is read at every refresh
    // and must outlive it too.
    TframeListPlayers(SquadOwner &squad, const Keeper &keeper, QWidget *parent = nullptr);
    // A list on its own, with a squad of its own.
    explicit TframeListPlayers(const Keeper &keeper, QWidget *parent = nullptr);
    ~TframeListPlayers() override;

    // Shows the team (not owned) and lists its players.
    void setTeam(Team *shown) { squad.show(shown); }
    Team *team() const { return squad.shown(); }
    // Rebuilds every row from the team's players.
    void refresh();
    // The player of the focused row; null without a focused row or when his id is not in
    // the team.
    Player *focusedPlayer() const;

    // Either track bar moved: its hint, then the list at the new level.
    void trkStaminaChange(QSlider *sender);
    // Shows the columns that matter for the chosen position, then fits the widths.
    void cbViewChange();
    // The view a restart brings back: its columns, with the widths the restored layout gave
    // them, not fitted again.
    void restoreView(int index);

    // Pops up what the colours of the list mean, below the "?" button.
    void btnLegendClick();
    // "Compared with" changed: the marks, the lines below and, under "changes only", the rows.
    void cbComparedChange();
    void chkChangesOnlyClick();
    // Opens the focused player's development chart; nothing without a player or a history
    // (the button is disabled then and says why).
    void btnDevelopmentClick();
    const ListComparison &comparison() const { return squad.comparison(); }

    // Takes every filter off the list.
    void btnClearFiltersClick();
    // Says how many players the filters let through, or hides the line when none is on.
    void showFilterState();

    // Column widths fitted to a squad stay within this, so one long name cannot push the
    // ratings out of view.
    static constexpr int maxFittedWidth = 200;

    QWidget *panSettings;
    QLabel *Label1, *Label2, *Label3;
    QSlider *trkStamina, *trkForm;
    QComboBox *cbView;
    QToolButton *btnLegend;
    QFrame *panLegend;
    QWidget *panFilterState;
    QLabel *lblShownPlayers;
    QPushButton *btnClearFilters;
    QWidget *panCompare;
    QLabel *lblCompared;
    QComboBox *cbCompared;
    QCheckBox *chkChangesOnly;
    QLabel *lblCompareSummary;
    QLabel *lblLeftPlayers;
    QPushButton *btnDevelopment;
    // Made at the first opening.
    TfrmPlayerChart *frmPlayerChart = nullptr;
    // Where the last "Export to CSV…" wrote; empty before the first.
    QString exportFolder;

    // The view, the track bars and the export folder, kept between runs.
    std::vector<RememberedValue> rememberedValues() override;

private:
    // With `external` null, the list makes a squad of its own.
    TframeListPlayers(SquadOwner *external, const Keeper &keeper, QWidget *parent);
    void teamShown() override;
    void levelsChanged() override;
    void historyReading(std::size_t done, std::size_t total) override;
    void comparisonChanged() override;

    void buildSettings();
    void buildLegend();
    void buildFilterState();
    void buildComparison();
    void offerComparisons();
    void showComparisonLines();
    void enableDevelopment();
    void colourColumns();
    void fitWidthsToSquad();
    void freezeUpToName();
    void showViewColumns();

    std::unique_ptr<SquadOwner> ownSquad; // for a list on its own
    SquadOwner &squad;
    const Keeper &keeperTable;
    // The team whose names the widths were fitted to; a refresh fits them to another's.
    std::optional<std::int32_t> widthsFittedFor;
    bool offering = false;        // filling cbCompared, whose changes are not the user's
    bool picking = false;         // the user's pick in cbCompared is being taken in
    bool showingProgress = false; // cbCompared says how far the reading is
};

/*
 * Fills the players grid from a squad's shown team and keeps the strips around it in step. Stamina
 * and form sliders and a view picker sit above the grid, then a comparison strip and a
 * filter-state line, with a line below naming the players who left. The frame is a view of a
 * `SquadOwner`, either the one passed in or one it owns. The squad's calls (`historyReading`,
 * `comparisonChanged`, `teamShown`, `levelsChanged`) drive `refresh`, which writes every row
 * through `writePlayerRow` into columns looked up by name. The flags `offering` and `picking` keep
 * the comparison box's own signal from feeding back into the squad. `showingProgress` marks a
 * reading under way.
 */
#include "ui/player_list_frame.h"

#include "Engine/history.h"
#include "grid/core/grid_refill.h"
#include "grid/core/marks.h"
#include "grid/widget/collation.h"
#include "grid/widget/ziv_grid.h"
#include "players/keeper.h"
#include "players/player.h"
#include "players/player_list_view.h"
#include "players/weights.h"
#include "qt_text/qt_text.h"
#include "ui/error_display.h"
#include "ui/player_chart_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// The levels shown with the level colouring, in the order they are written.
struct LevelField
{
    // `column` is the grid column's name. `read` gives the player's level widened to `int32`.
    const char *column;
    std::int32_t (*read)(const Player &);
};

// `PlayerListColumns::levels` and `writeLevels` both go by this order. The static assertion there
// checks only the count.
const LevelField levelFields[] = {
    {"form", [](const Player &p) { return p.form; }},
    {"stamina", [](const Player &p) { return std::int32_t(p.stamina); }},
    {"defending", [](const Player &p) { return std::int32_t(p.defending); }},
    {"passing", [](const Player &p) { return std::int32_t(p.passing); }},
    {"winger", [](const Player &p) { return std::int32_t(p.winger); }},
    {"playmaking", [](const Player &p) { return std::int32_t(p.playmaking); }},
    {"scoring", [](const Player &p) { return std::int32_t(p.scoring); }},
    {"setpieces", [](const Player &p) { return std::int32_t(p.setpieces); }},
    {"goaltending", [](const Player &p) { return std::int32_t(p.goaltending); }},
};
constexpr std::size_t levelCount = std::size(levelFields);

// Gives the cell, row or column a brush of its own, so this colour shows instead of the one it
// would otherwise take.
template <typename Styled> void ownBackground(Styled &styled, ListColour colour)
{
    styled.setBrushSource(srcOwn);
    styled.brush().color = gridColour(colour);
}

// The background follows the column unless the look says otherwise.
void applyLook(ZIVGridCell &cell, CellLook look)
{
    // The column source is set first. A cell without a yellow look then shows its column's colour,
    // even if it had its own brush before.
    cell.setBrushSource(srcColumn);
    if (look.yellowBackground)
        ownBackground(cell, listYellow);
    if (look.greenBold) {
        TFont &font = ownFont(cell);
        font.color = gridColour(listGreen);
        font.style |= fsBold;
    }
}

void applyLook(ZIVGridRow &row, RowLook look)
{
    if (look.blueText)
        ownFont(row).color = gridColour(listBlue);
    if (look.redItalic) {
        TFont &font = ownFont(row);
        font.style |= fsItalic;
        font.color = gridColour(listRed);
    }
}

void writePersonal(ZIVGridRow &row, const PlayerListColumns &c, const Player &p)
{
    applyLook(row, rowLook(p));
    if (p.marked)
        row.cell(c.marked).setString("x");
    row.cell(c.name).setString(p.name);
    row.cell(c.age).setInt(p.age);
    row.cell(c.value).setInt(p.value);
    row.cell(c.wage).setInt(p.wage);
    row.cell(c.bid).setInt(p.bid);
    row.cell(c.bidder).setString(p.bidder);
    // No deadline is no date: a blank cell, not the calendar's zero day at midnight.
    if (p.deadline != 0.0)
        row.cell(c.deadline).setDate(p.deadline);
    // A negative injury or stars of -1 mean nothing to show, and the cell is left unwritten.
    if (p.injury >= 0)
        row.cell(c.injury).setInt(p.injury);
    if (p.stars > -1)
        row.cell(c.stars).setDouble(p.stars);
}

void writeTraits(ZIVGridRow &row, const PlayerListColumns &c, const Player &p)
{
    // Only the traits that `traitLooks` gives a colour get their own background. The others keep
    // the column's.
    const TraitLooks looks = traitLooks(p);
    ZIVGridCell &gentleness = row.cell(c.gentleness);
    gentleness.setInt(p.gentleness);
    if (looks.gentleness)
        ownBackground(gentleness, *looks.gentleness);
    row.cell(c.aggressivity).setInt(p.aggressivity);
    row.cell(c.honesty).setInt(p.honesty);
    row.cell(c.experience).setInt(p.experience);
    ZIVGridCell &leadership = row.cell(c.leadership);
    leadership.setInt(p.leadership);
    if (looks.leadership)
        ownBackground(leadership, *looks.leadership);
    row.cell(c.speciality).setString(specialityWord(p.speciality));
}

void writeLevels(ZIVGridRow &row, const PlayerListColumns &c, const Player &p)
{
    for (std::size_t i = 0; i < levelCount; ++i) {
        // `c.levels[i]` is the column named by `levelFields[i]`, so each level lands in its own
        // column.
        const std::int32_t level = levelFields[i].read(p);
        ZIVGridCell &cell = row.cell(*c.levels[i]);
        cell.setInt(level);
        applyLook(cell, levelLook(level));
    }
}

void writeRatings(ZIVGridRow &row, const PlayerListColumns &c, const PlayerListRatings &ratings)
{
    // `positions` and `c.ratings` are both indexed in `ratedPositions()` order.
    for (std::size_t i = 0; i < ratings.positions.size(); ++i) {
        const double rating = ratings.positions[i];
        ZIVGridCell &cell = row.cell(*c.ratings[i]);
        cell.setDouble(rating);
        applyLook(cell, levelLook(rating));
    }
}

void writeKeeperEstimate(ZIVGridRow &row, const PlayerListColumns &c,
                         const std::optional<double> &estimate)
{
    // Without an estimate, the GK cell stays blank.
    if (!estimate)
        return;
    ZIVGridCell &cell = row.cell(c.keeper);
    cell.setDouble(*estimate);
    applyLook(cell, keeperEstimateLook(*estimate));
}

QString cssColour(ListColour colour)
{
    // For example, a red of 255, a green of 200 and a blue of 0 give "rgb(255, 200, 0)".
    return QString("rgb(%1, %2, %3)").arg(colour.red).arg(colour.green).arg(colour.blue);
}

// A legend sample: its text drawn in the look it stands for.
QLabel *legendSample(const LegendEntry &entry, QWidget *parent)
{
    auto *sample = new QLabel(QString::fromStdString(entry.sample), parent);
    sample->setTextFormat(Qt::PlainText);
    sample->setAlignment(Qt::AlignCenter);
    // Without a background of its own, the sample stands on white. A bold, non-italic entry adds
    // only "font-weight: bold; " before the closing brace.
    sample->setStyleSheet(QString("QLabel { color: %1; background: %2; padding: 0 6px; %3%4}")
                              .arg(cssColour(entry.text),
                                   entry.background ? cssColour(*entry.background) : "white",
                                   entry.bold ? "font-weight: bold; " : "",
                                   entry.italic ? "font-style: italic; " : ""));
    return sample;
}

// The C locale (a system without a language set) collates by code points, which puts "Ólafur"
// after "Tomas"; English then stands in, whose order keeps accents beside their base letter.
QLocale namesLocale()
{
    const QLocale system;
    return system.language() == QLocale::C ? QLocale(QLocale::English) : system;
}

ZIVGridColumn &columnOf(const ZIVGridCore &grid, const char *name)
{
    return *grid.getColumn(name, true);
}

} // namespace

// The columns are looked up by name once per refresh, so the row writers reach cells by column
// instead of by name.
PlayerListColumns::PlayerListColumns(const ZIVGridCore &grid)
    : id(columnOf(grid, "id")), marked(columnOf(grid, "marked")), name(columnOf(grid, "name")),
      age(columnOf(grid, "age")), value(columnOf(grid, "value")), wage(columnOf(grid, "wage")),
      bid(columnOf(grid, "bid")), bidder(columnOf(grid, "bidder")),
      deadline(columnOf(grid, "deadline")), injury(columnOf(grid, "injury")),
      stars(columnOf(grid, "stars")), gentleness(columnOf(grid, "gentleness")),
      aggressivity(columnOf(grid, "aggressivity")), honesty(columnOf(grid, "honesty")),
      experience(columnOf(grid, "experience")), leadership(columnOf(grid, "leadership")),
      speciality(columnOf(grid, "speciality")), keeper(columnOf(grid, "GK"))
{
    // The two arrays must be the same length, or a level would be left without a column or read
    // out of range.
    static_assert(std::tuple_size_v<decltype(levels)> == levelCount);
    for (std::size_t i = 0; i < levelCount; ++i)
        levels[i] = &columnOf(grid, levelFields[i].column);
    for (std::size_t i = 0; i < ratings.size(); ++i)
        ratings[i] = &columnOf(grid, ratedPositions()[i].column);
}

void writePlayerRow(ZIVGridRow &row, const PlayerListColumns &columns, const Player &player,
                    const PlayerListRatings &ratings)
{
    // The id is written into every row. Marks, hints, `focusedPlayer` and the chosen player all
    // find the player again through it.
    row.cell(columns.id).setLong(player.id);
    writePersonal(row, columns, player);
    writeTraits(row, columns, player);
    writeLevels(row, columns, player);
    writeRatings(row, columns, ratings);
    writeKeeperEstimate(row, columns, ratings.keeper);
}

TframeListPlayers::TframeListPlayers(SquadOwner &squad, const Keeper &keeper, QWidget *parent)
    : TframeListPlayers(&squad, keeper, parent)
{}

TframeListPlayers::TframeListPlayers(const Keeper &keeper, QWidget *parent)
    : TframeListPlayers(nullptr, keeper, parent)
{}

TframeListPlayers::~TframeListPlayers()
{
    squad.removeView(*this);
}

// Without an external squad, the frame makes and owns one, and `squad` refers to whichever is in
// use.
TframeListPlayers::TframeListPlayers(SquadOwner *external, const Keeper &keeper, QWidget *parent)
    : TframeList(parent), ownSquad(external ? nullptr : std::make_unique<SquadOwner>()),
      squad(external ? *external : *ownSquad), keeperTable(keeper)
{
    // The headers come first, since the columns looked up by name below are made from them.
    lstList->SetHeaders(playerListHeaders());
    lstList->SetHeadersString("frameListPlayers");
    lstList->setDefaultColWidth(66);
    buildSettings();
    buildLegend();
    buildFilterState();
    buildComparison();
    colourColumns();
    for (const char *name : viewNames())
        cbView->addItem(name);
    // Set before `cbViewChange` is connected, so building the frame does not refit the columns.
    cbView->setCurrentIndex(0);
    connectGuarded(cbView, &QComboBox::currentIndexChanged, this, &TframeListPlayers::cbViewChange);
    for (const auto &[name, column] : lstList->columns())
        column->setHint(columnExplanation(name));
    // Names are sorted by `namesLocale`'s collation, so accented names sit next to their base
    // letter.
    sortByCollation(*lstList, {"name"}, namesLocale());
    connectGuarded(lstList, &ZIVGrid::filtersChanged, this, &TframeListPlayers::showFilterState);
    // The menu signals before its item has run; the columns it hid or showed are known after.
    connect(lstList->headerMenu(), &QMenu::triggered, this, [this] {
        // The zero-length timer lets the menu's item run before the frozen columns are counted
        // again.
        QTimer::singleShot(0, this, [this] { guarded([this] { freezeUpToName(); }); });
    });
    freezeUpToName();
    // Offered in the folder of the last export, else the user's documents folder.
    lstList->setCsvFileSuggestion([this] {
        // The file name joins the team's name at `startMoment()` with today's ISO date. With no
        // team shown, the team part is empty.
        const QString folder =
            exportFolder.isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                : exportFolder;
        const std::string team =
            squad.shown() ? std::string(squad.shown()->nameAt(startMoment())) : "";
        return QDir(folder).filePath(QString::fromStdString(
            exportFileName(team, QDate::currentDate().toString(Qt::ISODate).toStdString())));
    });
    connect(lstList, &ZIVGrid::csvDone, this, [this](const QString &, const QString &path) {
        // A cancelled export reports an empty path, which leaves the remembered folder as it was.
        if (!path.isEmpty())
            exportFolder = QFileInfo(path).absolutePath();
    });
    // What the squad holds already.
    squad.addView(*this);
    // A history read already under way shows its progress. Otherwise the comparison offer and
    // lines are filled at once. The shown team comes last, so the grid fills once the strips are
    // ready.
    if (squad.readingHistory())
        historyReading(0, 0);
    else
        comparisonChanged();
    if (squad.shown())
        teamShown();
}

void TframeListPlayers::buildSettings()
{
    panSettings = new QWidget(this);
    panSettings->setObjectName("panSettings");
    panSettings->setFixedHeight(19);
    auto *row = new QHBoxLayout(panSettings);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    const auto label = [&](const char *name, const char *caption) {
        auto *made = new QLabel(caption, panSettings);
        made->setObjectName(name);
        row->addWidget(made);
        return made;
    };
    const auto bar = [&](const char *name) {
        auto *made = new QSlider(Qt::Horizontal, panSettings);
        made->setObjectName(name);
        made->setRange(0, 8);
        made->setValue(0);
        made->setPageStep(1);
        made->setSingleStep(1);
        made->setTickInterval(1);
        made->setTickPosition(QSlider::TicksBelow);
        made->setFixedWidth(110);
        row->addWidget(made);
        // Both sliders share one handler, which reads both values whichever one moved.
        connectGuarded(made, &QSlider::valueChanged, this,
                       [this, made] { trkStaminaChange(made); });
        return made;
    };
    Label1 = label("Label1", "Stamina");
    trkStamina = bar("trkStamina");
    Label2 = label("Label2", "Form");
    trkForm = bar("trkForm");
    Label3 = label("Label3", "View");
    cbView = new QComboBox(panSettings);
    cbView->setObjectName("cbView");
    cbView->setEditable(false);
    row->addWidget(cbView);
    for (QSlider *level : {trkStamina, trkForm})
        connect(level, &QSlider::valueChanged, this, [this] { rememberedChanged(); });
    connect(cbView, &QComboBox::currentIndexChanged, this, [this] { rememberedChanged(); });
    btnLegend = new QToolButton(panSettings);
    btnLegend->setObjectName("btnLegend");
    btnLegend->setText("?");
    btnLegend->setToolTip("What the colours mean");
    btnLegend->setFixedHeight(17);
    row->addWidget(btnLegend);
    connectGuarded(btnLegend, &QToolButton::clicked, this, &TframeListPlayers::btnLegendClick);
    row->addStretch(1);
    // Index 0 puts the strip above everything `TframeList` built.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, panSettings);
}

void TframeListPlayers::buildLegend()
{
    // As a popup, the legend closes by itself on a click outside it.
    panLegend = new QFrame(this, Qt::Popup);
    panLegend->setObjectName("panLegend");
    panLegend->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panLegend);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    auto *title = new QLabel("What the colours mean", panLegend);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    // The row counter runs on through both groups of entries and the heading between them.
    int line = 1;
    const auto addEntries = [&](const std::vector<LegendEntry> &entries) {
        for (const LegendEntry &entry : entries) {
            grid->addWidget(legendSample(entry, panLegend), line, 0);
            auto *meaning = new QLabel(QString::fromStdString(entry.meaning), panLegend);
            meaning->setTextFormat(Qt::PlainText);
            grid->addWidget(meaning, line++, 1);
        }
    };
    addEntries(colourLegend());
    auto *marks = new QLabel(
        "Compared with an earlier download (hover over a mark for what it was)", panLegend);
    marks->setFont(bold);
    grid->addWidget(marks, line++, 0, 1, 2);
    addEntries(comparisonLegend());
}

namespace {

// A named strip of controls in a row, as the lines above the list are.
QHBoxLayout *stripLayout(QWidget &strip, const char *name)
{
    strip.setObjectName(name);
    auto *row = new QHBoxLayout(&strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(6);
    return row;
}

} // namespace

void TframeListPlayers::buildFilterState()
{
    panFilterState = new QWidget(this);
    auto *row = stripLayout(*panFilterState, "panFilterState");
    lblShownPlayers = new QLabel(panFilterState);
    lblShownPlayers->setObjectName("lblShownPlayers");
    lblShownPlayers->setTextFormat(Qt::PlainText);
    row->addWidget(lblShownPlayers);
    btnClearFilters = new QPushButton("Clear filters", panFilterState);
    btnClearFilters->setObjectName("btnClearFilters");
    row->addWidget(btnClearFilters);
    row->addStretch(1);
    connectGuarded(btnClearFilters, &QPushButton::clicked, this,
                   &TframeListPlayers::btnClearFiltersClick);
    panFilterState->setVisible(false);
    // The comparison strip is inserted at index 1 after this one, so the final order is: settings,
    // comparison, filter state, grid.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, panFilterState);
}

void TframeListPlayers::buildComparison()
{
    panCompare = new QWidget(this);
    auto *row = stripLayout(*panCompare, "panCompare");
    lblCompared = new QLabel("Compared &with", panCompare);
    lblCompared->setObjectName("lblCompared");
    row->addWidget(lblCompared);
    cbCompared = new QComboBox(panCompare);
    cbCompared->setObjectName("cbCompared");
    cbCompared->setToolTip("An earlier stored download to show the changes since; "
                           "\"none\" shows the list alone");
    cbCompared->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblCompared->setBuddy(cbCompared);
    row->addWidget(cbCompared);
    chkChangesOnly = new QCheckBox("C&hanges only", panCompare);
    chkChangesOnly->setObjectName("chkChangesOnly");
    chkChangesOnly->setToolTip(
        "Only the players who joined or whose form, a skill or the injury changed");
    row->addWidget(chkChangesOnly);
    btnDevelopment = new QPushButton("&Development…", panCompare);
    btnDevelopment->setObjectName("btnDevelopment");
    row->addWidget(btnDevelopment);
    lblCompareSummary = new QLabel(panCompare);
    lblCompareSummary->setObjectName("lblCompareSummary");
    lblCompareSummary->setTextFormat(Qt::PlainText);
    // A long line is cut at the frame's edge, whole in its tooltip, and never widens the window.
    lblCompareSummary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(lblCompareSummary, 1);
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, panCompare);

    lblLeftPlayers = new QLabel(this);
    lblLeftPlayers->setObjectName("lblLeftPlayers");
    lblLeftPlayers->setTextFormat(Qt::PlainText);
    lblLeftPlayers->setWordWrap(true);
    lblLeftPlayers->setContentsMargins(4, 2, 4, 2);
    lblLeftPlayers->setVisible(false);
    // Appended after the grid, so the leavers' line sits below the list.
    layout()->addWidget(lblLeftPlayers);

    connectGuarded(cbCompared, &QComboBox::currentIndexChanged, this, [this] {
        // While the frame itself fills the box, its index changes are not the user's picks.
        if (offering)
            return;
        // The box already shows the pick: only the comparison's lines and marks follow.
        const QScopedValueRollback picked(picking, true);
        squad.pickComparison(cbCompared->currentIndex());
    });
    connectGuarded(chkChangesOnly, &QCheckBox::toggled, this,
                   &TframeListPlayers::chkChangesOnlyClick);
    connectGuarded(btnDevelopment, &QPushButton::clicked, this,
                   &TframeListPlayers::btnDevelopmentClick);
    connectGuarded(lstList, &ZIVGrid::OnDblClick, this, &TframeListPlayers::btnDevelopmentClick);
    connectGuarded(lstList, &ZIVGrid::OnClick, this, [this] {
        enableDevelopment();
        // A click makes the focused row's player the squad's chosen one, which the abilities panel
        // follows.
        if (const Player *player = focusedPlayer())
            squad.choosePlayer(player->id);
    });
    lstList->OnDecorateCell = [this](TCanvas &canvas, ZIVGridCell &cell, const TRect &rect) {
        // Marks are drawn only while a comparison is active. Each cell is looked up by its row's
        // id and its column's name, and drawn as an edge or an up or down mark.
        if (!squad.comparison().active())
            return;
        const std::optional<CellMark> mark =
            squad.comparison().cellMark(cell.row().getLong("id"), cell.column().name());
        if (!mark)
            return;
        if (mark->shape == CellMark::Shape::edge)
            drawEdgeMark(canvas, rect, gridColour(mark->colour));
        else
            drawChangeMark(canvas, rect, mark->shape == CellMark::Shape::up,
                           gridColour(mark->colour));
    };
    lstList->OnCellHint = [this](ZIVGridCell &cell) {
        return squad.comparison().cellHint(cell.row().getLong("id"), cell.column().name());
    };
}

void TframeListPlayers::historyReading(std::size_t done, std::size_t total)
{
    // A total of 0 means the count is not known yet.
    const QString progress = total == 0 ? QString("reading stored downloads…")
                                        : QString("reading %1 of %2…").arg(done).arg(total);
    // Polled while the folder is read: only the first call of a reading puts the page aside.
    if (showingProgress) {
        cbCompared->setItemText(0, progress);
        return;
    }
    // On the first call, the box is emptied under `offering`, so its index changes are ignored.
    // The controls are disabled until `comparisonChanged` ends the reading.
    showingProgress = true;
    offering = true;
    cbCompared->clear();
    cbCompared->addItem(progress);
    offering = false;
    cbCompared->setEnabled(false);
    chkChangesOnly->setEnabled(false);
    enableDevelopment();
    lblCompareSummary->clear();
    lblLeftPlayers->setVisible(false);
    // The comparison was put aside: the rows "changes only" left out come back.
    if (chkChangesOnly->isChecked())
        refresh();
    else
        lstList->viewport()->update();
}

void TframeListPlayers::comparisonChanged()
{
    // The reading is over, so the next `historyReading` call puts the page aside again.
    showingProgress = false;
    if (!picking)
        offerComparisons();
    // Runs for a pick too, so the summary lines and the marks follow the chosen download.
    cbComparedChange();
}

void TframeListPlayers::teamShown()
{
    refresh();
    // The panel shows the focused row's record of this download, or nobody when he left.
    const ZIVGridRow *row = lstList->GetFocusedRow();
    // With no focused row, `nullopt` is passed, so the panel shows nobody.
    squad.choosePlayer(row ? std::optional<std::int32_t>(std::int32_t(row->getLong("id")))
                           : std::nullopt);
}

void TframeListPlayers::levelsChanged()
{
    refresh();
}

void TframeListPlayers::offerComparisons()
{
    const ComparisonChoices &choices = squad.comparisonChoices();
    QStringList labels;
    for (const std::string &label : choices.labels)
        labels << QString::fromStdString(label);
    QStringList offered;
    for (int i = 0; i < cbCompared->count(); ++i)
        offered << cbCompared->itemText(i);
    offering = true;
    // A pick keeps the items: the box is not refilled inside its own signal.
    if (labels != offered) {
        cbCompared->clear();
        cbCompared->addItems(labels);
    }
    // Set under `offering`, so restoring the squad's choice is not taken as a new pick.
    cbCompared->setCurrentIndex(squad.chosenComparison());
    offering = false;
    // Enabled only when at least one earlier download can be picked.
    cbCompared->setEnabled(!choices.moments.empty());
    enableDevelopment();
}

// Enabled while a row is chosen and the history can draw it; the tooltip says what is missing.
void TframeListPlayers::enableDevelopment()
{
    const bool ready = squad.history() != nullptr;
    const bool chosen = focusedPlayer() != nullptr;
    btnDevelopment->setEnabled(ready && chosen);
    btnDevelopment->setToolTip(
        !ready    ? "Available once the stored downloads are read"
        : !chosen ? "Choose a player in the list first"
                  : "The chosen player's skills, form and skill index over every stored "
                    "download (also a double click on his row)");
}

void TframeListPlayers::btnDevelopmentClick()
{
    // Also reached by a double click on the grid, which comes even while the button is disabled,
    // so both conditions are checked again.
    const Player *player = focusedPlayer();
    if (!player || !squad.history())
        return;
    // Made once and kept, as a child of this frame. Each opening redraws it for the player in
    // focus.
    if (!frmPlayerChart)
        frmPlayerChart = new TfrmPlayerChart(squad, this);
    frmPlayerChart->showPlayer(player->id, toQString(player->name));
    frmPlayerChart->exec();
    // Back where it was: the same row, focused.
    lstList->setFocus();
}

void TframeListPlayers::cbComparedChange()
{
    showComparisonLines();
    if (chkChangesOnly->isChecked())
        refresh();
    else
        lstList->viewport()->update();
}

void TframeListPlayers::chkChangesOnlyClick()
{
    refresh();
}

void TframeListPlayers::showComparisonLines()
{
    const ListComparison &compared = squad.comparison();
    // "Changes only" is usable only while a comparison is active. Its ticked state is kept, but
    // `refresh` ignores it then.
    chkChangesOnly->setEnabled(compared.active());
    if (!squad.shown())
        lblCompareSummary->clear();
    else if (squad.comparisonChoices().moments.empty()) // also without a history
        lblCompareSummary->setText("No earlier download of this team is stored.");
    else
        lblCompareSummary->setText(QString::fromStdString(compared.summaryLine()));
    // The whole line where the window is too narrow for it.
    lblCompareSummary->setToolTip(lblCompareSummary->text());
    lblCompareSummary->setToolTip(compared.active() ? "Of the players in both downloads, those "
                                                      "with a changed value; who joined since, "
                                                      "who left"
                                                    : lblCompareSummary->text());
    const std::optional<std::string> left = compared.leftLine();
    lblLeftPlayers->setText(left ? QString::fromStdString(*left) : QString());
    lblLeftPlayers->setVisible(left.has_value());
}

void TframeListPlayers::colourColumns()
{
    for (const ColumnBackground &own : columnBackgrounds())
        ownBackground(*lstList->getColumn(own.column, true), own.colour);
}

void TframeListPlayers::refresh()
{
    TframeList::refresh();
    // A static empty list, so `refillGrid` empties the grid when no team is shown.
    static const TPlayers nobody;
    const PlayerListColumns columns(*lstList);
    const std::int8_t stamina = squad.staminaOverride();
    const std::int8_t form = squad.formOverride();
    Team *shownTeam = squad.shown();
    const TPlayers *players = shownTeam ? &shownTeam->players : nullptr;
    const TPlayers *listed = players ? players : &nobody;
    const ListComparison &compared = squad.comparison();
    TPlayers changedOnly;
    // The filter applies only with a team shown, the box ticked and a comparison active. Otherwise
    // every player of the team is listed.
    if (players && chkChangesOnly->isChecked() && compared.active()) {
        for (const auto &[id, player] : *players)
            if (compared.shownWhenChangesOnly(id))
                changedOnly.emplace(id, player);
        listed = &changedOnly;
    }
    refillGrid(*lstList, *listed, [&](ZIVGridRow &row, const auto &entry) {
        const Player &player = *entry.second;
        // Ratings are worked out per player at the sliders' stamina and form and with the keeper
        // table.
        writePlayerRow(row, columns, player, listRatings(player, stamina, form, keeperTable));
    });
    // Another download of the same team keeps the widths the user may have set.
    if (shownTeam && widthsFittedFor != shownTeam->id) {
        fitWidthsToSquad();
        widthsFittedFor = shownTeam->id;
    }
    // Runs after the refill: the frozen columns, the shown-players count and the development
    // button can all change with the rows.
    freezeUpToName();
    showFilterState();
    enableDevelopment();
}

// Wide enough for every player's cell and for the header's caption, up to the maximum.
void TframeListPlayers::fitWidthsToSquad()
{
    // For example, a widest cell of 50 and a header caption of 80 give min(80, maxFittedWidth).
    lstList->fitColumnsToData();
    std::vector<int> squad(std::size_t(lstList->colCount()));
    for (int col = 0; col < lstList->colCount(); ++col)
        squad[std::size_t(col)] = lstList->colWidth(col);
    lstList->fitAllColumns();
    for (int col = 0; col < lstList->colCount(); ++col)
        lstList->setColWidth(
            col,
            std::min(std::max(squad[std::size_t(col)], lstList->colWidth(col)), maxFittedWidth));
}

// Whose row it is stays in view: every shown column up to and including "name".
void TframeListPlayers::freezeUpToName()
{
    // With id, marked and name at positions 0, 1 and 2 and "marked" hidden, two shown columns lie
    // up to "name", so two are frozen.
    const int name = lstList->getColumn("name", true)->position();
    int frozen = 0;
    for (const ZIVGridColumn *column : lstList->visibleColumns())
        frozen += column->position() <= name ? 1 : 0;
    lstList->setFrozenColumns(frozen);
}

void TframeListPlayers::btnLegendClick()
{
    panLegend->adjustSize();
    // Below the button, moved left as far as needed to stay over the list.
    const QPoint below = btnLegend->mapToGlobal(QPoint(0, btnLegend->height()));
    const int listRight = mapToGlobal(QPoint(width(), 0)).x();
    const int listLeft = mapToGlobal(QPoint()).x();
    // For example, with the list from 100 to 900, a panel 300 wide and the button at 700, the
    // panel goes to min(700, 600) = 600, still right of 100.
    panLegend->move(std::max(listLeft, std::min(below.x(), listRight - panLegend->width())),
                    below.y());
    panLegend->show();
}

void TframeListPlayers::btnClearFiltersClick()
{
    lstList->clearFilters();
}

void TframeListPlayers::showFilterState()
{
    // With no line to show, the whole strip is hidden.
    const std::optional<std::string> line = shownPlayersLine(
        lstList->filtered(), lstList->rows().size(), std::size_t(lstList->totalRowCount()));
    if (line)
        lblShownPlayers->setText(QString::fromStdString(*line));
    panFilterState->setVisible(line.has_value());
}

Player *TframeListPlayers::focusedPlayer() const
{
    const ZIVGridRow *row = lstList->GetFocusedRow();
    // Null when no row has focus or the squad has no player with that id.
    return row ? squad.player(std::int32_t(row->getLong("id"))) : nullptr;
}

void TframeListPlayers::trkStaminaChange(QSlider *sender)
{
    sender->setToolTip(toQString(levelOverrideHint(sender->value())));
    // The squad rates everyone at the new levels; the list and the lineup follow.
    squad.setLevels(levelOverride(trkStamina->value()), levelOverride(trkForm->value()));
}

void TframeListPlayers::cbViewChange()
{
    showViewColumns();
    lstList->fitColumnsToData();
    lstList->fitColumnsToGrid();
}

void TframeListPlayers::restoreView(int index)
{
    {
        // The blocker keeps `cbViewChange` and the remembered-value signal from running. The
        // columns are shown directly below, without refitting the widths.
        const QSignalBlocker quiet(cbView);
        cbView->setCurrentIndex(index);
    }
    showViewColumns();
}

void TframeListPlayers::showViewColumns()
{
    for (const ColumnVisibility &column : viewColumns(cbView->currentIndex()))
        lstList->getColumn(column.column, true)
            ->setVisibility(column.shown ? ZIVGridColumn::visible : ZIVGridColumn::hidden);
}

std::vector<RememberedValue> TframeListPlayers::rememberedValues()
{
    // The view is bounded by the items in the box. The export folder is stored as text.
    std::vector<RememberedValue> values{
        rememberedInt(
            "players/view", 0, cbView->count() - 1, [this] { return cbView->currentIndex(); },
            [this](int index) { restoreView(index); }),
        rememberedText(
            "players/exportFolder", [this] { return exportFolder.toStdString(); },
            [this](const std::string &folder) { exportFolder = QString::fromStdString(folder); })};
    // Each slider's remembered value is bounded by that slider's own range.
    for (const auto &levelKey :
         {std::pair{trkStamina, "players/trkStamina"}, std::pair{trkForm, "players/trkForm"}}) {
        QSlider *level = levelKey.first;
        values.push_back(rememberedInt(
            levelKey.second, level->minimum(), level->maximum(), [level] { return level->value(); },
            [level](int value) { level->setValue(value); }));
    }
    return values;
}

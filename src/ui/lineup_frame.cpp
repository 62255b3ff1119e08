/*
 * Draws a lineup on a pitch and builds the Lineup page around it. TframeLineup registers as a view
 * of the squad, and on lineupChanged it refreshes at once when visible or marks itself stale and
 * refreshes when shown. A refresh pushes the solved lineup and the pinned ids into TLineupPitch
 * and rebuilds the bench tree. The pitch works out its box rectangles afresh from the spots and
 * its size for every paint, hit test and menu request. The place and bench menus call the squad
 * (pin, unpin, leave out, take back, put in), and the squad's change notice leads back to refresh.
 */
#include "ui/lineup_frame.h"

#include "Engine/errors.h"
#include "qt_text/qt_text.h"
#include "ui/error_display.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor grass(46, 125, 50);
const QColor chalk(235, 245, 235);
const QColor card(250, 250, 245);
const QColor pinGold(255, 193, 7);

// Inner padding on each side of a place box, in pixels; boxSize adds it twice and paintPlace takes
// it off twice.
constexpr int boxPadding = 5;
// The pitch spots run from 0.1 to 0.9 across.
constexpr double leftmostSpot = 0.1;
// Distance from the leftmost to the rightmost spot; dividing by it maps a spot's x onto 0..1 of
// the width the box centres can travel.
constexpr double touchlineSpan = 0.8;
// Gap between the widget edge and the drawn field, also kept as the least space between
// neighbouring boxes.
constexpr int fieldMargin = 6;
// Data roles on column 0 of a bench row: the player id, whether the row is a left-out player, and
// the position a bench player would be put in at.
constexpr int benchIdRole = Qt::UserRole;
constexpr int benchLeftOutRole = Qt::UserRole + 1;
constexpr int benchPositionRole = Qt::UserRole + 2;
// A box has room for at least this many characters of a name.
constexpr int minimumNameChars = 10;

// The whole name where it fits, else the initial and the last name, else that cut short; the
// tooltip has it whole.
QString fittedName(const QString &name, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    const qsizetype space = name.lastIndexOf(' ');
    // With no space, or only a leading one, the name is elided as it stands; "Ann Marie Berg"
    // becomes "A. Berg", taken from the last space.
    const QString shorter = space > 0 ? name.left(1) + ". " + name.mid(space + 1) : name;
    return metrics.elidedText(shorter, Qt::ElideRight, width);
}

QString ratingText(double value)
{
    // Always two decimals, so 7.5 shows as "7.50".
    return QString::number(value, 'f', 2);
}

QString captionAndRating(const LineupSlot &place)
{
    // Used alike by the boxes, the bench rows and the Put here menu, so a rating reads the same in
    // all three.
    return QString::fromLatin1(behaviourCaption(place.position, place.behaviour)) + "  " +
           ratingText(place.value);
}

} // namespace

TLineupPitch::TLineupPitch(QWidget *parent) : QWidget(parent)
{
    setObjectName("pitch");
    // Strong focus lets the arrow keys reach keyPressEvent and lets paintPlace show its focus
    // frame.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("Pitch");
    setMouseTracking(false);
}

void TLineupPitch::setLineup(const Lineup &lineup, std::set<std::int32_t> pinned)
{
    shown = lineup;
    // The spots follow the formation's counts; placeBoxes pairs them with the places by index.
    spots = pitchSpots(lineup.formation.counts);
    pinnedIds = std::move(pinned);
    // Keeps the chosen place inside the new lineup: eleven places with current 14 gives 10, and no
    // places gives 0.
    current = std::clamp(current, 0, std::max(0, int(shown.places.size()) - 1));
    update();
}

// Every box as wide as the widest full name needs, within what five across leave room for.
QSize TLineupPitch::boxSize() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Starts from the width of ten "n"s, so boxes still hold minimumNameChars even when every name
    // is shorter.
    int widest = metrics.horizontalAdvance(QString(minimumNameChars, QChar('n')));
    for (const LineupSlot &place : shown.places)
        if (place.player)
            widest = std::max(widest, metrics.horizontalAdvance(toQString(place.player->name)));
    // Spots sit between the touchline boxes' centres (see placeBoxes), so a box of width b
    // leaves g * (usable - b) between neighbours g apart; that must hold b and a margin.
    const double g = std::min(0.3, narrowestGap(spots)) / touchlineSpan;
    // For example, a narrowest gap of 0.2 gives g = 0.25; on an 800-pixel field, (0.25 * 796 - 6)
    // / 1.25 = 154, less 10 of padding leaves room 144.
    const int room = int((g * (field().width() - 4) - fieldMargin) / (1 + g)) - 2 * boxPadding;
    // The names' width is cut to room but never below ten average characters, so a narrow widget
    // lets boxes overlap rather than shrink further.
    const int least = metrics.averageCharWidth() * minimumNameChars;
    return {std::max(least, std::min(widest, room)) + 2 * boxPadding,
            2 * metrics.height() + 2 * boxPadding};
}

// Five boxes across a line and four lines, with room between them.
QSize TLineupPitch::minimumSizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // With an average character of 7 pixels a box is 80 wide, and five boxes with their margins
    // plus the field margins need 5 * 86 + 12 = 442.
    const int box = metrics.averageCharWidth() * minimumNameChars + 2 * boxPadding;
    const int height = 2 * metrics.height() + 2 * boxPadding;
    // The height allows four lines of boxes with 45% more for the spaces between them.
    return {5 * (box + fieldMargin) + 2 * fieldMargin, int(4 * height * 1.45) + 2 * fieldMargin};
}

QSize TLineupPitch::sizeHint() const
{
    // Asks for 30% more than the minimum in both directions.
    return minimumSizeHint() * 1.3;
}

QRect TLineupPitch::field() const
{
    return rect().adjusted(fieldMargin, fieldMargin, -fieldMargin, -fieldMargin);
}

std::vector<QRect> TLineupPitch::placeBoxes() const
{
    std::vector<QRect> boxes;
    const QRect area = field();
    const QSize box = boxSize();
    for (const PitchSpot &spot : spots) {
        QRect placed(QPoint(0, 0), box);
        // The touchline spots are the outermost boxes' centres, so those boxes stay on the pitch.
        const double across = (spot.x - leftmostSpot) / touchlineSpan;
        // usable is how far a box centre can travel; across 0 puts the box's left edge 2 pixels in
        // from the field, across 1 its right edge 2 pixels in, and x 0.5 gives across (0.5 - 0.1)
        // / 0.8 = 0.5.
        const int usable = area.width() - 4 - box.width();
        placed.moveCenter(QPoint(area.left() + 2 + box.width() / 2 + int(across * usable),
                                 area.top() + int(spot.y * area.height())));
        // The top is held between 2 pixels below the field top and the last row that shows the
        // whole box; the max keeps that range valid when the field is shorter than a box.
        placed.moveTop(std::clamp(placed.top(), area.top() + 2,
                                  std::max(area.top() + 2, area.bottom() - box.height() - 1)));
        boxes.push_back(placed);
    }
    return boxes;
}

int TLineupPitch::placeAt(const QPoint &point) const
{
    // The first box holding the point wins where boxes overlap; -1 when the point is in none.
    const std::vector<QRect> boxes = placeBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].contains(point))
            return int(i);
    return -1;
}

void TLineupPitch::paintField(QPainter &painter, const QRect &area) const
{
    // The window colour fills the margin around the field before the grass is laid.
    painter.fillRect(rect(), palette().window());
    painter.fillRect(area, grass);
    painter.setPen(QPen(chalk, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    const int middle = area.top() + area.height() / 2;
    painter.drawLine(area.left(), middle, area.right(), middle);
    // The centre circle's radius is a ninth of the field height; the two goal boxes take two
    // fifths of the width and a seventh of the height at each end.
    const int radius = area.height() / 9;
    painter.drawEllipse(QPoint(area.center().x(), middle), radius, radius);
    const int boxWidth = area.width() * 2 / 5, boxDepth = area.height() / 7;
    const int boxLeft = area.center().x() - boxWidth / 2;
    painter.drawRect(boxLeft, area.bottom() - boxDepth, boxWidth, boxDepth);
    painter.drawRect(boxLeft, area.top(), boxWidth, boxDepth);
}

void TLineupPitch::paintPlace(QPainter &painter, const QRect &box, const LineupSlot &place,
                              bool pinned, bool isCurrent) const
{
    // A pinned player gets a thick gold border; an empty place gets a translucent card and a
    // dashed border, which replaces the pin pen.
    painter.setPen(pinned ? QPen(pinGold, 3) : QPen(Qt::black, 1));
    painter.setBrush(place.player ? card : QColor(card.red(), card.green(), card.blue(), 140));
    if (!place.player)
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRoundedRect(box, 4, 4);
    const QRect text = box.adjusted(boxPadding, boxPadding, -boxPadding, -boxPadding);
    // The text area is split into two equal lines: the bold, fitted name above, and below it the
    // caption and rating, or the position word for an empty place.
    const int lineHeight = text.height() / 2;
    const QRect top(text.left(), text.top(), text.width(), lineHeight);
    const QRect bottom(text.left(), text.top() + lineHeight, text.width(), lineHeight);
    painter.setPen(Qt::black);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QString name = place.player ? toQString(place.player->name) : QString("empty");
    painter.drawText(top, Qt::AlignCenter, fittedName(name, QFontMetrics(bold), top.width()));
    painter.setFont(font());
    painter.drawText(bottom, Qt::AlignCenter,
                     place.player ? captionAndRating(place)
                                  : QString::fromLatin1(positionWord(place.position)));
    // The dotted frame is drawn 3 pixels outside the current box, and only while the pitch has
    // keyboard focus.
    if (isCurrent && hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(-3, -3, 3, 3));
    }
}

void TLineupPitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintField(painter, field());
    const std::vector<QRect> boxes = placeBoxes();
    // Stops at the shorter of boxes and places, since boxes come from the spots and places from
    // the lineup.
    for (std::size_t i = 0; i < boxes.size() && i < shown.places.size(); ++i) {
        const LineupSlot &place = shown.places[i];
        paintPlace(painter, boxes[i], place, place.player && pinnedIds.count(place.player->id) != 0,
                   int(i) == current);
    }
}

QString TLineupPitch::placeTip(int place) const
{
    // Expects a valid index; event() passes only what placeAt found.
    const LineupSlot &slot = shown.places[std::size_t(place)];
    if (!slot.player)
        return QString("An empty %1's place: no available player is left for it.")
            .arg(positionWord(slot.position));
    QString tip = toQString(slot.player->name) + ": " + positionWord(slot.position) + ", " +
                  behaviourCaption(slot.position, slot.behaviour) + ", contribution rating " +
                  ratingText(slot.value) + ".";
    if (pinnedIds.count(slot.player->id))
        tip += " Pinned to this place.";
    return tip;
}

bool TLineupPitch::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int place = placeAt(help->pos());
        if (place >= 0)
            QToolTip::showText(help->globalPos(), placeTip(place), this);
        else
            QToolTip::hideText();
        // The tooltip event is taken here wherever the pointer is, so outside every box the tip is
        // hidden rather than handed on.
        return true;
    }
    return QWidget::event(event);
}

void TLineupPitch::mousePressEvent(QMouseEvent *event)
{
    const int place = placeAt(event->position().toPoint());
    // A press outside every box leaves the current place as it was.
    if (place >= 0) {
        current = place;
        update();
    }
    QWidget::mousePressEvent(event);
}

void TLineupPitch::keyPressEvent(QKeyEvent *event)
{
    const int count = int(shown.places.size());
    // With no places the keys go to QWidget, which also keeps the modulo below from dividing by
    // zero.
    if (count == 0)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Left and Up step back and wrap: from place 0 of eleven, (0 + 10) % 11 gives 10.
        current = (current + count - 1) % count;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        current = (current + 1) % count;
        break;
    case Qt::Key_Home:
        current = 0;
        break;
    case Qt::Key_End:
        current = count - 1;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    update();
}

void TLineupPitch::contextMenuEvent(QContextMenuEvent *event)
{
    int place = current;
    QPoint at = event->globalPos();
    // From the keyboard the menu opens at the centre of the current place's box; with no box for
    // that place nothing opens.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const std::vector<QRect> boxes = placeBoxes();
        if (place < 0 || place >= int(boxes.size()))
            return;
        at = mapToGlobal(boxes[std::size_t(place)].center());
    } else {
        // From the mouse the box under the pointer becomes current, and a click outside every box
        // opens nothing.
        place = placeAt(event->pos());
        if (place < 0)
            return;
        current = place;
        update();
    }
    emit placeMenuRequested(place, at);
}

TframeLineup::TframeLineup(SquadOwner &squad, QWidget *parent) : QWidget(parent), squad(squad)
{
    auto *formationLabel = new QLabel("&Formation:", this);
    cbFormation = new QComboBox(this);
    cbFormation->setObjectName("cbFormation");
    // "best" is index 0, so the named formations follow from index 1; the combo index goes to
    // squad.setFormation unchanged, and refresh reads it back from squad.formationIndex.
    cbFormation->addItem("best");
    for (const Formation &formation : namedFormations())
        cbFormation->addItem(QString::fromStdString(formation.name));
    formationLabel->setBuddy(cbFormation);
    btnClear = new QPushButton("&Clear pins and left out", this);
    btnClear->setObjectName("btnClear");
    // Starts disabled; refresh enables it whenever the squad holds lineup choices.
    btnClear->setEnabled(false);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    // Plain text, so the solver's message shows exactly as written.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(formationLabel);
    top->addWidget(cbFormation);
    top->addWidget(btnClear);
    top->addWidget(lblMessage, 1);

    pitch = new TLineupPitch(this);
    auto *benchLabel = new QLabel("&Bench:", this);
    auto *hint = new QLabel("Right-click a place or a bench row, or press the menu key, to pin "
                            "a player or leave him out. A gold border marks a pinned player.",
                            this);
    hint->setObjectName("lblHint");
    hint->setWordWrap(true);
    lstBench = new QTreeWidget(this);
    lstBench->setObjectName("lstBench");
    lstBench->setHeaderLabels({"Position", "Player", "Rating"});
    lstBench->setRootIsDecorated(false);
    // Right-clicks and the menu key both arrive through customContextMenuRequested at
    // showBenchMenu.
    lstBench->setContextMenuPolicy(Qt::CustomContextMenu);
    // The last column does not stretch; fillBench sizes every column to its contents and fixes the
    // bench width from them.
    lstBench->header()->setStretchLastSection(false);
    benchLabel->setBuddy(lstBench);
    benchSide = new QWidget(this);
    auto *benchLayout = new QVBoxLayout(benchSide);
    benchLayout->setContentsMargins(0, 0, 0, 0);
    benchLayout->addWidget(benchLabel);
    benchLayout->addWidget(lstBench, 1);
    benchLayout->addWidget(hint);

    auto *middle = new QHBoxLayout;
    middle->addWidget(pitch, 1);
    middle->addWidget(benchSide);

    lblTotal = new QLabel(this);
    lblTotal->setObjectName("lblTotal");
    lblTotal->setTextFormat(Qt::PlainText);
    lblTotal->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(lblTotal);

    connectGuarded(cbFormation, &QComboBox::currentIndexChanged, this,
                   [this] { this->squad.setFormation(cbFormation->currentIndex()); });
    connectGuarded(btnClear, &QPushButton::clicked, this,
                   [this] { this->squad.clearLineupChoices(); });
    connect(pitch, &TLineupPitch::placeMenuRequested, this,
            [this](int place, const QPoint &at) { guarded([&] { showPlaceMenu(place, at); }); });
    connect(lstBench, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { guarded([&] { showBenchMenu(pos); }); });
    // Registered before the first refresh so later changes reach lineupChanged; the destructor
    // unregisters, as squad outlives the page.
    squad.addView(*this);
    refreshWhenShown();
}

TframeLineup::~TframeLineup()
{
    squad.removeView(*this);
}

// The squad changes while another page is shown: the lineup is solved when it is seen.
void TframeLineup::refreshWhenShown()
{
    // While hidden it only marks the page stale; showEvent solves when the page comes up, so a
    // change made on another page costs nothing until the page is seen.
    stale = !isVisible();
    if (!stale)
        refresh();
}

void TframeLineup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stale)
        guarded([this] { refresh(); });
}

void TframeLineup::refresh()
{
    stale = false;
    btnClear->setEnabled(!squad.lineupChoices().empty());
    if (cbFormation->currentIndex() != squad.formationIndex()) {
        // Blocked so that setting the combo from the squad does not call setFormation back.
        const QSignalBlocker quiet(cbFormation);
        cbFormation->setCurrentIndex(squad.formationIndex());
    }
    const SolvedLineup &solved = squad.lineup();
    lblMessage->setText(QString::fromStdString(solved.message));
    // With no team shown, the pitch, bench and total are emptied; the message and the Clear button
    // have already been updated above.
    if (!squad.shown()) {
        pitch->setLineup({}, {});
        lstBench->clear();
        lblTotal->clear();
        return;
    }
    // The pitch needs only the pinned ids, for the gold border and the tooltip.
    std::set<std::int32_t> pinned;
    for (const auto &[id, pin] : solved.request.pins)
        pinned.insert(id);
    pitch->setLineup(solved.lineup, std::move(pinned));
    lblTotal->setText(QString::fromStdString(solved.total));
    fillBench(solved);
}

void TframeLineup::fillBench(const SolvedLineup &solved)
{
    lstBench->clear();
    // Bench players first, then left-out players; only bench rows carry a position, for the Put in
    // the lineup action, and left-out rows are drawn in italics.
    for (const LineupSlot &substitute : solved.bench) {
        auto *row = new QTreeWidgetItem(
            lstBench, {QString::fromLatin1(positionWord(substitute.position)),
                       toQString(substitute.player->name), captionAndRating(substitute)});
        row->setData(0, benchIdRole, substitute.player->id);
        row->setData(0, benchLeftOutRole, false);
        row->setData(0, benchPositionRole, int(substitute.position));
    }
    for (const auto &[id, name] : solved.leftOut) {
        auto *row = new QTreeWidgetItem(lstBench, {"left out", toQString(name), ""});
        row->setData(0, benchIdRole, id);
        row->setData(0, benchLeftOutRole, true);
        QFont italic = row->font(0);
        italic.setItalic(true);
        for (int column = 0; column < 3; ++column)
            row->setFont(column, italic);
    }
    // The bench as wide as its rows need; the pitch takes the rest.
    int width = 2 * lstBench->frameWidth() + lstBench->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < lstBench->columnCount(); ++column) {
        lstBench->resizeColumnToContents(column);
        width += lstBench->columnWidth(column);
    }
    // The width is the frame, the scroll bar and every column's content width, but at least thirty
    // average characters.
    benchSide->setFixedWidth(std::max(width, fontMetrics().averageCharWidth() * 30));
}

// Each of these forwards to the squad, whose change notice then refreshes the page.
void TframeLineup::pinPlayer(std::int32_t id, int place)
{
    squad.pinAt(id, place);
}

void TframeLineup::leaveOut(std::int32_t id)
{
    squad.leaveOut(id);
}

void TframeLineup::takeBack(std::int32_t id)
{
    squad.takeBack(id);
}

void TframeLineup::unpin(std::int32_t id)
{
    squad.unpin(id);
}

void TframeLineup::showPlaceMenu(int place, const QPoint &globalPos)
{
    // Nothing opens when no team is shown or the index lies outside the pitch's lineup.
    if (!squad.shown() || place < 0 || place >= int(pitch->lineup().places.size()))
        return;
    // Copied out of the pitch's lineup, which refresh replaces.
    const LineupSlot slot = pitch->lineup().places[std::size_t(place)];
    QMenu menu(this);
    menu.setObjectName("placeMenu");
    if (slot.player) {
        const std::int32_t id = slot.player->id;
        const QString name = toQString(slot.player->name);
        // A pinned player offers Unpin and any other player Pin here; every player can also be
        // left out.
        if (squad.lineupChoices().pinned(id))
            connectGuarded(menu.addAction("&Unpin " + name), &QAction::triggered, this,
                           [this, id] { unpin(id); });
        else
            connectGuarded(menu.addAction("&Pin " + name + " here"), &QAction::triggered, this,
                           [this, id, place] { pinPlayer(id, place); });
        connectGuarded(menu.addAction("&Leave " + name + " out"), &QAction::triggered, this,
                       [this, id] { leaveOut(id); });
        menu.addSeparator();
    }
    QMenu *put = menu.addMenu("P&ut here");
    put->setObjectName("putHere");
    // Lists the squad's candidates for this place's position, skipping the player already in it;
    // each entry pins that player to this place, and with no other candidate the submenu is
    // disabled.
    for (const LineupSlot &candidate : squad.candidatesAt(slot.position)) {
        if (candidate.player == slot.player)
            continue;
        const std::int32_t id = candidate.player->id;
        QAction *action =
            put->addAction(toQString(candidate.player->name) + "\t" + captionAndRating(candidate));
        action->setData(id);
        connectGuarded(action, &QAction::triggered, this,
                       [this, id, place] { pinPlayer(id, place); });
    }
    put->setEnabled(!put->isEmpty());
    menu.exec(globalPos);
}

void TframeLineup::showBenchMenu(const QPoint &pos)
{
    // A right-click over a row uses that row at the pointer.
    QTreeWidgetItem *row = lstBench->itemAt(pos);
    QPoint at = lstBench->viewport()->mapToGlobal(pos);
    if (!row) {
        // The menu key: the current row, at the row.
        row = lstBench->currentItem();
        if (!row)
            return;
        at = lstBench->viewport()->mapToGlobal(lstBench->visualItemRect(row).center());
    }
    const std::int32_t id = row->data(0, benchIdRole).toInt();
    const QString name = row->text(1);
    QMenu menu(this);
    menu.setObjectName("benchMenu");
    // A left-out row offers only Take back; a bench row offers putting the player in at his stored
    // position, or leaving him out.
    if (row->data(0, benchLeftOutRole).toBool())
        connectGuarded(menu.addAction("&Take " + name + " back"), &QAction::triggered, this,
                       [this, id] { takeBack(id); });
    else {
        const auto position = Position(row->data(0, benchPositionRole).toInt());
        connectGuarded(
            menu.addAction("&Put " + name + " in the lineup as " + positionWord(position)),
            &QAction::triggered, this, [this, id, position] { squad.pinToPosition(id, position); });
        connectGuarded(menu.addAction("&Leave " + name + " out"), &QAction::triggered, this,
                       [this, id] { leaveOut(id); });
    }
    menu.exec(at);
}

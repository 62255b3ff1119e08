/*
 * A Qt scroll-area widget that shows the grid core's rows and visible columns, with row 0 as the
 * header and positions 1 onward as data rows whose model index is one less. Pixel widths in
 * colWidths are kept apart from each column's stored size: Change and followVisibleColumns match
 * them to the visible column set, WMSize refits them to the viewport, and ColWidthsChanged writes
 * them back to the columns except during a refit. Vertical scrolling moves topRow a row at a time,
 * while the horizontal bar's value shifts every column past the frozen ones and is read directly
 * wherever a position is computed. Handlers report failures through guarded or a deferred error
 * box, and header clicks and the header menu drive sorting, filtering, column visibility and CSV
 * output.
 */
#include "grid/widget/ziv_grid.h"

#include "Engine/errors.h"
#include "grid/core/csv.h"
#include "grid/core/grid_update.h"
#include "qt_text/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>

namespace {

// Shown by editFilter; whatever the user types is passed unchanged to the column's setFilter.
constexpr char filterPrompt[] =
    "Please provide a filter for the column! \nYou can use the ? and * signs for masking and a "
    "leading ! for exclusive filters.\nIn a column of numbers you can also compare: >=7, <=7, "
    ">7, <5, =6, or 6..8 for a range.";

// TRect's right and bottom lie one past the last pixel, as drawChangeMark's one-pixel rows assume,
// while QRect::right() is the last pixel: QRect(10, 5, 20, 8) becomes {10, 5, 30, 13}.
TRect toTRect(const QRect &rect)
{
    return TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Keys on the numeric keypad carry KeypadModifier; clearing it lets a keypad arrow pass
// MoveByKeyDown's modifiers == Qt::NoModifier test like the main arrow keys.
Qt::KeyboardModifiers withoutKeypad(Qt::KeyboardModifiers modifiers)
{
    return modifiers & ~Qt::KeypadModifier;
}

} // namespace

// The core measures text through measuringCanvas, which has no painter; Change() at the end reads
// the row count and columns so widths and scroll bars are set before the first paint, unless the
// core's updates are suspended.
ZIVGrid::ZIVGrid(QWidget *parent)
    : QAbstractScrollArea(parent), measuringCanvas(nullptr, QPalette())
{
    setCanvas(&measuringCanvas);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held, which mouseMoveEvent needs to show the split
    // cursor over header borders.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Change();
}

ZIVGrid::~ZIVGrid()
{
    // The measuring canvas goes before the model does.
    setCanvas(nullptr);
}

// ---- properties

void ZIVGrid::setDefaultColWidth(int width)
{
    // Every current column is reset to the new default, and through setColumnWidths each column's
    // stored size as well; negative input becomes 0.
    defaultColWidth = std::max(0, width);
    setColumnWidths(std::vector<int>(colWidths.size(), defaultColWidth));
}

void ZIVGrid::setDefaultRowHeight(int height)
{
    rowHeight = std::max(1, height);
    // The row height changes how many rows fit, so the vertical range and page step are
    // recomputed.
    updateScrollBars();
    viewport()->update();
}

void ZIVGrid::setGridLineWidth(int width)
{
    // The line width enters contentWidth, visibleRowCount and every column position, so both
    // scroll ranges are recomputed.
    lineWidth = std::max(0, width);
    updateScrollBars();
    viewport()->update();
}

void ZIVGrid::setFixedColor(TColor color)
{
    fixedColor = color;
    viewport()->update();
}

void ZIVGrid::setColor(TColor color)
{
    backgroundColor = color;
    viewport()->update();
}

QString ZIVGrid::sameStringText() const
{
    return toQString(GetSameString());
}

void ZIVGrid::setSameStringText(const QString &text)
{
    SetSameString(toKstring(text));
    viewport()->update();
}

QFont ZIVGrid::gridFont() const
{
    // A QtCanvas built without a painter serves only to reuse its TFont-to-QFont conversion.
    QtCanvas converter(nullptr, palette());
    converter.font = Font();
    return converter.qFont();
}

void ZIVGrid::setGridFont(const QFont &font)
{
    // Starting from the current TFont keeps any fields not set below; a pixel-sized QFont reports
    // a point size of -1, so the old size is kept then.
    TFont converted = Font();
    converted.name = toKstring(font.family());
    if (font.pointSize() > 0)
        converted.size = font.pointSize();
    converted.style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                      (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    setFont(converted);
    viewport()->update();
}

QStringList ZIVGrid::headerLines() const
{
    QStringList lines;
    for (const std::string &line : GetHeaders())
        lines << toQString(line);
    return lines;
}

void ZIVGrid::setHeaderLines(const QStringList &lines)
{
    std::vector<std::string> converted;
    converted.reserve(std::size_t(lines.size()));
    for (const QString &line : lines)
        converted.push_back(toKstring(line));
    SetHeaders(converted);
}

QString ZIVGrid::headersText() const
{
    return toQString(GetHeadersString());
}

void ZIVGrid::setHeadersText(const QString &text)
{
    SetHeadersString(toKstring(text));
}

// Used by the wheel: n is clamped to 1 at the top and, at the bottom, to the row that puts the
// last model row at the foot of the view; with 100 rows and 20 visible, 95 becomes 81. A bound
// below 1, when all rows fit, is lifted to 1 again by setTopRow; an empty grid is left as is.
void ZIVGrid::SettopRowNumber(int n)
{
    if (rowNum() == 0)
        return;
    setTopRow(std::min(std::max(n, 1), rowNum() - visibleRowCount() + 1));
}

void ZIVGrid::setFrozenColumns(int count)
{
    // A count beyond the columns is kept; frozenInView caps it where it is used.
    frozenCount = std::max(0, count);
    updateScrollBars();
    viewport()->update();
}

// The number of leading columns actually pinned. Widths 100 and 80 with a line width of 1 give an
// edge of 182: in a 300-pixel view both stay pinned, in a 150-pixel view neither does.
int ZIVGrid::frozenInView() const
{
    const int count = std::min(frozenCount, colCount());
    int edge = 0;
    for (int col = 0; col < count; ++col)
        edge += colWidths[std::size_t(col)] + lineWidth;
    // Frozen columns wider than the view would leave nothing to scroll: they scroll as well.
    return edge < viewport()->width() ? count : 0;
}

int ZIVGrid::frozenEdge() const
{
    const int count = frozenInView();
    int edge = 0;
    for (int col = 0; col < count; ++col)
        edge += colWidths[std::size_t(col)] + lineWidth;
    return edge;
}

// ---- geometry

int ZIVGrid::visibleRowCount() const
{
    // The header row takes the first pitch; only whole rows below it are counted, and a view too
    // short for any yields 0, which callers lift to 1 where they need a page.
    const int dataHeight = viewport()->height() - rowPitch();
    return std::max(0, (dataHeight + lineWidth) / rowPitch());
}

int ZIVGrid::columnLeft(int col) const
{
    // Pinned columns keep a fixed x; all others are shifted by the scroll value. The sum runs over
    // all earlier columns, pinned ones included, so the first scrolling column starts at
    // frozenEdge() minus the scroll value.
    int x = col < frozenInView() ? 0 : -horizontalScrollBar()->value();
    for (int i = 0; i < col; ++i)
        x += colWidths[std::size_t(i)] + lineWidth;
    return x;
}

int ZIVGrid::contentWidth() const
{
    int width = 0;
    for (int w : colWidths)
        width += w + lineWidth;
    // No line is needed after the last column.
    return colWidths.empty() ? 0 : width - lineWidth;
}

QRect ZIVGrid::cellRect(int col, int row) const
{
    // The header sits at y 0 and topRow right under it: with topRow 10, row 12 starts three
    // pitches down. Rows above topRow get a negative y; at() throws std::out_of_range for a column
    // outside colWidths.
    const int y = row == 0 ? 0 : (row - topRow + 1) * rowPitch();
    return QRect(columnLeft(col), y, colWidths.at(std::size_t(col)), rowHeight);
}

int ZIVGrid::columnAt(int x) const
{
    const int frozen = frozenInView();
    // Left of the frozen edge only the frozen columns are seen.
    const bool inFrozenPart = frozen > 0 && x < frozenEdge();
    int left = 0;
    for (int col = 0; col < colCount(); ++col) {
        if (col == frozen)
            left -= horizontalScrollBar()->value();
        const int right = left + colWidths[std::size_t(col)] + lineWidth;
        // Each span includes the column's trailing line, and the scroll offset is applied once, at
        // the first scrolling column. A pinned column 100 wide with line width 1 and a scroll of
        // 50 puts a next column 120 wide at 51..171, yet x = 60 returns column 0, as it lies left
        // of the edge at 101. Past the last column the result is -1.
        if (x >= left && x < right && (col < frozen) == inFrozenPart)
            return col;
        left = right;
    }
    return -1;
}

int ZIVGrid::rowAt(int y) const
{
    // Negative y is outside, the first pitch is the header, and below it rows count from topRow;
    // positions at or past viewRows give -1, so a click under the last row hits nothing.
    if (y < 0)
        return -1;
    if (y < rowPitch())
        return 0;
    const int row = topRow + (y - rowPitch()) / rowPitch();
    return row < viewRows ? row : -1;
}

int ZIVGrid::lastTopRow() const
{
    // The top row that brings row viewRows - 1 to the foot of the view: viewRows 101 with 20 rows
    // visible gives 81, showing 81 to 100. Never below 1, even when all rows fit.
    return std::max(1, viewRows - 1 - visibleRowCount() + 1);
}

void ZIVGrid::setTopRow(int row)
{
    // Never above the first data row, never so far down that the view runs out of rows.
    topRow = std::clamp(row, 1, lastTopRow());
    updateScrollBars();
    viewport()->update();
}

void ZIVGrid::moveCurrentTo(int row)
{
    // The current position stays within 1..viewRows - 1, then the view scrolls as little as
    // possible to show it: with topRow 10 and 20 visible, moving to 35 makes 16 the top row, so 35
    // is the last one seen.
    current = std::clamp(row, 1, std::max(1, viewRows - 1));
    if (current < topRow)
        setTopRow(current);
    else if (current >= topRow + visibleRowCount())
        setTopRow(current - std::max(1, visibleRowCount()) + 1);
}

void ZIVGrid::updateScrollBars()
{
    QScrollBar *vertical = verticalScrollBar();
    const int visibleRows = visibleRowCount();
    // Scroll values are zero-based: value v means topRow v + 1, and the maximum equals
    // lastTopRow() - 1 whenever that is above 0.
    vertical->setRange(0, std::max(0, viewRows - 1 - visibleRows));
    vertical->setPageStep(std::max(1, visibleRows));
    vertical->setSingleStep(1);
    // Setting the value may make QAbstractScrollArea call scrollContentsBy, which reads the same
    // topRow back from it.
    vertical->setValue(topRow - 1);

    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    // A page is the width of the view right of the pinned part, the part that actually scrolls.
    horizontal->setPageStep(std::max(1, viewport()->width() - frozenEdge()));
    horizontal->setSingleStep(std::max(1, defaultColWidth / 4));
}

// QAbstractScrollArea calls this when either bar moves. Only topRow is stored; the horizontal
// offset is read from the bar wherever a position is computed, so both deltas are ignored and the
// whole viewport repaints instead of scrolling its pixels.
void ZIVGrid::scrollContentsBy(int, int)
{
    topRow = std::clamp(verticalScrollBar()->value() + 1, 1, lastTopRow());
    viewport()->update();
}

// ---- the model's refresh

void ZIVGrid::Change()
{
    // Skipped while the core's updates are suspended. viewRows is read first because the clamps
    // and lastTopRow below depend on it, and widths follow the visible columns before the scroll
    // ranges are recomputed from them.
    if (!ZIVGridCore::updatesEnabled())
        return;
    viewRows = viewRowCount();
    followVisibleColumns();
    current = std::clamp(current, 1, std::max(1, viewRows - 1));
    topRow = std::clamp(topRow, 1, lastTopRow());
    updateScrollBars();
    viewport()->update();
}

void ZIVGrid::invalidateView()
{
    viewport()->update();
}

std::string ZIVGrid::componentName() const
{
    return toKstring(objectName());
}

void ZIVGrid::removeStructure()
{
    // The column of the last header click and the width owners point into the current column set;
    // clearing them before the core's removeStructure runs keeps them from outliving it, and the
    // next followVisibleColumns takes every width from the columns' sizes or the default.
    menuColumn_ = nullptr;
    widthOwners.clear();
    ZIVGridCore::removeStructure();
}

void ZIVGrid::onFiltersChanged()
{
    emit filtersChanged();
}

// Remembered widths are shown at once, as a resize would show them.
void ZIVGrid::settingsImported()
{
    // With updates on, Change also runs followVisibleColumns; with them suspended the widths still
    // follow the imported visibility. WMSize then refits the imported sizes to the view, and
    // filtersChanged lets listeners show the imported filters.
    if (ZIVGridCore::updatesEnabled())
        Change();
    else
        followVisibleColumns();
    WMSize();
    emit filtersChanged();
}

// Widths belong to columns, not to view positions: a column hidden and shown again keeps its
// width, and a newly shown one takes its remembered size or the default.
void ZIVGrid::followVisibleColumns()
{
    const TZIVGridVisibleColumns &columns = visibleColumns();
    // The same columns in the same order keep their widths untouched, dragged or fitted ones
    // included.
    if (std::equal(columns.begin(), columns.end(), widthOwners.begin(), widthOwners.end()))
        return;
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (const ZIVGridColumn *column : columns) {
        // Owners A, B, C with widths 50, 60, 70, now showing C, A and a new D of size 0 with a
        // default of 64, give 70, 50, 64.
        const auto known = std::find(widthOwners.begin(), widthOwners.end(), column);
        if (known != widthOwners.end())
            widths.push_back(colWidths[std::size_t(known - widthOwners.begin())]);
        else
            widths.push_back(column->size() > 0 ? column->size() : defaultColWidth);
    }
    widthOwners.assign(columns.begin(), columns.end());
    setColumnWidths(std::move(widths));
}

// ---- widths

void ZIVGrid::setColWidth(int col, int width)
{
    std::vector<int> widths = colWidths;
    // at() throws for a column outside the widths; a negative width becomes 0.
    widths.at(std::size_t(col)) = std::max(0, width);
    setColumnWidths(std::move(widths));
}

void ZIVGrid::setColumnWidths(std::vector<int> widths)
{
    colWidths = std::move(widths);
    ColWidthsChanged();
}

void ZIVGrid::ColWidthsChanged()
{
    // resizing is held true while the scroll bars change, because their appearing or going alters
    // the viewport and sends a resizeEvent whose WMSize must not refit again. Widths that came
    // from a refit (resizing already true on entry) stay view-only; otherwise each is stored as
    // its column's size, which smartResize later scales from.
    const bool wasResizing = resizing;
    {
        const QScopedValueRollback scope(resizing, true);
        updateScrollBars();
        viewport()->update();
    }
    if (wasResizing)
        return;
    // Held again while the sizes are stored, so that a resize reached from there does not refit.
    const QScopedValueRollback scope(resizing, true);
    const TZIVGridVisibleColumns &columns = visibleColumns();
    for (std::size_t i = 0; i < colWidths.size() && i < columns.size(); ++i)
        columns[i]->setSize(colWidths[i]);
}

int ZIVGrid::availableWidth() const
{
    // 800 pixels and 5 columns with line width 1 give 796.
    return viewport()->width() - std::max(0, colCount() - 1) * lineWidth;
}

void ZIVGrid::smartResize()
{
    // Scales the columns' stored sizes, not the current widths, and only upward: sizes 100 and 200
    // with 600 available become 200 and 400, while a total above the available width leaves every
    // column at its size. Fractions are truncated, so a few pixels may stay free; a zero total
    // leaves the widths as they are.
    const TZIVGridVisibleColumns &columns = visibleColumns();
    std::int64_t total = 0;
    for (const ZIVGridColumn *column : columns)
        total += column->size();
    if (total == 0)
        return;
    const double scale = std::max(1.0, double(availableWidth()) / double(total));
    std::vector<int> widths = colWidths;
    for (std::size_t i = 0; i < widths.size() && i < columns.size(); ++i)
        widths[i] = int(columns[i]->size() * scale);
    setColumnWidths(std::move(widths));
}

void ZIVGrid::fitColumnsToGrid()
{
    // Scales the current widths up or down to share the available width, each at least
    // minFitWidth: 100 and 300 in 200 available become 50 and 150. The product is taken in 64 bits
    // so it cannot overflow int. From WMSize the result stays view-only; from F11 it is stored in
    // the columns.
    std::int64_t total = 0;
    for (int width : colWidths)
        total += width;
    if (total < 1)
        return;
    const std::int64_t available = availableWidth();
    std::vector<int> widths = colWidths;
    for (int &width : widths)
        width = std::max(minFitWidth, int(width * available / total));
    setColumnWidths(std::move(widths));
}

void ZIVGrid::fitColumns(const std::function<int(ZIVGridColumn &)> &measure, int first, int end)
{
    const TZIVGridVisibleColumns &columns = visibleColumns();
    std::vector<int> widths = colWidths;
    // Only columns in [first, end) that exist both as widths and as visible columns are measured,
    // each at least minDataWidth; the rest keep their widths, and a first below 0 starts at 0.
    const int last = std::min({end, int(widths.size()), int(columns.size())});
    for (int col = std::max(0, first); col < last; ++col)
        widths[std::size_t(col)] = std::max(measure(*columns[std::size_t(col)]), minDataWidth);
    setColumnWidths(std::move(widths));
}

void ZIVGrid::fitColumnsToData()
{
    fitColumns([](ZIVGridColumn &column) { return column.dataWidth(); }, 0, colCount());
}

// The caption as the header paints it, with room for the sort mark beside it; and the cells of
// the rows in view, not those a filter hides.
int ZIVGrid::contentsWidth(ZIVGridColumn &column)
{
    // The margins follow the header painting: the caption bold 5 pixels in, then room for a
    // one-digit sort number in the 6-point Tahoma the sort mark uses, with 9 pixels for its
    // spacing and arrow. The canvas is left with the small font; DrawCell sets the font again for
    // every cell.
    TCanvas &canvas = ZIVGridCore::canvas();
    canvas.font = Font();
    canvas.font.style = fsBold;
    int widest = canvas.textWidth(column.caption()) + 5;
    canvas.font.name = "Tahoma";
    canvas.font.size = 6;
    canvas.font.style = 0;
    widest += canvas.textWidth("9") + 9;
    for (const ZIVGridRow *row : rows())
        widest = std::max(widest, row->cell(column).dataWidth());
    return widest;
}

void ZIVGrid::fitColumnToContents(int col)
{
    fitColumns([this](ZIVGridColumn &column) { return contentsWidth(column); }, col, col + 1);
}

void ZIVGrid::fitAllColumns()
{
    fitColumns([this](ZIVGridColumn &column) { return contentsWidth(column); }, 0, colCount());
}

void ZIVGrid::WMSize()
{
    // A refit changes widths and so possibly the scroll bars and the viewport, which sends another
    // resize; the flag makes that inner call return and keeps the refitted widths from being
    // stored as column sizes. fitToGrid picks scaling the current widths both ways over growing
    // the stored sizes.
    if (resizing)
        return;
    const QScopedValueRollback scope(resizing, true);
    if (fitToGrid)
        fitColumnsToGrid();
    else
        smartResize();
}

void ZIVGrid::resizeEvent(QResizeEvent *)
{
    // A taller view lowers lastTopRow, so topRow is clamped again after the refit.
    guarded([this] {
        WMSize();
        topRow = std::clamp(topRow, 1, lastTopRow());
        updateScrollBars();
    });
}

// ---- painting

void ZIVGrid::DrawCell(TCanvas &canvas, int col, int row, const TRect &rect)
{
    // The font is reset for every cell because the header and sort-mark code change it. The brush
    // goes back to cellBrush() whether drawing succeeds or throws, so the next cell starts from
    // it; the exception still goes on to paintEvent.
    canvas.font = Font();
    try {
        if (row == 0)
            DrawHeaderCell(canvas, col, rect);
        else
            DrawDataCell(canvas, col, row, rect);
    } catch (...) {
        canvas.brush = cellBrush();
        throw;
    }
    canvas.brush = cellBrush();
}

void ZIVGrid::DrawHeaderCell(TCanvas &canvas, int col, const TRect &rect)
{
    // Positions past the core's column count, possible while counts lag behind, get a plain fill
    // in the current brush.
    if (col >= viewColumnCount()) {
        canvas.fillRect(rect);
        return;
    }
    const ZIVGridColumn &column = *visibleColumns()[std::size_t(col)];
    canvas.brush.color = fixedColor;
    canvas.fillRect(rect);
    canvas.font.style = fsBold;
    canvas.textRect(rect, rect.left + 5, rect.top + 1, column.caption());
    DrawHeaderCellSortingInfo(canvas, column, rect);
    DrawHeaderCellFilteringInfo(canvas, column, rect);
}

void ZIVGrid::DrawHeaderCellSortingInfo(TCanvas &canvas, const ZIVGridColumn &column,
                                        const TRect &rect)
{
    const TSortInfo info = sorter().sortInfo(column);
    // A negative position means the column is not part of the sort order.
    if (info.position < 0)
        return;
    canvas.font.style = 0;
    canvas.font.name = "Tahoma";
    canvas.font.size = 6;
    const std::string number = std::to_string(info.position);
    TRect area = rect;
    // The number is right-aligned 7 pixels from the cell's right edge, in the room contentsWidth
    // reserves.
    area.left = rect.right - canvas.textWidth(number) - 7;
    canvas.textRect(area, area.left, area.top, number);

    canvas.penColor = clBlack;
    // A vertical stroke 5 pixels from the right runs from 2 pixels below the top to a third of the
    // height above the bottom; ascending adds a tick at its top, descending one at its bottom.
    // With a cell 18 high that bottom is 6 pixels up.
    const int x = rect.right - 5;
    const int yTop = rect.top + 2;
    const int yBottom = rect.bottom - (rect.bottom - rect.top) / 3;
    canvas.moveTo(x, yBottom);
    canvas.lineTo(x, yTop);
    if (info.ascending) {
        canvas.lineTo(x + 3, yTop + 3);
    } else {
        canvas.moveTo(x, yBottom);
        canvas.lineTo(x + 3, yBottom - 3);
    }
}

void ZIVGrid::DrawHeaderCellFilteringInfo(TCanvas &canvas, const ZIVGridColumn &column,
                                          const TRect &rect)
{
    if (!column.isFiltered())
        return;
    canvas.brush.color = clRed;
    // The filter mark is a red 3-by-3 square in the header's top-left corner.
    canvas.fillRect(TRect{rect.left, rect.top, rect.left + 3, rect.top + 3});
}

void ZIVGrid::DrawDataCell(TCanvas &canvas, int col, int row, const TRect &rect)
{
    canvas.brush.color = GetCellColor();
    // Counts lag behind the model while updates are suspended.
    if (rows().empty() || row - 1 >= rowNum() || col >= viewColumnCount()) {
        canvas.fillRect(rect);
        return;
    }
    ZIVGridRow &gridRow = *rows()[std::size_t(row - 1)];
    const bool selected = gridRow.isSelected();
    const bool focused = &gridRow == GetFocusedRow();
    // The flags are passed to the cell's own draw for cells with content.
    const TGridDrawState state = (selected ? gdSelected : 0u) | (focused ? gdFocused : 0u);
    ZIVGridCell &cell = gridRow.cell(*visibleColumns()[std::size_t(col)]);
    if (!cell.isEmpty()) {
        cell.draw(canvas, rect, state);
    } else {
        // An empty cell is filled in the cell colour, or in the selection colour when its row is
        // selected.
        if (selected)
            canvas.brush.color = GetSelectionColor();
        canvas.fillRect(rect);
    }
    // The hook runs after the cell is drawn, empty cells included, so its marks lie over the
    // value.
    if (OnDecorateCell)
        OnDecorateCell(canvas, cell, rect);
    if (focused) {
        // The frame spans the whole viewport width, so it is drawn again with each cell of the
        // focused row and reads as one outline around the row; frameRect takes its colour from the
        // brush.
        canvas.brush.color = clBtnFace;
        canvas.frameRect(TRect{0, rect.top, viewport()->width(), rect.bottom});
    }
}

void ZIVGrid::paintGridLines(QPainter &painter, int firstCol, int lastCol, int lastRow)
{
    // The caller has clipped the painter to one zone, so lines running past it are cut off.
    // Nothing is drawn for a zero line width or an empty column range.
    if (lineWidth <= 0 || lastCol < firstCol)
        return;
    const int bottom = cellRect(firstCol, lastRow).bottom() + 1;
    const int right = cellRect(lastCol, 0).right() + 1;
    const QColor line = palette().color(QPalette::Mid);
    // A vertical line follows each column, down past the last painted row; horizontal lines start
    // under the header and repeat every pitch across to the last column's line.
    for (int col = firstCol; col <= lastCol; ++col) {
        const QRect cell = cellRect(col, 0);
        painter.fillRect(QRect(cell.right() + 1, 0, lineWidth, bottom + lineWidth), line);
    }
    for (int y = rowHeight; y < bottom; y += rowPitch())
        painter.fillRect(QRect(0, y, right + lineWidth, lineWidth), line);
}

std::vector<ZIVGrid::Zone> ZIVGrid::zones() const
{
    // The scrolling zone covers everything right of the frozen edge, the frozen zone everything
    // left of it; with nothing pinned the frozen zone is empty and callers skip it. Each zone
    // carries its range of columns.
    const int frozen = frozenInView();
    const int edge = frozenEdge();
    const QRect view = viewport()->rect();
    return {{QRect(edge, 0, view.width() - edge, view.height()), frozen, colCount()},
            {QRect(0, 0, edge, view.height()), 0, frozen}};
}

std::pair<int, int> ZIVGrid::columnsMeeting(const Zone &zone, const QRect &part) const
{
    // Starting with first past end means a zone no column meets returns first >= end. A column
    // counts if its span, trailing line included, overlaps the part.
    int first = zone.end, end = zone.first;
    for (int col = zone.first; col < zone.end; ++col) {
        const QRect rect = cellRect(col, 0);
        if (rect.right() + lineWidth < part.left() || rect.left() > part.right())
            continue;
        first = std::min(first, col);
        end = col + 1;
    }
    return {first, end};
}

int ZIVGrid::lastPaintedRow() const
{
    // Unlike visibleRowCount, a row cut off at the bottom is included: with a pitch of 20 and a
    // view 250 high, rows topRow to topRow + 11 are painted though only 11 fit whole. Capped at
    // the last row in view.
    return std::min(viewRows - 1,
                    topRow + std::max(0, viewport()->height() - rowPitch()) / rowPitch());
}

void ZIVGrid::paintZoneCells(TCanvas &canvas, const QRect &part, std::pair<int, int> columns)
{
    const int lastRow = lastPaintedRow();
    // Each column paints its header and the rows from topRow to the last painted row; cells
    // outside the part are skipped.
    const auto paintCell = [&](int col, int row) {
        const QRect rect = cellRect(col, row);
        if (rect.intersects(part))
            DrawCell(canvas, col, row, toTRect(rect));
    };
    for (int col = columns.first; col < columns.second; ++col) {
        paintCell(col, 0);
        for (int row = topRow; row <= lastRow; ++row)
            paintCell(col, row);
    }
}

void ZIVGrid::paintCells(TCanvas &canvas, const QRect &area)
{
    // Paints the cells of each zone into the caller's canvas, without background, grid lines or
    // clipping.
    for (const Zone &zone : zones()) {
        const QRect part = zone.rect & area;
        if (!part.isEmpty())
            paintZoneCells(canvas, part, columnsMeeting(zone, part));
    }
}

void ZIVGrid::paintView(QPainter &painter, const QRect &area)
{
    // The whole area gets the background first, so the space right of the last column and below
    // the last row shows it.
    painter.fillRect(area, toQColor(backgroundColor, palette()));
    if (colCount() == 0)
        return;
    // The canvas wraps this painter for the cell code and starts with the cell brush, which
    // DrawCell restores after each cell.
    QtCanvas canvas(&painter, palette());
    canvas.brush = cellBrush();
    // Only the columns and rows that meet the area are painted; a scrolled cell never shows
    // in the frozen part.
    for (const Zone &zone : zones()) {
        const QRect part = zone.rect & area;
        if (part.isEmpty())
            continue;
        const auto columns = columnsMeeting(zone, part);
        if (columns.first >= columns.second)
            continue;
        // Each zone is clipped to its own part, so a scrolled column sliding under the pinned ones
        // is cut at the frozen edge.
        painter.setClipRect(part);
        paintGridLines(painter, columns.first, columns.second - 1, lastPaintedRow());
        paintZoneCells(canvas, part, columns);
    }
    painter.setClipping(false);
}

void ZIVGrid::paintEvent(QPaintEvent *event)
{
    // QAbstractScrollArea paints on its viewport, so the painter is opened there.
    QPainter painter(viewport());
    try {
        paintView(painter, event->rect());
    } catch (const std::exception &error) {
        // No box inside a paint event: it would paint again beneath it. Show it once, later.
        if (paintErrorPending)
            return;
        // The flag keeps repeated paint failures from queueing more boxes; it is cleared only
        // after the modal box closes, and the timer's context object drops the call if the widget
        // is gone first.
        paintErrorPending = true;
        const QString message = toQString(error.what());
        QTimer::singleShot(0, this, [this, message] {
            showError(message);
            paintErrorPending = false;
        });
    }
}

// ---- boxes

void ZIVGrid::showMessage(const QString &text)
{
    QMessageBox::information(this, QGuiApplication::applicationDisplayName(), text);
}

void ZIVGrid::showError(const QString &message)
{
    QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), message);
}

std::optional<QString> ZIVGrid::askText(const QString &caption, const QString &prompt,
                                        const QString &text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
    // A cancelled dialog gives nullopt, so it differs from an empty answer.
    if (!ok)
        return std::nullopt;
    return answer;
}

void ZIVGrid::guarded(const std::function<void()> &work)
{
    // Runs work through reportingErrors with a reporter that shows any message it passes in an
    // error box.
    reportingErrors(work, [this](const std::string &message) { showError(toQString(message)); });
}

// ---- mouse

int ZIVGrid::sizingBorderAt(QPoint pos) const
{
    // Only the header row offers borders. A column's border is its right edge; scanning left to
    // right, the first within sizingZone pixels wins, and the result is that column.
    if (rowAt(pos.y()) != 0)
        return -1;
    const int frozen = frozenInView();
    const int edge = frozenEdge();
    for (int col = 0; col < colCount(); ++col) {
        const int border = columnLeft(col) + colWidths[std::size_t(col)];
        // A scrolled border under the frozen part cannot be grabbed.
        if (col >= frozen && border < edge)
            continue;
        if (std::abs(pos.x() - border) <= sizingZone)
            return col;
    }
    return -1;
}

void ZIVGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The border is taken from the press itself, so a drag starting on it resizes; the press still
    // goes on to MouseDown, whose header handling ignores presses within borderZone of a border.
    if (event->button() == Qt::LeftButton)
        sizingColumn = sizingBorderAt(pos);
    guarded([&] {
        MouseDown(event->button(), withoutKeypad(event->modifiers()), pos,
                  event->globalPosition().toPoint());
    });
}

void ZIVGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos,
                        QPoint globalPos)
{
    const int row = rowAt(pos.y());
    if (row == 0) {
        headerMouseDown(button, modifiers, pos, globalPos);
        return;
    }
    // A press below the last row or on the empty grid's blank row touches no row.
    if (row <= 0 || rowNum() == 0 || row - 1 >= rowNum())
        return;
    // current follows the click so the keys move on from here.
    current = row;
    ZIVGridRow &clicked = *getRow(row - 1, true);
    rowMouseDown(button, modifiers, clicked);
    // The focus is set after rowMouseDown, because a Shift click takes the previously focused row
    // as its anchor.
    SetFocusedRow(&clicked);
    viewport()->update();
    if (button == Qt::LeftButton)
        emit OnClick();
}

void ZIVGrid::headerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos,
                              QPoint globalPos)
{
    // Only a sortable grid reacts to header presses. Requiring the same column at x - borderZone
    // and x + borderZone makes presses near a border do nothing here.
    if (!GetSorted())
        return;
    const int col = columnAt(pos.x() - borderZone);
    // Near a border the press resizes; beyond the last column there is nothing to sort.
    if (col < 0 || col != columnAt(pos.x() + borderZone) || col >= viewColumnCount())
        return;
    // Remembered for the header menu's items, which act on this column.
    menuColumn_ = visibleColumns()[std::size_t(col)];
    // Only Shift and Ctrl reach headerClick; other modifiers are dropped.
    if (button == Qt::LeftButton)
        headerClick(*menuColumn_, modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
    else if (button == Qt::RightButton && headerMenu_)
        headerMenu_->popup(globalPos);
}

void ZIVGrid::rowMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, ZIVGridRow &row)
{
    // Ctrl toggles one row and keeps the rest; Shift adds the rows from the focused row to this
    // one, this row being the anchor when none is focused; a plain click leaves this row as the
    // only selection. A right click on an unselected row selects only it, while on a selected row
    // the selection stays.
    if (button == Qt::LeftButton) {
        if (modifiers & Qt::ControlModifier) {
            row.toggleSelection();
        } else if (modifiers & Qt::ShiftModifier) {
            if (!GetFocusedRow())
                SetFocusedRow(&row);
            const ZIVGridUpdate update(*this);
            selectDisplayRange(GetFocusedRow()->index(), row.index());
        } else {
            emptySelection();
            row.select();
        }
    } else if (button == Qt::RightButton && !row.isSelected()) {
        emptySelection();
        row.select();
    }
}

void ZIVGrid::selectDisplayRange(int from, int to)
{
    // Order-free and clamped to the model's rows: from 7 to 3 selects 3 to 7. Rows are only added;
    // earlier selections stay.
    const int first = std::max(0, std::min(from, to));
    const int last = std::min(rowNum() - 1, std::max(from, to));
    for (int index = first; index <= last; ++index)
        getRow(index, true)->select();
}

void ZIVGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (sizingColumn >= 0 && (event->buttons() & Qt::LeftButton)) {
        guarded([&] {
            // The width is the distance from the column's left edge to the pointer, at least
            // minDragWidth; since no refit runs, setColWidth stores it as the column's size too.
            setColWidth(sizingColumn, std::max(minDragWidth, pos.x() - columnLeft(sizingColumn)));
        });
        return;
    }
    viewport()->setCursor(sizingBorderAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void ZIVGrid::mouseReleaseEvent(QMouseEvent *)
{
    sizingColumn = -1;
}

void ZIVGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int border = sizingBorderAt(pos);
    // A double click on a border fits that column to its caption and cells; on a data row it is
    // passed on as OnDblClick. The press before it has already selected the row.
    if (border >= 0 && event->button() == Qt::LeftButton) {
        guarded([&] { fitColumnToContents(border); });
        return;
    }
    const int row = rowAt(pos.y());
    if (row > 0 && row - 1 < rowNum())
        guarded([this] { emit OnDblClick(); });
}

void ZIVGrid::wheelEvent(QWheelEvent *event)
{
    // One row per notch, whatever the system's wheel setting.
    wheelRemainder += event->angleDelta().y();
    // Deltas are summed until a full step of 120 is reached, so high-resolution wheels and
    // touchpads scroll too: two events of 60 make one notch. Division and % both round toward
    // zero, so -180 gives -1 notch with -60 left over. A positive delta, away from the user, moves
    // the view up.
    const int notches = wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder %= QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        guarded([&] { SettopRowNumber(topRow - notches); });
    event->accept();
}

// ---- keys

void ZIVGrid::keyPressEvent(QKeyEvent *event)
{
    // Stays true if KeyDown does not return, so a key whose handling failed is not passed on.
    bool handled = true;
    guarded([&] { handled = KeyDown(event->key(), withoutKeypad(event->modifiers())); });
    // Keys the grid has no use for go to the window (Return, Escape).
    if (!handled)
        event->ignore();
}

bool ZIVGrid::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        MoveByKeyDown(key, modifiers);
        return true;
    case Qt::Key_C:
        if (ctrl)
            copyToClipboard();
        return true;
    case Qt::Key_I:
        if (ctrl)
            showSystemHiddenData();
        return true;
    case Qt::Key_N:
        if (ctrl)
            showMessage("The number of the rows is " + QString::number(rowNum()));
        return true;
    case Qt::Key_F9:
        // F9 flips the core's smart drawing selection and refreshes the view.
        SetSmartDrawingSelection(!GetSmartDrawingSelection());
        Change();
        return true;
    case Qt::Key_F11:
        if (modifiers & Qt::ShiftModifier)
            fitColumnsToData();
        else
            fitColumnsToGrid();
        return true;
    default:
        // Other keys are announced to listeners first, then handed to baseKeyDown, whose answer
        // decides whether the window gets them.
        emit OnKeyDown(key, modifiers);
        return baseKeyDown(key);
    }
}

// The platform grid's own keys: Home and End go to the first and last row and focus it as an
// arrow key would, so the next arrow key moves on from there; Left and Right scroll sideways by
// a column; anything else is left to the window.
bool ZIVGrid::baseKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End: {
        // Starting from the focused row lets focusCurrentRow compare against the position the user
        // sees.
        syncCurrentWithFocus();
        const int old = current;
        moveCurrentTo(key == Qt::Key_Home ? 1 : viewRows - 1);
        focusCurrentRow(old);
        viewport()->update();
        emit OnClick();
        break;
    }
    case Qt::Key_Left:
        scrollByColumn(-1);
        break;
    case Qt::Key_Right:
        scrollByColumn(1);
        break;
    default:
        return false;
    }
    return true;
}

// As a row-selecting grid does: the first scrolling column in view steps by one, and the one it
// steps to starts at the frozen edge, so it is seen whole and never under the frozen columns.
void ZIVGrid::scrollByColumn(int direction)
{
    QScrollBar *bar = horizontalScrollBar();
    const int value = bar->value();
    int target = direction < 0 ? 0 : bar->maximum();
    int offset = 0;
    // Offsets are measured from the first scrolling column, so each is the scroll value that puts
    // a column at the frozen edge; Right takes the first offset past the current value, Left the
    // last one below it. With widths 100, 120 and 80, line width 0 and a value of 150, Right goes
    // to 220 (or the maximum if smaller) and Left to 100. With nothing further, Right goes to the
    // maximum and Left to 0.
    for (int col = frozenInView(); col < colCount(); ++col) {
        if (direction > 0 && offset > value) {
            target = offset;
            break;
        }
        if (direction < 0 && offset < value)
            target = offset;
        offset += colWidths[std::size_t(col)] + lineWidth;
    }
    bar->setValue(std::min(target, bar->maximum()));
}

// After a sort or a rebuild the focused row may stand elsewhere than the current row; keys move
// from where the user sees the focus.
void ZIVGrid::syncCurrentWithFocus()
{
    ZIVGridRow *focused = GetFocusedRow();
    // The pointer is used only while the row at its index is still that very row.
    if (focused && getRow(focused->index(), false) == focused)
        current = focused->index() + 1;
}

// The row under the moved current position becomes the only selected, focused one.
void ZIVGrid::focusCurrentRow(int old)
{
    ZIVGridRow *row = getRow(current - 1, false);
    // Nothing changes when the position did not move, as at the first or last row, or when no row
    // stands there.
    if (current != old && row) {
        emptySelection();
        SetFocusedRow(row);
        row->select();
    }
}

void ZIVGrid::MoveByKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    syncCurrentWithFocus();
    const int old = current;
    // A page is the number of whole rows in view, at least 1.
    const int page = std::max(1, visibleRowCount());
    switch (key) {
    case Qt::Key_Up:
        moveCurrentTo(current - 1);
        break;
    case Qt::Key_Down:
        moveCurrentTo(current + 1);
        break;
    case Qt::Key_PageUp:
        moveCurrentTo(current - page);
        break;
    default:
        moveCurrentTo(current + page);
    }
    // Without modifiers the new row becomes the only selection; with Shift alone the rows from the
    // old position to the new one are added and the focus follows; any other combination only
    // moves and scrolls.
    if (modifiers == Qt::NoModifier) {
        focusCurrentRow(old);
    } else if (modifiers == Qt::ShiftModifier) {
        selectDisplayRange(old - 1, current - 1);
        if (ZIVGridRow *row = getRow(current - 1, false))
            SetFocusedRow(row);
    }
    viewport()->update();
    // These keys never reach KeyDown's default branch, so OnKeyDown is emitted here as well.
    emit OnClick();
    emit OnKeyDown(key, modifiers);
}

// ---- header menu

void ZIVGrid::Loaded()
{
    // The menu is built once; later calls leave it.
    if (!headerMenu_)
        createMenu();
}

void ZIVGrid::createMenu()
{
    headerMenu_ = new QMenu(this);
    headerMenu_->setObjectName("headerMenu");
    itemFilterEdit = headerMenu_->addAction("Filter - Edit");
    headerMenu_->addSeparator();
    itemSortClear = headerMenu_->addAction("Sort - Clear");
    itemSortAdd = headerMenu_->addAction("Sort - Add this column");
    itemSortRemove = headerMenu_->addAction("Sort - Remove this column");
    // addViewItems must run before the loop, which connects its actions too; every fixed item goes
    // through DoMenuClick, and the items that depend on the click are refreshed on aboutToShow.
    addViewItems();
    for (QAction *item : {itemFilterEdit, itemSortClear, itemSortAdd, itemSortRemove,
                          itemClearFilter, itemHideColumn, itemFitAll, itemCopyCsv, itemExportCsv})
        connect(item, &QAction::triggered, this, [this, item] { DoMenuClick(item); });
    connect(headerMenu_, &QMenu::aboutToShow, this, [this] { prepareHeaderMenu(); });
}

// What the user does with the view itself: filters off, columns shown and hidden, widths,
// the rows as CSV.
void ZIVGrid::addViewItems()
{
    // This separator marks where the view's items begin; createAddColumnMenu inserts its submenu
    // before it.
    viewItemsStart = headerMenu_->addSeparator();
    itemClearFilter = headerMenu_->addAction("Clear filter");
    itemHideColumn = headerMenu_->addAction("Hide column");
    columnsMenu = headerMenu_->addMenu("Columns");
    columnsMenu->setObjectName("columnsMenu");
    headerMenu_->addSeparator();
    itemFitAll = headerMenu_->addAction("Fit all columns");
    itemCopyCsv = headerMenu_->addAction("Copy as CSV");
    itemExportCsv = headerMenu_->addAction("Export to CSV…");
}

// The items that depend on the column under the click and on which columns are shown.
void ZIVGrid::prepareHeaderMenu()
{
    // Clear filter is shown only when the column under the click is filtered.
    itemClearFilter->setVisible(menuColumn_ && menuColumn_->isFiltered());
    // The last shown column stays: without a header there is no menu to bring the others back.
    itemHideColumn->setEnabled(menuColumn_ && viewColumnCount() > 1);
    fillColumnsMenu();
}

void ZIVGrid::fillColumnsMenu()
{
    // Rebuilt on every showing, so it reflects visibility changed elsewhere. System-hidden columns
    // are not offered, the rest appear in position order, checked when shown; the only shown
    // column's item is disabled so it cannot be unchecked.
    columnsMenu->clear();
    std::vector<const ZIVGridColumn *> choosable;
    for (const auto &entry : columns())
        if (entry.second->visibility() != ZIVGridColumn::systemHidden)
            choosable.push_back(entry.second.get());
    std::sort(choosable.begin(), choosable.end(),
              [](const auto *a, const auto *b) { return a->position() < b->position(); });
    for (const ZIVGridColumn *column : choosable) {
        QAction *item = columnsMenu->addAction(toQString(column->caption()));
        const bool shown = column->visibility() == ZIVGridColumn::visible;
        item->setCheckable(true);
        item->setChecked(shown);
        item->setEnabled(!shown || viewColumnCount() > 1);
        // By name: the columns may be rebuilt while the menu lives.
        const std::string name = column->name();
        // toggled fires as the user checks or unchecks the item.
        connect(item, &QAction::toggled, this, [this, name](bool show) {
            guarded([&] {
                if (ZIVGridColumn *chosen = getColumn(name, false))
                    chosen->setVisibility(show ? ZIVGridColumn::visible : ZIVGridColumn::hidden);
            });
        });
    }
}

QAction *ZIVGrid::headerMenuItem(const QString &caption) const
{
    // Searches the top-level items by exact text; items inside submenus are not reached. Null
    // before the menu exists.
    if (!headerMenu_)
        return nullptr;
    for (QAction *item : headerMenu_->actions())
        if (item->text() == caption)
            return item;
    return nullptr;
}

void ZIVGrid::createAddColumnMenu()
{
    if (!headerMenu_)
        return;
    // System-hidden columns are left out; stable sorting keeps equal captions in the order
    // columns() gives them.
    std::vector<const ZIVGridColumn *> sortable;
    for (const auto &entry : columns())
        if (entry.second->visibility() != ZIVGridColumn::systemHidden)
            sortable.push_back(entry.second.get());
    std::stable_sort(sortable.begin(), sortable.end(),
                     [](const auto *a, const auto *b) { return a->caption() < b->caption(); });
    // With the sort items, before the view's own.
    QMenu *submenu = new QMenu("Sort - Add column ...", headerMenu_);
    headerMenu_->insertMenu(viewItemsStart, submenu);
    for (const ZIVGridColumn *column : sortable) {
        // By name: the columns may be rebuilt while the menu lives.
        const std::string name = column->name();
        connect(submenu->addAction(toQString(column->caption())), &QAction::triggered, this,
                [this, name] { DoMenuAddSortClick(name); });
    }
}

void ZIVGrid::DoMenuClick(QAction *item)
{
    guarded([&] {
        // Items that act on a column do nothing when none was clicked. Hide is checked again
        // against the last shown column, since the item's enabled state is set only when the menu
        // opens.
        if (item == itemSortClear)
            menuSortClear();
        else if (menuColumn_ && item == itemFilterEdit)
            editFilter(*menuColumn_);
        else if (menuColumn_ && item == itemSortAdd)
            menuSortAddThisColumn(*menuColumn_);
        else if (menuColumn_ && item == itemSortRemove)
            menuSortRemoveThisColumn(*menuColumn_);
        else if (menuColumn_ && item == itemClearFilter)
            menuColumn_->setFilter("");
        else if (menuColumn_ && item == itemHideColumn && viewColumnCount() > 1)
            menuColumn_->setVisibility(ZIVGridColumn::hidden);
        else if (item == itemFitAll)
            fitAllColumns();
        else if (item == itemCopyCsv)
            copyAsCsv();
        else if (item == itemExportCsv)
            exportToCsv();
        // Runs after any item, inside guarded, so a failing item skips the refresh.
        Change();
    });
}

void ZIVGrid::DoMenuAddSortClick(const std::string &columnName)
{
    guarded([&] {
        // The column is looked up by name when chosen; a name no longer present is ignored.
        if (ZIVGridColumn *column = getColumn(columnName, false))
            menuSortAddColumn(*column);
    });
}

void ZIVGrid::editFilter(ZIVGridColumn &column)
{
    const std::optional<QString> answer = askText("Filter for " + toQString(column.caption()),
                                                  filterPrompt, toQString(column.filterText()));
    // Cancelling keeps the filter; an empty answer is passed as the empty filter, as Clear filter
    // does.
    if (answer)
        column.setFilter(answer->toStdString());
}

// ---- clipboard and system-hidden values

std::string ZIVGrid::clipboardText(std::optional<std::string_view> extra) const
{
    // Tab-separated: one line of visible captions, with extra as an added header field, then one
    // line per row in rows() with its visible cells; the rows get no field for extra.
    std::string text;
    const TZIVGridVisibleColumns &shown = visibleColumns();
    for (std::size_t i = 0; i < shown.size(); ++i)
        text.append(i ? "\t" : "").append(shown[i]->caption());
    if (extra)
        text.append("\t").append(*extra);
    text += '\n';
    for (const ZIVGridRow *row : rows()) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            text.append(i ? "\t" : "").append(row->cell(*shown[i]).asString());
        text += '\n';
    }
    return text;
}

void ZIVGrid::copyToClipboard(std::optional<std::string_view> extra)
{
    QGuiApplication::clipboard()->setText(toQString(clipboardText(extra)));
}

namespace {

QString rowsText(std::size_t rows)
{
    return rows == 1 ? QString("1 row") : QString("%1 rows").arg(rows);
}

} // namespace

void ZIVGrid::copyAsCsv()
{
    QGuiApplication::clipboard()->setText(toQString(csvText(*this)));
    // The empty path tells csvDone listeners that nothing was written to disk.
    emit csvDone(rowsText(rows().size()) + " copied as CSV.", QString());
}

void ZIVGrid::exportToCsv()
{
    // The suggestion comes from csvSuggestion when set, otherwise the object name, or table, with
    // .csv in the home folder. An empty path means the dialog was cancelled.
    const QString name = objectName().isEmpty() ? QString("table") : objectName();
    const QString path =
        askSaveFileName(csvSuggestion ? csvSuggestion() : QDir::home().filePath(name + ".csv"));
    if (path.isEmpty())
        return;
    // A byte order mark, so that spreadsheets read the file as UTF-8.
    QString reason;
    if (!writeCsvFile(path, "\xEF\xBB\xBF" + csvText(*this), reason)) {
        showError("The CSV file could not be written.\n" + path + ": " + reason);
        return;
    }
    emit csvDone(rowsText(rows().size()) + " exported to " + QDir::toNativeSeparators(path) + ".",
                 path);
}

bool ZIVGrid::writeCsvFile(const QString &path, const std::string &text, QString &reason)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves any existing file unchanged; the error text is taken before cancelWriting
    // discards the temporary file.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
                         file.commit();
    if (!written) {
        reason = file.errorString();
        file.cancelWriting();
    }
    return written;
}

QString ZIVGrid::askSaveFileName(const QString &suggested)
{
    // Returns an empty string when cancelled.
    return QFileDialog::getSaveFileName(this, "Export to CSV", suggested,
                                        "CSV files (*.csv);;All files (*)");
}

// ---- tooltips: the header's column hints, a data cell's own hint

bool ZIVGrid::viewportEvent(QEvent *event)
{
    // Tooltip events are answered here and marked handled so the base class does not show its own.
    if (event->type() == QEvent::ToolTip) {
        showHint(static_cast<QHelpEvent *>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

std::string ZIVGrid::hintAt(QPoint pos)
{
    const int col = columnAt(pos.x());
    const int row = rowAt(pos.y());
    // Outside the columns or above the view there is no hint. The header gives the column's hint;
    // a data cell asks OnCellHint, if set, and a failure there is reported and yields no hint.
    if (col < 0 || col >= viewColumnCount() || row < 0)
        return {};
    ZIVGridColumn &column = *visibleColumns()[std::size_t(col)];
    if (row == 0)
        return column.hint();
    if (!OnCellHint || row - 1 >= rowNum())
        return {};
    std::string hint;
    guarded([&] { hint = OnCellHint(rows()[std::size_t(row - 1)]->cell(column)); });
    return hint;
}

void ZIVGrid::showHint(QHelpEvent *event)
{
    const std::string hint = hintAt(event->pos());
    // No hint hides any tip still shown.
    if (hint.empty()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    const int col = columnAt(event->pos().x());
    // The cell's rectangle makes Qt hide the tip once the pointer leaves that cell.
    QToolTip::showText(event->globalPos(), toQString(hint), viewport(),
                       cellRect(col, rowAt(event->pos().y())));
}

std::string ZIVGrid::systemHiddenText()
{
    std::string text;
    // Lists caption and value of every system-hidden column for the focused row, in columns()
    // order; with no focused row the text is empty.
    const ZIVGridRow *focused = GetFocusedRow();
    if (!focused)
        return text;
    for (const auto &[name, column] : columns())
        if (column->visibility() == ZIVGridColumn::systemHidden)
            text.append(column->caption())
                .append(": ")
                .append(focused->cell(*column).asString())
                .append("\n");
    return text;
}

void ZIVGrid::showSystemHiddenData()
{
    showMessage(toQString(systemHiddenText()));
}

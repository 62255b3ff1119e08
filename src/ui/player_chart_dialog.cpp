/*
 * Charts one player's values over the stored downloads in a dialog. Each charted level field gets
 * a line on a level axis that names the level words, and the skill index gets a dashed line on its
 * own axis. `showPlayer` builds a fresh chart on each call, filling `lines` with each series, its
 * field and the download moment of each kept point. `ringEqualDots`, `addAxes` and `hoverAt` all
 * go through `lines`, so it must match the chart on show. A hover maps back through the stored
 * moments to name the dot's date.
 */
#include "ui/player_chart_dialog.h"

#include "players/development_chart.h"
#include "players/player.h"
#include "qt_text/qt_text.h"
#include "ui/error_display.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Ten colours told apart easily, also by most of those who see colours differently.
constexpr std::array<QRgb, 10> lineColours{0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
                                           0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};

// Turns a `TDateTime` into milliseconds since the epoch by way of its decoded parts, read by
// `QDateTime` as local time. Points and date labels both pass through it, so they line up.
qint64 chartTime(TDateTime moment)
{
    const DateTimeParts parts = decodeDateTime(moment);
    return QDateTime(QDate(parts.year, parts.month, parts.day),
                     QTime(parts.hour, parts.minute, parts.second, parts.millisecond))
        .toMSecsSinceEpoch();
}

} // namespace

// Builds only the widgets. The chart itself comes from `showPlayer`, and until then the view holds
// its own empty chart.
TfrmPlayerChart::TfrmPlayerChart(const SquadOwner &squad, QWidget *parent)
    : QDialog(parent), squad(squad)
{
    setObjectName("frmPlayerChart");
    resize(820, 540);
    auto *layout = new QVBoxLayout(this);
    lblPlayer = new QLabel(this);
    lblPlayer->setObjectName("lblPlayer");
    lblPlayer->setTextFormat(Qt::PlainText);
    QFont bold = lblPlayer->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblPlayer->setFont(bold);
    layout->addWidget(lblPlayer);
    lblSpan = new QLabel(this);
    lblSpan->setObjectName("lblSpan");
    lblSpan->setTextFormat(Qt::PlainText);
    layout->addWidget(lblSpan);
    chtDevelopment = new QChartView(this);
    chtDevelopment->setObjectName("chtDevelopment");
    chtDevelopment->setRenderHint(QPainter::Antialiasing);
    // Stretch 1: the chart takes all the height the labels and button leave.
    layout->addWidget(chtDevelopment, 1);
    auto *bottom = new QHBoxLayout;
    lblPoint = new QLabel(this);
    lblPoint->setObjectName("lblPoint");
    lblPoint->setTextFormat(Qt::PlainText);
    bottom->addWidget(lblPoint, 1);
    btnClose = new QPushButton("&Close", this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPlayerChart::showPlayer(std::int32_t playerId, const QString &name)
{
    const SquadHistory *history = squad.history();
    // Without a history, while the downloads are read, the series is empty. The lines then have no
    // points and the date axis keeps its default range.
    const PlayerSeries series = history ? seriesOf(*history, playerId) : PlayerSeries{};
    setWindowTitle("Development of " + name);
    lblPlayer->setText(name);
    lblSpan->setText(toQString(seriesSpanText(series)));
    lblPoint->setText("Point at a dot for its value; click a name in the legend to hide or show "
                      "its line.");
    // Emptied before the new lines are added. The old entries point into the old chart, which is
    // deleted below.
    lines.clear();
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    int index = 0;
    for (HistoryField field : chartedLevels)
        addLine(*chart, series, field, index++);
    // `index` carries on from the level lines, so the index line takes the next colour along.
    addLine(*chart, series, HistoryField::value, index);
    // Runs only once every line exists, since each line is compared with the lines after it.
    ringEqualDots();
    addAxes(*chart, series);
    for (QLegendMarker *marker : chart->legend()->markers())
        connect(marker, &QLegendMarker::clicked, this, [marker] {
            marker->series()->setVisible(!marker->series()->isVisible());
            // A hidden line keeps its legend entry, struck through, so it can come back.
            marker->setVisible(true);
            QFont font = marker->font();
            font.setStrikeOut(!marker->series()->isVisible());
            marker->setFont(font);
        });
    // `setChart` leaves the previous chart alone. It is deleted once replaced, taking its series
    // with it.
    QChart *old = chtDevelopment->chart();
    chtDevelopment->setChart(chart);
    delete old;
}

void TfrmPlayerChart::addLine(QChart &chart, const PlayerSeries &series, HistoryField field,
                              int index)
{
    auto *line = new QLineSeries(&chart);
    line->setName(toQString(chartLineName(field)));
    // The colour is picked by index modulo ten, so an eleventh line would reuse the first colour.
    QPen pen(QColor::fromRgb(lineColours[std::size_t(index) % lineColours.size()]));
    pen.setWidthF(field == HistoryField::value ? 2.5 : 2.0);
    if (field == HistoryField::value)
        pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    // A single download still shows as a dot.
    line->setPointsVisible(true);
    Line kept{line, field, {}};
    for (std::size_t i = 0; i < series.dates.size(); ++i) {
        const std::int32_t value = series.values[i][field];
        // -1 marks a download without this value. The line then joins the downloads on either
        // side, and `moments` still has one entry per appended point, which `hoverAt` relies on.
        if (value == -1)
            continue;
        line->append(double(chartTime(series.dates[i])), value);
        kept.moments.push_back(series.dates[i]);
    }
    chart.addSeries(line);
    // Entering shows the point's text. Leaving hides the tooltip but keeps the text below the
    // chart.
    connect(line, &QLineSeries::hovered, this, [this, line](QPointF point, bool entered) {
        if (entered)
            guarded([&] { hoverAt(line, point); });
        else
            QToolTip::hideText();
    });
    lines.push_back(std::move(kept));
}

// Level lines with equal values would hide each other: a dot is drawn larger by each later
// (upper) line through the same point, so equal dots show as rings, one for each line.
void TfrmPlayerChart::ringEqualDots()
{
    // Each later level line through the same point adds 4 px: with two of them, the dot is 7 + 8 =
    // 15 px.
    constexpr qreal dot = 7, ring = 4;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].field == HistoryField::value)
            continue;
        QLineSeries &line = *lines[i].series;
        line.setMarkerSize(dot);
        for (int point = 0; point < line.count(); ++point) {
            int above = 0;
            // The index line is left out. It stands on another axis, so an equal number there is
            // not the same spot on screen.
            for (std::size_t later = i + 1; later < lines.size(); ++later)
                above += lines[later].field != HistoryField::value &&
                         lines[later].series->points().contains(line.at(point));
            if (above > 0)
                line.setPointConfiguration(point, QXYSeries::PointConfiguration::Size,
                                           dot + ring * above);
        }
    }
}

void TfrmPlayerChart::addAxes(QChart &chart, const PlayerSeries &series)
{
    // The dates stand at the downloads themselves, at most five of them named.
    auto *dates = new QCategoryAxis(&chart);
    dates->setTitleText("download");
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    dates->setGridLineVisible(false);
    if (!series.dates.empty()) {
        for (const DateLabel &label : dateAxisLabels(series.dates, 5))
            dates->append(toQString(label.text), double(chartTime(label.moment)));
        const qint64 first = chartTime(series.dates.front());
        const qint64 last = chartTime(series.dates.back());
        // Room on either side keeps the first and last dots and their dates off the frame.
        const qint64 margin = first == last ? 24 * 3600 * 1000 : (last - first) / 12;
        dates->setRange(double(first - margin), double(last + margin));
    }
    chart.addAxis(dates, Qt::AlignBottom);

    // The level axis names its levels: "6 passable".
    auto *levels = new QCategoryAxis(&chart);
    levels->setTitleText("level");
    const int top = levelAxisTop(series);
    // Half a level of room above and below, so the dots at level 1 and at the top are not on the
    // frame.
    levels->setRange(0.5, top + 0.5);
    levels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Above 12 levels, only every other level is named: a top of 20 names 1, 3, …, 19.
    for (int level = 1; level <= top; level += top > 12 ? 2 : 1)
        levels->append(QString::number(level) + " " + toQString(levelWord(std::int8_t(level))),
                       level);
    chart.addAxis(levels, Qt::AlignLeft);

    auto *index = new QValueAxis(&chart);
    index->setTitleText("skill index (dashed)");
    index->setLabelFormat("%d");
    // The range reaches at least 10, else 10% above the highest index: 250 gives 275 before
    // `applyNiceNumbers` rounds it. A -1 never raises it.
    std::int32_t highest = 0;
    for (const PlayerValues &values : series.values)
        highest = std::max(highest, values[HistoryField::value]);
    index->setRange(0, std::max(10.0, highest * 1.1));
    index->applyNiceNumbers();
    chart.addAxis(index, Qt::AlignRight);

    // Every line shares the date axis. The index line takes the right axis, and every other line
    // the level axis.
    for (const Line &line : lines) {
        line.series->attachAxis(dates);
        line.series->attachAxis(
            line.field == HistoryField::value ? static_cast<QAbstractAxis *>(index) : levels);
    }
}

QString TfrmPlayerChart::hoverAt(QLineSeries *series, QPointF point)
{
    const auto hovered = std::find_if(lines.begin(), lines.end(),
                                      [series](const Line &l) { return l.series == series; });
    // A series not in `lines`, for example one from an older chart, or one without points, gives
    // empty text and shows nothing.
    if (hovered == lines.end() || series->count() == 0)
        return {};
    // The dot nearest in time: a hover lands anywhere on the line between two.
    int nearest = 0;
    // With dots at x = 10, 20 and 30 and a hover at 24, the gap of 4 to 20 is the smallest, so
    // `nearest` is 1.
    for (int i = 1; i < series->count(); ++i)
        if (std::abs(series->at(i).x() - point.x()) < std::abs(series->at(nearest).x() - point.x()))
            nearest = i;
    const QPointF dot = series->at(nearest);
    // Every shown line of the same axis through that dot, in the legend's order.
    const bool levels = hovered->field != HistoryField::value;
    std::vector<HistoryField> through;
    for (const Line &line : lines)
        if (line.series->isVisible() && (line.field != HistoryField::value) == levels &&
            line.series->points().contains(dot))
            through.push_back(line.field);
    // The level or index is rounded to a whole number. The date comes from `moments`, which
    // matches the series' point index.
    const QString text = toQString(chartPointText(through, std::int32_t(std::lround(dot.y())),
                                                  hovered->moments[std::size_t(nearest)]));
    lblPoint->setText(text);
    // At the dot itself, so the tooltip names what it stands beside.
    const QPointF inScene = chtDevelopment->chart()->mapToPosition(dot, series);
    QToolTip::showText(chtDevelopment->mapToGlobal(chtDevelopment->mapFromScene(inScene)), text,
                       chtDevelopment);
    return text;
}

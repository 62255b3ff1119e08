#pragma once

#include "players/squad_history.h"
#include "players/squad_owner.h"

#include <QDialog>

#include <vector>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;

// A player's development over every stored download: form and the eight skills on a level axis
// with the level words, the skill index on an axis of its own. A hover says a point's value and
// level word; a click on a legend entry hides or shows its line.
class TfrmPlayerChart : public QDialog
{
    Q_OBJECT

public:
    // Draws from the history of `squad`, which must outlive the dialog.
    explicit TfrmPlayerChart(const SquadOwner &squad, QWidget *parent = nullptr);

    // Draws the player's lines from the shown squad's history anew; none while it is read.
    void showPlayer(std::int32_t playerId, const QString &name);
    // What a hover at this point of a line says, and says it: in the tooltip and the line
    // below the chart. Empty when the line has no point.
    QString hoverAt(QLineSeries *line, QPointF point);

    QLabel *lblPlayer;
    QLabel *lblSpan;
    QChartView *chtDevelopment;
    QLabel *lblPoint;
    QPushButton *btnClose;

private:
    struct Line
    {
        QLineSeries *series;
        HistoryField field;
        std::vector<TDateTime> moments; // of the series' points
    };

    void addLine(QChart &chart, const PlayerSeries &series, HistoryField field, int index);
    void ringEqualDots();
    void addAxes(QChart &chart, const PlayerSeries &series);

    const SquadOwner &squad;
    std::vector<Line> lines;
};

/*
 * Builds a six-row grid of counter boxes, one caption column and then one column for the home side
 * and one for the away side, each box coloured for its side, and writes both teams' counts into
 * it. setTeams stores two team pointers, and update reads them on each call. Until both are set,
 * update changes nothing.
 */
#include "ui/live_summary_frame.h"

#include "live/live_match.h"
#include "ui/qt_colour.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// rowCaptions and counterNames are parallel to each other and to the label orders used in the
// constructor, update and showSide. Reordering only one of them puts counts on the wrong rows.
const char *const rowCaptions[] = {"Attempt",     "Missed",   "Goal",
                                   "Yellow card", "Red Card", "Injury"};
const char *const counterNames[] = {"Attempt", "Missed", "Goal", "YellowCard", "RedCard", "Injury"};

} // namespace

TframeLiveSummary::TframeLiveSummary(QWidget *parent) : TframeBase(parent)
{
    setObjectName("frLiveSummary");
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(2);
    QLabel **home[] = {&txtHomeAttempt,    &txtHomeMissed,  &txtHomeGoal,
                       &txtHomeYellowCard, &txtHomeRedCard, &txtHomeInjury};
    QLabel **away[] = {&txtAwayAttempt,    &txtAwayMissed,  &txtAwayGoal,
                       &txtAwayYellowCard, &txtAwayRedCard, &txtAwayInjury};
    for (int row = 0; row < 6; ++row) {
        auto *caption = new QLabel(rowCaptions[row], this);
        layout->addWidget(caption, row, 0);
        *home[row] = counterBox(counterNames[row], true);
        *away[row] = counterBox(counterNames[row], false);
        layout->addWidget(*home[row], row, 1);
        layout->addWidget(*away[row], row, 2);
    }
    // The empty fourth column takes the spare width, so the three used columns keep their natural
    // widths.
    layout->setColumnStretch(3, 1);
}

QLabel *TframeLiveSummary::counterBox(const char *name, bool home)
{
    auto *box = new QLabel("0", this);
    // For example, a home box named "YellowCard" gets the object name "txtHomeYellowCard", which
    // matches the member it is stored in.
    box->setObjectName(QString(home ? "txtHome" : "txtAway") + name);
    box->setFixedSize(25, 17);
    box->setAlignment(Qt::AlignCenter);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    QPalette palette = box->palette();
    const CounterColours colours = sideCounterColours(home);
    for (const auto &[role, colour] : {std::pair{QPalette::Window, colours.background},
                                       std::pair{QPalette::WindowText, colours.digits}})
        palette.setColor(role, toQColor(colour));
    box->setPalette(palette);
    // Without auto-fill the label does not paint its Window colour, so the side's background would
    // not show.
    box->setAutoFillBackground(true);
    return box;
}

void TframeLiveSummary::setTeams(const LiveTeam *home, const LiveTeam *away)
{
    homeTeam = home;
    awayTeam = away;
}

void TframeLiveSummary::update()
{
    // Before both teams are set, the boxes keep their last text, which starts as "0".
    if (!homeTeam || !awayTeam)
        return;
    showSide(*homeTeam, {txtHomeAttempt, txtHomeMissed, txtHomeGoal, txtHomeYellowCard,
                         txtHomeRedCard, txtHomeInjury});
    showSide(*awayTeam, {txtAwayAttempt, txtAwayMissed, txtAwayGoal, txtAwayYellowCard,
                         txtAwayRedCard, txtAwayInjury});
}

void TframeLiveSummary::showSide(const LiveTeam &team, const std::array<QLabel *, 6> &boxes)
{
    const int counts[] = {team.Attempt,    team.Missed,  team.Goal,
                          team.YellowCard, team.RedCard, team.Injury};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(QString::number(counts[i]));
}

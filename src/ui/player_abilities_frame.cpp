/*
 * Shows one player's eight skill levels as level words inside a group box, in two columns of four
 * caption and value pairs. The `lines` table names each pair's two labels, its caption and the
 * `Player` member it reads; the constructor turns it into `rows`, and `refresh` reads each value
 * through that member pointer. Built with a squad, the panel registers as its view and follows the
 * chosen player. `layOut` places the labels by the current font, never closer than the designed
 * places, and runs again on every font change.
 */
#include "ui/player_abilities_frame.h"

#include "players/player.h"
#include "qt_text/qt_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One caption and value pair: the object names of its two labels, the caption's text, and the
// `Player` member whose level the value label shows.
struct Line
{
    const char *captionName;
    const char *caption;
    const char *valueName;
    std::int8_t Player::*skill;
};

// Two columns of four: the skills in the record's order.
const Line lines[8] = {
    {"Label1", "Stamina", "lblStamina", &Player::stamina},
    {"Label2", "Playmaking", "lblPlaymaking", &Player::playmaking},
    {"Label3", "Winger", "lblWinger", &Player::winger},
    {"Label4", "Scoring", "lblScoring", &Player::scoring},
    {"Label9", "Keeper", "lblKeeper", &Player::goaltending},
    {"Label10", "Passing", "lblPassing", &Player::passing},
    {"Label11", "Defending", "lblDefending", &Player::defending},
    {"Label12", "Set Pieces", "lblSetPieces", &Player::setpieces},
};

// The designed places at the designed size; a larger font moves things right and down.
constexpr int designedWidth = 299, designedHeight = 89;
// Designed x places in pixels, left column first. `layOut` treats them as the least places, moving
// right only when the font needs it.
constexpr int captionLeft[2] = {16, 152};
constexpr int valueLeft[2] = {88, 224};
constexpr int rowPitch = 16;
constexpr int labelHeight = 15;
constexpr int rightMargin = 4, bottomMargin = 6;

// Plain text, so a caption or level word is never read as rich text.
QLabel *namedLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The widest word a value label can show.
int widestLevelWord(const QFontMetrics &metrics)
{
    int widest = 0;
    // Tries every level from -1 to 20 and keeps the widest advance, so the value column fits
    // whichever of these words a player has.
    for (int level = -1; level <= 20; ++level)
        widest =
            std::max(widest, metrics.horizontalAdvance(toQString(levelWord(std::int8_t(level)))));
    return widest;
}

} // namespace

TframePlayerAbilities::TframePlayerAbilities(QWidget *parent) : TframePlayerInfoBase(parent)
{
    GroupBox1 = new QGroupBox("Playing attributes", this);
    GroupBox1->setObjectName("GroupBox1");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox1);

    // `rows` and `lines` both hold eight entries, matched by index, so row i shows the skill of
    // `lines[i]`.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QLabel *caption = namedLabel(GroupBox1, lines[i].captionName);
        caption->setText(lines[i].caption);
        rows[i] = {caption, namedLabel(GroupBox1, lines[i].valueName), lines[i].skill};
    }
    // The named value labels are the widgets in `rows`, in the table's order: the left column's
    // four, then the right column's.
    lblStamina = rows[0].value;
    lblPlaymaking = rows[1].value;
    lblWinger = rows[2].value;
    lblScoring = rows[3].value;
    lblKeeper = rows[4].value;
    lblPassing = rows[5].value;
    lblDefending = rows[6].value;
    lblSetPieces = rows[7].value;
    layOut();
    refresh();
}

TframePlayerAbilities::TframePlayerAbilities(SquadOwner &squad, QWidget *parent)
    : TframePlayerAbilities(parent)
{
    // Set before `addView` and `playerChosen`, which reads through it. The parent-only constructor
    // leaves it null, and the destructor then skips `removeView`.
    this->squad = &squad;
    squad.addView(*this);
    playerChosen();
}

TframePlayerAbilities::~TframePlayerAbilities()
{
    if (squad)
        squad->removeView(*this);
}

void TframePlayerAbilities::playerChosen()
{
    // Needs `squad` to be set. It is reached from the squad constructor, and as a view of that
    // squad.
    setPlayer(squad->chosenPlayer());
    refresh();
}

void TframePlayerAbilities::changeEvent(QEvent *event)
{
    TframePlayerInfoBase::changeEvent(event);
    // A new font changes the text widths and heights, so the places and the frame's size are
    // worked out again.
    if (event->type() == QEvent::FontChange)
        layOut();
}

void TframePlayerAbilities::layOut()
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics captionMetrics(bold), valueMetrics(font());
    // At least 4 px. For example, an average character width of 7 gives a gap of 7 and a column
    // gap of 21.
    const int gap = std::max(4, valueMetrics.averageCharWidth());
    // The right pair stands clearly apart from the longest word of the left one.
    const int columnGap = 3 * gap;
    const int height = std::max({labelHeight, captionMetrics.height(), valueMetrics.height()});
    // Rows keep one pixel between them. A height of 18 gives a pitch of 19; small fonts keep the
    // designed 16.
    const int pitch = std::max(rowPitch, height + 1);
    // Below the group box's title, which grows with the font too.
    const int top = std::max(rowPitch, GroupBox1->contentsRect().top());
    const int valueWidth = widestLevelWord(valueMetrics);

    int left[2] = {captionLeft[0], 0}, valueAt[2] = {};
    for (int column = 0; column < 2; ++column) {
        // For example, with the left values at 88, 60 px wide, and a column gap of 21, the right
        // captions start at 169, not 152.
        if (column == 1)
            left[1] = std::max(captionLeft[1], valueAt[0] + valueWidth + columnGap);
        int captionWidth = 0;
        for (int i = 4 * column; i < 4 * column + 4; ++i)
            captionWidth =
                std::max(captionWidth, captionMetrics.horizontalAdvance(lines[i].caption));
        // The value starts one gap after the column's widest caption, or at its designed place if
        // that is further right.
        valueAt[column] = std::max(valueLeft[column], left[column] + captionWidth + gap);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int column = int(i) / 4, y = top + pitch * (int(i) % 4);
        rows[i].caption->setFont(bold);
        // The caption ends one gap before its value, so it is exactly as wide as that space.
        rows[i].caption->setGeometry(left[column], y, valueAt[column] - gap - left[column], height);
        rows[i].value->setGeometry(valueAt[column], y, valueWidth, height);
    }
    // With the designed metrics, the height is 16 + 48 + 15 + 6 = 85, so the designed 89 stays.
    // The size grows only past 299×89.
    const QSize needed(std::max(designedWidth, valueAt[1] + valueWidth + rightMargin),
                       std::max(designedHeight, top + 3 * pitch + height + bottomMargin));
    setMinimumSize(needed);
    // Both the minimum and the current size are set, so the frame shrinks back after a smaller
    // font too.
    resize(needed);
}

void TframePlayerAbilities::refresh()
{
    TframePlayerInfoBase::refresh();
    for (const Row &row : rows)
        row.value->setText(player ? toQString(levelWord(player->*row.skill)) : QString());
}

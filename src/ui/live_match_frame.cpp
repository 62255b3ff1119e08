/*
 * Shows one followed match as a page: a header with the team names, score and state, a commentary
 * box, an event list with the text of the clicked event, and a zero-height raw event grid. refresh
 * asks the MatchPageModel to render into a CommentaryBuffer and to report how much of the last
 * showing is still valid. It then appends only what is new to the box and the grids, and any
 * failure calls showAnew, so the next refresh rewrites everything. The page's tab in the enclosing
 * QTabWidget gets its caption, tooltip and highlight from showTab, which refresh reaches through
 * showHeader. The model is held by reference, and match refers into it.
 */
#include "ui/live_match_frame.h"

#include "Engine/errors.h"
#include "grid/core/grid_refill.h"
#include "grid/widget/ziv_grid.h"
#include "qt_text/qt_text.h"
#include "ui/error_display.h"
#include "ui/live_summary_frame.h"
#include "ui/qt_colour.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Writes runs at the end of a rich-text box as plain text with character formats, so a name
// from the service is never read as markup.
class TextEditSink : public StyledTextSink
{
public:
    // The cursor starts at the end of the document, so everything written goes after the existing
    // text.
    explicit TextEditSink(QTextEdit *edit) : cursor(edit->document())
    {
        cursor.movePosition(QTextCursor::End);
    }
    void appendPlain(std::string_view text) override { cursor.insertText(toQString(text)); }
    void appendPlayer(std::string_view name, Colour colour) override
    {
        // The previous format is restored after the name, so the text that follows is neither bold
        // nor coloured.
        const QTextCharFormat saved = cursor.charFormat();
        QTextCharFormat player = saved;
        player.setFontWeight(QFont::Bold);
        player.setForeground(toQColor(colour));
        cursor.insertText(toQString(name), player);
        cursor.setCharFormat(saved);
    }
    void endLine() override
    {
        // Moves to the end first, so the newline always closes the last line.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText("\n");
    }

private:
    QTextCursor cursor;
};

QLabel *headerText(QWidget *parent, const char *name, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text, so a team name from the service is never read as markup; the label shows bold
    // 24-pixel text in the given colour.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(24);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

ZIVGrid *eventGrid(QWidget *parent, const char *name, const std::vector<std::string> &headers,
                   const char *headersString)
{
    auto *grid = new ZIVGrid(parent);
    grid->setObjectName(name);
    // A match has a few hundred events: small row blocks keep twenty pages light.
    grid->setExtent(512);
    grid->SetHeaders(headers);
    grid->SetHeadersString(headersString);
    grid->SetSorted(true);
    grid->Loaded();
    return grid;
}

// The marker of a tab whose match brought events the user has not looked at yet.
const QIcon &highlightIcon()
{
    // Built once, at first use, and shared by every tab: a 12-pixel transparent square with a
    // 10-pixel orange disc inset by one pixel.
    static const QIcon icon = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(230, 110, 0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, 10, 10);
        return QIcon(pixmap);
    }();
    return icon;
}

// The score keeps the top of the header; the state line fills the rest under it.
constexpr int stateTextPixels = 11;
// In the header's fixed 41 pixels, the score takes pixel rows 0 to 28, and the state line starts
// at row 28 and is 13 pixels high (41 − 29 + 1), so it overlaps the score by one pixel.
constexpr int scoreHeight = 29;

} // namespace

// match refers to model.match, so setTeams receives pointers into the model, and these stay valid
// only while the model lives.
TframeLiveMatch::TframeLiveMatch(MatchPageModel &model, QWidget *parent)
    : TframeBase(parent), model(model), match(model.match)
{
    setObjectName("frameLiveMatch");
    buildHeader();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    txtMatchText = new QTextEdit(Splitter1);
    txtMatchText->setObjectName("txtMatchText");
    txtMatchText->setReadOnly(true);
    // Lines are dropped from the top at every poll; an undo history would keep them all.
    txtMatchText->setUndoRedoEnabled(false);
    txtMatchText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMatchText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Splitter1->addWidget(txtMatchText);
    Splitter1->addWidget(buildRightPart());
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);

    lstEvents = eventGrid(this, "lstEvents",
                          {"id;id;s", "Index", "Minute", "SubjectPlayerID", "SubjectTeamID",
                           "ObjectPlayerID", "EventKey", "EventText"},
                          "frameLiveMatch");
    // The raw grid is in the layout and is filled by every refresh, but with height 0 it takes no
    // room.
    lstEvents->setFixedHeight(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(panHeader);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(lstEvents);

    frLiveSummary->setTeams(&match.Home, &match.Away);

    // Moving the splitter rewrites the whole page, not just what is new.
    connectGuarded(Splitter1, &QSplitter::splitterMoved, this, &TframeLiveMatch::refreshWhole);
    connectGuarded(lstEvent, &ZIVGrid::OnClick, this, &TframeLiveMatch::lstEventClick);
    connectGuarded(btnRemove, &QPushButton::clicked, this, &TframeLiveMatch::btnRemoveClick);
    // Focus landing on any widget inside this page counts as entering it, which clears its
    // highlight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            FrameEnter();
    });
}

void TframeLiveMatch::buildHeader()
{
    panHeader = new QWidget(this);
    panHeader->setObjectName("panHeader");
    // 41 pixels high; FrameResize places the header's children by hand, as the header has no
    // layout.
    panHeader->setFixedHeight(41);
    txtHome = headerText(panHeader, "txtHome", toQColor(sideColour(true)));
    txtResult = headerText(panHeader, "txtResult", palette().color(QPalette::WindowText));
    // 86 pixels wide; FrameResize centres the state line on the score.
    txtResult->setFixedWidth(86);
    txtAway = headerText(panHeader, "txtAway", toQColor(sideColour(false)));
    lblState = new QLabel(panHeader);
    lblState->setObjectName("lblState");
    lblState->setTextFormat(Qt::PlainText);
    lblState->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont small = lblState->font();
    small.setPixelSize(stateTextPixels);
    lblState->setFont(small);
    btnRemove = new QPushButton("Remove", panHeader);
    btnRemove->setObjectName("btnRemove");
    btnRemove->setVisible(false);
}

QWidget *TframeLiveMatch::buildRightPart()
{
    auto *right = new QWidget(Splitter1);
    right->setObjectName("panRight");
    lblEventList = new QLabel("Events", right);
    lblEventList->setObjectName("lblEventList");
    frLiveSummary = new TframeLiveSummary(right);
    lstEvent = eventGrid(right, "lstEvent",
                         {"id;id;s", "Minute", "Event", "Player", "Opponent player"}, "lstEvents");
    // Cream both for the cells and for the empty background.
    lstEvent->setCellColor(clCream);
    lstEvent->setColor(clCream);
    txtEventText = new QTextEdit(right);
    txtEventText->setObjectName("txtEventText");
    txtEventText->setReadOnly(true);
    txtEventText->setFixedHeight(56);

    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(lblEventList);
    layout->addWidget(frLiveSummary);
    layout->addWidget(lstEvent, 1);
    layout->addWidget(txtEventText);
    return right;
}

void TframeLiveMatch::refresh()
{
    // Everything is rendered first (the lists read the names it works out); the box then shows
    // the newest lines, also those written before an error. Events shown before and untouched
    // since stay on screen; only the rest is written.
    CommentaryBuffer commentary;
    MatchPageModel::Refresh shown;
    try {
        shown = model.refresh(commentary);
    } catch (...) {
        // If rendering fails, the next refresh starts anew, and the box still gets the lines
        // rendered before the error, written as a full rewrite.
        model.showAnew();
        showCommentary(commentary, false);
        throw;
    }
    try {
        showCommentary(commentary, shown.keptEvents > 0);
        fillRawEvents(shown.keptEvents);
        fillEventList(shown.listed, shown.keptListed);
    } catch (...) {
        // If writing to the controls fails partway, showAnew makes the next refresh rewrite
        // everything instead of building on a half-written state.
        model.showAnew();
        throw;
    }
    // The header and the summary change only after a complete success.
    showHeader();
    frLiveSummary->update();
}

void TframeLiveMatch::refreshWhole()
{
    model.showAnew();
    refresh();
}

void TframeLiveMatch::showCommentary(const CommentaryBuffer &commentary, bool keepShown)
{
    // tail gives the first line to show within matchTextLimit and whether that line is cut.
    const CommentaryBuffer::Tail tail = commentary.tail(matchTextLimit);
    // Appending is exact only between whole lines: a cut line is written anew.
    const bool append = keepShown && tail.cut == 0 && shownText.cut == 0 &&
                        tail.line >= shownText.line && shownText.runs <= commentary.runCount();
    // Painting is held off until the box is written, so it is not redrawn run by run.
    txtMatchText->setUpdatesEnabled(false);
    if (append)
        // Lines that no longer fit leave at the top, the new ones join at the bottom.
        dropFirstLines(std::min(tail.line, shownText.lines) - shownText.line);
    else
        txtMatchText->clear();
    TextEditSink sink(txtMatchText);
    if (append)
        commentary.replayRuns(sink, std::max(shownText.runs, commentary.firstRunOf(tail.line)));
    else
        commentary.replay(sink, matchTextLimit);
    // Kept for the next call: the first shown line, its cut, and the buffer's line and run counts
    // at this point.
    shownText = {tail.line, tail.cut, commentary.lineCount(), commentary.runCount()};
    txtMatchText->setUpdatesEnabled(true);
    // A user follows a match for its latest events.
    txtMatchText->moveCursor(QTextCursor::End);
    // The scroll bar is also set to its maximum, so the newest line sits at the bottom of the
    // view.
    txtMatchText->verticalScrollBar()->setValue(txtMatchText->verticalScrollBar()->maximum());
}

void TframeLiveMatch::dropFirstLines(std::size_t count)
{
    // Nothing is dropped when the tail has not moved.
    if (count == 0)
        return;
    // One block per line.
    QTextCursor cursor(txtMatchText->document());
    cursor.movePosition(QTextCursor::Start);
    // Moving over count block boundaries selects the first count lines with their line breaks; for
    // example, a count of 2 ends the selection at the start of the third line.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, int(count));
    cursor.removeSelectedText();
}

void TframeLiveMatch::fillRawEvents(std::size_t kept)
{
    // The columns are resolved once, in the order in which the structured binding below unpacks
    // them.
    const auto columns =
        resolveColumns(*lstEvents, {"id", "Index", "Minute", "SubjectPlayerID", "SubjectTeamID",
                                    "ObjectPlayerID", "EventKey", "EventText"});
    // kept comes from the model's refresh: it is the number of events that were shown before and
    // are unchanged since.
    refillGrid(
        *lstEvents, match.Events,
        [&columns](ZIVGridRow &row, const auto &entry) {
            const auto &[id, index, minute, subject, team, object, key, text] = columns;
            const Event &event = entry.second;
            // The id column holds the event's Index, the key that lstEventClick looks up in
            // match.Events.
            row.cell(*id).setLong(event.Index);
            row.cell(*index).setLong(event.Index);
            row.cell(*minute).setInt(event.Minute);
            row.cell(*subject).setInt(event.SubjectPlayerID);
            row.cell(*team).setInt(event.SubjectTeamID);
            row.cell(*object).setInt(event.ObjectPlayerID);
            row.cell(*key).setString(event.EventKey);
            row.cell(*text).setString(event.EventText);
        },
        kept);
}

void TframeLiveMatch::fillEventList(const std::vector<const Event *> &listed, std::size_t kept)
{
    const auto columns =
        resolveColumns(*lstEvent, {"id", "Minute", "Event", "Player", "Opponent player"});
    refillGrid(
        *lstEvent, listed,
        [&columns](ZIVGridRow &row, const Event *event) {
            const auto &[id, minute, caption, player, opponent] = columns;
            row.cell(*id).setLong(event->Index);
            row.cell(*minute).setInt(event->Minute);
            row.cell(*caption).setString(event->caption());
            // Each name is paired with whether its player is on the home side, which picks the
            // name's colour; the row's tint follows the subject player's side.
            const std::pair<ZIVGridColumn *, std::pair<const kstring *, bool>> names[] = {
                {player, {&event->SubjectPlayerName, event->SubjectIsHome}},
                {opponent, {&event->ObjectPlayerName, event->ObjectIsHome}}};
            for (const auto &[column, name] : names) {
                ZIVGridCell &cell = row.cell(*column);
                cell.setString(*name.first);
                cell.setFontSource(srcOwn);
                cell.font().color = gridColour(sideColour(name.second));
            }
            row.setBrushSource(srcOwn);
            row.brush().color = gridColour(sideTint(event->SubjectIsHome));
        },
        kept);
    // The newest event comes into view, as in the commentary.
    if (listed.size() > kept)
        if (const ZIVGridRow *newest =
                lstEvent->getRowByValues({"id", std::to_string(listed.back()->Index)})) {
            // Scrolls only when rows were added beyond the kept ones, and then to the newest
            // event's row, no further than the bar's maximum.
            QScrollBar &rows = *lstEvent->verticalScrollBar();
            rows.setValue(std::min(newest->index(), rows.maximum()));
        }
}

void TframeLiveMatch::showHeader()
{
    txtHome->setText(toQString(match.Home.TeamName));
    txtAway->setText(toQString(match.Away.TeamName));
    txtResult->setText(toQString(match.resultText()));
    lblState->setText(toQString(pageStateText(model)));
    // The new state text can change the width it needs, so the header is laid out again.
    FrameResize();
    showTab();
}

QTabWidget *TframeLiveMatch::tabs() const
{
    // Walks up through the parents because the tab widget holds its pages inside an inner stacked
    // widget, so the direct parent is not the QTabWidget.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *tabWidget = qobject_cast<QTabWidget *>(up))
            return tabWidget;
    return nullptr;
}

QString TframeLiveMatch::tabCaption(const MatchPageModel &model)
{
    // An ampersand is doubled so that it shows as itself instead of marking a shortcut: "A & B"
    // becomes "A && B", which is displayed as "A & B".
    const QString caption = toQString(model.match.tabCaption()).replace('&', "&&");
    return model.waiting ? caption + " (waiting)" : caption;
}

QString TframeLiveMatch::tabToolTip(const MatchPageModel &model)
{
    if (model.waiting)
        return "The score of the last run; waiting for the service to send this match again." +
               (model.noAnswerSince.empty()
                    ? QString()
                    : " No answer since " + toQString(model.noAnswerSince) + ".");
    // Otherwise the tooltip is the goal alert text, followed by the state after a comma when there
    // is one.
    const QString state = toQString(pageStateText(model));
    return toQString(goalAlertText(model.match)) + (state.isEmpty() ? QString() : ", " + state);
}

void TframeLiveMatch::showTab()
{
    QTabWidget *tabWidget = tabs();
    const int index = tabWidget ? tabWidget->indexOf(this) : -1;
    // index is -1 once the tab has been removed, as TframeLive::removed does before hiding the
    // page; then nothing is changed.
    if (index < 0)
        return;
    // Nothing is new on the page the user has open.
    if (tabWidget->currentWidget() == this && isVisible())
        model.entered();
    tabWidget->setTabText(index, tabCaption(model));
    tabWidget->setTabToolTip(index, tabToolTip(model));
    // Colour and marker together: seen at a glance on any style, and the caption stays as it is.
    tabWidget->tabBar()->setTabTextColor(index, model.highlighted ? QColor(200, 80, 0) : QColor());
    tabWidget->setTabIcon(index, model.highlighted ? highlightIcon() : QIcon());
}

void TframeLiveMatch::lstEventClick()
{
    ZIVGridRow *row = lstEvent->GetFocusedRow();
    if (!row)
        return;
    Event &event = match.Events[row->cell(*lstEvent->getColumn("id", true)).getLong()];
    // The text box is cleared, and the event is rendered into it through the same sink as the
    // commentary.
    txtEventText->clear();
    TextEditSink sink(txtEventText);
    match.renderEvent(event, sink);
}

void TframeLiveMatch::btnRemoveClick()
{
    // TframeLive handles this signal by calling removeMatch.
    emit removeRequested(match.MatchID);
}

void TframeLiveMatch::FrameEnter()
{
    // Returns at once unless the page is highlighted, so the focus changes that call this do not
    // retitle the tab each time.
    if (!model.highlighted)
        return;
    model.entered();
    showTab();
}

void TframeLiveMatch::resizeEvent(QResizeEvent *event)
{
    TframeBase::resizeEvent(event);
    FrameResize();
}

void TframeLiveMatch::FrameResize()
{
    // With a 600-pixel header and the 86-pixel score, w = (600 − 86 − 21) / 2 = 246: home starts
    // at 7, the score at 260, and away at 353, ending at 599. The 21 pixels are the three 7-pixel
    // gaps.
    const int w = (panHeader->width() - txtResult->width() - 21) / 2;
    const int height = panHeader->height();
    txtHome->setGeometry(7, 0, w, height);
    txtResult->setGeometry(txtHome->x() + w + 7, 0, txtResult->width(), scoreHeight);
    // As wide as its text needs ("67' live (no answer since 14:02)"), centred under the score.
    const int stateWidth =
        std::min(panHeader->width(),
                 std::max(txtResult->width(),
                          lblState->fontMetrics().horizontalAdvance(lblState->text()) + 8));
    // For example, a text 150 pixels wide gives a width of 158, wider than the score, so the label
    // starts 36 pixels left of it, at 224, with y 28 and a height of 13.
    lblState->setGeometry(txtResult->x() + (txtResult->width() - stateWidth) / 2, scoreHeight - 1,
                          stateWidth, height - scoreHeight + 1);
    // Raised above the name labels, which it can overlap when it is wider than the score.
    lblState->raise();
    txtAway->setGeometry(txtResult->x() + txtResult->width() + 7, 0, w, height);
    // Placed at the right edge with four pixels spare, eight pixels down.
    btnRemove->move(panHeader->width() - btnRemove->width() - 4, 8);
}

/*
 * Runs the Live page: a Summary tab with its buttons and a grid of every followed match, one tab
 * per match, a timer that polls the service, and the goal sounds, tray icon and notices.
 * TframeLive acts as the LiveFollower's view: the follower calls created, merged, removed, takenIn
 * and noLongerFollowed, and the frame turns each call into tab, grid and tray changes. A match
 * restored from the last run gets only a placeholder tab, kept in unbuilt, until page builds its
 * real TframeLiveMatch on first opening or when the service sends the match. Every poll goes
 * through poll, which records failures in pollFailures and asks for an error box only on the first
 * failure of a kind. SessionLiveService turns each request into a session path and a fetch.
 */
#include "ui/live_frame.h"

#include "Engine/errors.h"
#include "Engine/history.h"
#include "Engine/match_state.h"
#include "grid/core/grid_refill.h"
#include "grid/widget/ziv_grid.h"
#include "live/summary_view.h"
#include "players/team.h"
#include "qt_text/qt_text.h"
#include "service/match_search.h"
#include "service/service_paths.h"
#include "service/session.h"
#include "ui/disabled_while.h"
#include "ui/error_display.h"
#include "ui/goal_sounds.h"
#include "ui/hourglass.h"
#include "ui/live_match_frame.h"
#include "ui/select_base_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <string>
#include <typeinfo>

namespace {

// Starts the timer again however the tick's work ends.
class RestartTimer
{
public:
    explicit RestartTimer(QTimer *timer) : timer(timer) {}
    // Runs also while an exception unwinds out of the scope, so the timer is started once whether
    // the tick's work returns or throws; copying is deleted so that no second copy starts it
    // again.
    ~RestartTimer() { timer->start(); }
    RestartTimer(const RestartTimer &) = delete;
    RestartTimer &operator=(const RestartTimer &) = delete;

private:
    QTimer *timer;
};

// The parent widget takes ownership; the object name is what findChild and the window tests find
// the button by.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(name);
    return result;
}

} // namespace

// Only addMatch and deleteMatch put matchId into the path, and viewNew ignores it. Poll::no is a
// plain session fetch; any other kind is a polling fetch that is told whether the user
// (Poll::byUser) or the timer asked.
kstring SessionLiveService::fetch(Request request, int matchId, Poll poll)
{
    kstring path;
    switch (request) {
    case Request::addMatch:
        path = servicePaths::liveAddMatch(matchId);
        break;
    case Request::deleteMatch:
        path = servicePaths::liveDeleteMatch(matchId);
        break;
    case Request::viewNew:
        path = servicePaths::liveViewNew();
        break;
    }
    return poll == Poll::no ? session.fetch(path) : session.pollFetch(path, poll == Poll::byUser);
}

int SessionLiveService::sessionsOpened() const
{
    return session.sessionsOpened();
}

void SessionLiveService::log(const kstring &response)
{
    session.log(response);
}

TframeLive::TframeLive(Troot &session, std::unique_ptr<LiveService> service, QWidget *parent,
                       TfrmSelectBase *matchSearch)
    : TframeBase(parent), service_(std::move(service)), follower(*service_, *this),
      session_(session), matchSearch_(matchSearch)
{
    setObjectName("frameLive1");
    pages = new QTabWidget(this);
    pages->setObjectName("pages");
    // The style cannot wrap tabs onto rows; scroll buttons keep every tab reachable instead.
    pages->setUsesScrollButtons(true);
    pages->setElideMode(Qt::ElideNone);
    // Creates the buttons, checkboxes and lstSummary that the connections below use, so it has to
    // run before them.
    tsSummary = buildSummaryTab();
    pages->addTab(tsSummary, "Summary");
    btnSummary = new QToolButton(pages);
    btnSummary->setObjectName("btnSummary");
    btnSummary->setText("Summary");
    btnSummary->setCheckable(true);
    btnSummary->setToolTip("Every followed match side by side");
    btnSummary->hide();
    pages->setCornerWidget(btnSummary, Qt::TopLeftCorner);
    // Setting the check here matters when Summary is already current: setCurrentWidget then
    // changes nothing and emits no currentChanged, yet the click has just toggled the checkable
    // button off.
    connect(btnSummary, &QToolButton::clicked, this, [this] {
        pages->setCurrentWidget(tsSummary);
        btnSummary->setChecked(true);
    });
    // Every resize of the tab widget goes through eventFilter, which checks again whether the tabs
    // still fit without the corner button.
    pages->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    matchTimer = new QTimer(this);
    matchTimer->setObjectName("matchTimer");
    // 60000 ms, so a poll is considered once a minute; matchTimerTimer stops the timer and
    // restarts it around each tick.
    matchTimer->setInterval(pollInterval);

    connectGuarded(btnAddMatch, &QPushButton::clicked, this, &TframeLive::btnAddMatchClick);
    connectGuarded(btnRemoveMatch, &QPushButton::clicked, this, &TframeLive::btnRemoveMatchClick);
    connectGuarded(btnGetNextEvent, &QPushButton::clicked, this, &TframeLive::btnGetNextEventClick);
    connectGuarded(btnFollowMyMatch, &QPushButton::clicked, this,
                   &TframeLive::btnFollowMyMatchClick);
    // The selection can change by mouse or by keyboard, so both events check again whether Remove
    // match may be pressed.
    connect(lstSummary, &ZIVGrid::OnClick, this, &TframeLive::enableRemove);
    connect(lstSummary, &ZIVGrid::OnKeyDown, this, &TframeLive::enableRemove);
    connectGuarded(matchTimer, &QTimer::timeout, this, &TframeLive::matchTimerTimer);
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) { pagesChange(index); });
    // Must come after buildSummaryTab, because it reads chkGoalSounds, and before the loop below,
    // because notifyAction and soundAction stay null until it runs.
    buildTrayMenu();
    for (QAction *goalSwitch : {notifyAction, soundAction})
        connect(goalSwitch, &QAction::toggled, this, [this] { rememberedChanged(); });
    // A change of followed matches or scores marks the remembered values as changed, as the two
    // goal switches do.
    connect(this, &TframeLive::followedChanged, this, [this] { rememberedChanged(); });
    sounds = new GoalSounds(this);
    // Starts disabled, as nothing is selected yet.
    enableRemove();
    // Started only once every control and connection exists, so the first tick finds a complete
    // frame.
    matchTimer->start();
}

TframeLive::~TframeLive()
{
    // The tray icon is created without a parent, so no widget deletes it; deleting null when no
    // icon exists does nothing.
    delete tray;
    // The pages go before the follower that owns their models, which the base class would
    // destroy only after it.
    for (const auto &[matchId, page] : views)
        delete page;
}

QWidget *TframeLive::buildSummaryTab()
{
    auto *tab = new QWidget(pages);
    tab->setObjectName("tsSummary");
    btnAddMatch = button(tab, "btnAddMatch", "Add match");
    btnRemoveMatch = button(tab, "btnRemoveMatch", "Remove match");
    btnGetNextEvent = button(tab, "btnGetNextEvent", "Next event");
    chkWatchNewEvents = new QCheckBox("Watch new events", tab);
    chkWatchNewEvents->setObjectName("chkWatchNewEvents");
    // Read at every tick and passed to pollDue, which decides whether the timer polls.
    chkWatchNewEvents->setChecked(true);
    btnFollowMyMatch = button(tab, "btnFollowMyMatch", "Follow &my match");
    btnFollowMyMatch->setToolTip(
        "Follows your team's running match, or its next one (your team is the one of the "
        "downloaded data).");
    chkGoalSounds = new QCheckBox("Goal &sounds", tab);
    chkGoalSounds->setObjectName("chkGoalSounds");
    chkGoalSounds->setChecked(true);
    chkGoalSounds->setToolTip("A short sound for each goal: one for the home side and one for "
                              "the away side, or for us and them when your team plays.");

    auto *top = new QHBoxLayout;
    top->addWidget(btnAddMatch);
    top->addWidget(btnRemoveMatch);
    top->addWidget(btnGetNextEvent);
    top->addWidget(chkWatchNewEvents);
    top->addWidget(btnFollowMyMatch);
    top->addWidget(chkGoalSounds);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    // Creates lstSummary, which the layout adds next and gives all the spare height.
    buildSummaryGrid(tab);
    layout->addWidget(lstSummary, 1);
    return tab;
}

void TframeLive::buildSummaryGrid(QWidget *parent)
{
    lstSummary = new ZIVGrid(parent);
    lstSummary->setObjectName("lstSummary");
    lstSummary->SetHeaders(summaryHeaders());
    lstSummary->SetHeadersString("frameLive1");
    lstSummary->SetSorted(true);
    lstSummary->SetFitColumnToGrid(true);
    // The paired columns share a caption; the tooltip says whose it is.
    for (const bool home : {true, false})
        for (const std::string &name : summarySideColumns(home)) {
            // Each side column gets its own brush tinted by side; cells that refreshSummary sets
            // to srcColumn show this tint.
            ZIVGridColumn &column = *lstSummary->getColumn(name, true);
            column.setBrushSource(srcOwn);
            column.brush().color = gridColour(sideTint(home));
            column.setHint(summaryColumnHint(name));
        }
    lstSummary->Loaded();
    // Fitting keeps the proportions: the names get room, the counters little.
    for (int col = 0; col < lstSummary->colCount(); ++col)
        lstSummary->setColWidth(col, col < 2 ? 170 : 46);

    // Parented to the grid's viewport so it lies over the empty rows; refreshSummary shows it only
    // while the follower has no match.
    lblNothingFollowed = new QLabel(
        "Download your team's data with Online \u25B8 Download data, then follow your match with "
        "Follow my match, or press Add match for any match.",
        lstSummary->viewport());
    lblNothingFollowed->setObjectName("lblNothingFollowed");
    lblNothingFollowed->setWordWrap(true);
    lblNothingFollowed->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNothingFollowed->setForegroundRole(QPalette::PlaceholderText);
    // The header's menu stays within reach through it.
    lblNothingFollowed->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *hint = new QVBoxLayout(lstSummary->viewport());
    // Below the header row.
    hint->setContentsMargins(24, 3 * lstSummary->DefaultRowHeight(), 24, 0);
    hint->addWidget(lblNothingFollowed);
    hint->addStretch(1);
}

// A built page is returned as it is, a match in neither map gives null, and a match still in
// unbuilt has its placeholder tab swapped for a real page at the same index. The swap runs with
// the tab widget's signals blocked, so removing the tab does not report the neighbour that becomes
// current and does not re-enter pagesChange, which would call page again for this match. If the
// placeholder was the current tab, the new page becomes current in its place. The page is filled
// only after the blocker ends.
TframeLiveMatch *TframeLive::page(int matchId)
{
    const auto found = views.find(matchId);
    if (found != views.end())
        return found->second;
    const auto waiting = unbuilt.find(matchId);
    if (waiting == unbuilt.end())
        return nullptr;
    // Every entry of unbuilt has a model in the follower, which is why the pointer is used without
    // a check.
    MatchPageModel &model = *follower.findPage(matchId);
    const int index = pages->indexOf(waiting->second);
    const bool shown = pages->currentIndex() == index;
    TframeLiveMatch *built = nullptr;
    {
        const QSignalBlocker quiet(pages);
        pages->removeTab(index);
        // The entry is still null while the service has not sent the match: indexOf gives -1 and
        // removeTab ignores it, deleting null does nothing, shown is false because the Summary tab
        // keeps currentIndex at 0 or above, and insertTab with -1 appends the page at the end.
        delete waiting->second;
        unbuilt.erase(waiting);
        built = buildPage(model, index);
        if (shown)
            pages->setCurrentIndex(index);
    }
    built->refresh();
    return built;
}

void TframeLive::restoreMatch(const RememberedMatch &match)
{
    // restoring is true only for this call and goes back to false when it ends, also on an
    // exception; created reads it to defer building the page.
    const QScopedValueRollback scope(restoring, true);
    follower.restore(match);
}

// ---- the follower's news

void TframeLive::created(MatchPageModel &model)
{
    // A match the user adds gets its page at once, after the last tab.
    if (!restoring) {
        buildPage(model, pages->count());
        return;
    }
    // The tab comes with its caption once the model is filled in (merged).
    unbuilt[model.match.MatchID] = nullptr;
}

// The tab caption starts as the match id. The full caption replaces it when the page's refresh
// reaches showTab.
TframeLiveMatch *TframeLive::buildPage(MatchPageModel &model, int index)
{
    auto *page = new TframeLiveMatch(model, pages);
    views[model.match.MatchID] = page;
    pages->insertTab(index, page, QString::number(model.match.MatchID));
    tabsChanged();
    connect(page, &TframeLiveMatch::removeRequested, this,
            [this](int matchId) { guarded([this, matchId] { removeMatch(matchId); }); });
    // The grids that the page's constructor has built are found here; their CSV notices reach the
    // status bar through messageRequested.
    for (ZIVGrid *grid : page->findChildren<ZIVGrid *>())
        connect(grid, &ZIVGrid::csvDone, this, &TframeLive::messageRequested);
    return page;
}

void TframeLive::showWaitingTab(const MatchPageModel &model)
{
    // at throws for a match that is not in unbuilt, so merged checks count before calling. The
    // first call for a match creates and appends a plain placeholder tab; later calls only retitle
    // it.
    QWidget *&tab = unbuilt.at(model.match.MatchID);
    if (!tab) {
        tab = new QWidget;
        tab->setObjectName("tsWaiting");
        pages->addTab(tab, TframeLiveMatch::tabCaption(model));
        tabsChanged();
    } else {
        pages->setTabText(pages->indexOf(tab), TframeLiveMatch::tabCaption(model));
    }
    pages->setTabToolTip(pages->indexOf(tab), TframeLiveMatch::tabToolTip(model));
}

void TframeLive::noLongerFollowed(const MatchPageModel &model)
{
    // The first loss since the last notice schedules one zero-delay notice, and later losses only
    // append to the list. Two lost matches in one request therefore give one notice that lists
    // both captions, separated by a comma. The notice runs once control is back in the event loop.
    if (lostMatches.isEmpty())
        QTimer::singleShot(0, this, [this] {
            emit noLongerFollowedNotice("No longer followed: " + lostMatches.join(", ") +
                                        " (the service does not list it any more)");
            lostMatches.clear();
        });
    lostMatches.append(toQString(model.match.tabCaption()));
}

void TframeLive::merged(MatchPageModel &model)
{
    // The tray icon is first brought in line with whether anything is followed.
    followTray();
    // A restored match that is still waiting only updates its placeholder tab. Once the service
    // sends it, page builds the real page, or returns the one already built, and the page is
    // refreshed.
    if (model.waiting && unbuilt.count(model.match.MatchID))
        showWaitingTab(model);
    else
        page(model.match.MatchID)->refresh();
}

void TframeLive::removed(std::unique_ptr<MatchPageModel> model)
{
    // For a match removed before its page was built. With the signals blocked, pagesChange does
    // not build the page of the unbuilt neighbour that becomes current.
    if (const auto waiting = unbuilt.find(model->match.MatchID); waiting != unbuilt.end()) {
        const QSignalBlocker quiet(pages);
        delete waiting->second; // its tab goes with it
        unbuilt.erase(waiting);
        tabsChanged();
        followTray();
        emit followedChanged();
        return;
    }
    const auto found = views.find(model->match.MatchID);
    // Every removed match that has no placeholder has a built page in views.
    TframeLiveMatch *removed = found->second;
    views.erase(found);
    {
        // The neighbour the tab control shows for a moment has not been looked at.
        const QSignalBlocker quiet(pages);
        pages->removeTab(pages->indexOf(removed));
    }
    tabsChanged();
    // Hidden now, so the page stays off screen while it waits for deleteLater.
    removed->hide();
    // Later, not now: the page's own button may be what asked for this. Until then the page
    // keeps the model it shows.
    removed->adopt(std::move(model));
    removed->deleteLater();
    followTray();
    emit followedChanged();
}

void TframeLive::takenIn(const std::vector<MatchIntake> &intakes)
{
    // The summary comes first, then the goal alerts, then followedChanged, so what is remembered
    // already holds the new scores.
    refreshSummary();
    alertGoals(intakes);
    emit followedChanged();
}

void TframeLive::removeMatch(int matchId)
{
    follower.removeMatch(matchId);
    // Summary is then shown, also when the removal came from a page's own Remove button, whose tab
    // is gone.
    pages->setCurrentWidget(tsSummary);
    refreshSummary();
}

void TframeLive::refreshSummary()
{
    // The columns are looked up once here, outside the per-row callback.
    ZIVGridColumn &id = *lstSummary->getColumn("id", true);
    ZIVGridColumn &homeTeam = *lstSummary->getColumn("home team", true);
    ZIVGridColumn &awayTeam = *lstSummary->getColumn("away team", true);
    std::array<ZIVGridColumn *, std::tuple_size_v<decltype(SummaryRow::counts)>> counts{};
    // The column name of each count is read from the row of a default LiveMatch, so the lookup
    // needs no followed match; counts has exactly as many slots as SummaryRow::counts.
    const SummaryRow layout = summaryRow(LiveMatch());
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = lstSummary->getColumn(layout.counts[i].column, true);

    refillGrid(*lstSummary, follower.summaryRows(), [&](ZIVGridRow &row, const SummaryRow &values) {
        row.cell(id).setLong(values.matchId);
        row.cell(homeTeam).setString(values.homeTeam);
        row.cell(awayTeam).setString(values.awayTeam);
        const SummaryStyle style = summaryStyle(values);
        if (style.bold)
            ownFont(row).style |= fsBold;
        if (style.text)
            ownFont(row).color = gridColour(*style.text);
        for (ZIVGridColumn *team : {&homeTeam, &awayTeam}) {
            ZIVGridCell &cell = row.cell(*team);
            // Team cells take the side tint of their column, not a brush of the row.
            cell.setBrushSource(srcColumn);
            if (style.slantedTeams) {
                TFont &slanted = ownFont(cell);
                slanted.color = gridColour(*style.slantedTeams);
                slanted.style |= fsItalic;
            }
        }
        for (std::size_t i = 0; i < counts.size(); ++i) {
            ZIVGridCell &cell = row.cell(*counts[i]);
            // An unknown count leaves its cell empty but still tinted.
            if (values.counts[i].known)
                cell.setInt(values.counts[i].value);
            cell.setBrushSource(srcColumn);
        }
    });
    lblNothingFollowed->setVisible(follower.empty());
    enableRemove();
}

void TframeLive::enableRemove()
{
    btnRemoveMatch->setEnabled(!lstSummary->GetSelectedRows().empty());
}

// ---- handlers

void TframeLive::btnAddMatchClick()
{
    // Without a search dialog the click fails with EInvalidPointer instead of doing nothing;
    // setMatchSearch supplies a dialog.
    TfrmSelectBase *search = matchSearch_;
    if (!search)
        throw EInvalidPointer("The match search is not available.");
    // The button stays disabled until the handler returns, so a second click cannot open another
    // search in the meantime.
    const DisabledWhile<QPushButton> busy(btnAddMatch);
    TSelection chosen;
    // Cancelling the dialog adds nothing.
    if (!search->select(chosen))
        return;
    // Ascending ids; a cancelled login stops the rest.
    for (const auto &[matchId, name] : chosen)
        addMatch(matchId);
}

// Only rows the user sees selected: the focused row alone may be one nobody picked.
void TframeLive::btnRemoveMatchClick()
{
    TSelectedRows selected;
    lstSummary->getSelectedRows(selected);
    // The ids are read first and removed afterwards: each removal refreshes the grid, which can
    // drop the rows that the selected pointers point to.
    std::vector<int> matchIds;
    const ZIVGridColumn &id = *lstSummary->getColumn("id", true);
    for (const ZIVGridRow *row : selected)
        matchIds.push_back(row->cell(id).getLong());
    for (int matchId : matchIds)
        removeMatch(matchId);
}

void TframeLive::btnFollowMyMatchClick()
{
    // currentTeam is null until the team's data has been downloaded.
    Team *mine = session_.currentTeam();
    if (!mine) {
        emit messageRequested("Your team is not known yet: download your data first "
                              "(Online, Download data).");
        return;
    }
    const QString team = toQString(mine->nameAt(startMoment()));
    TSearchMatches next;
    {
        // The wait cursor and the disabled button last only for the search, so both are back
        // before any message is shown.
        const Hourglass wait;
        const DisabledWhile<QPushButton> busy(btnFollowMyMatch);
        searchMatches(session_, {mine->id}, MatchPick::Next, next);
    }
    const TSearchMatch *match = matchToFollow(next);
    if (!match) {
        emit messageRequested(team + " has no running or coming match.");
        return;
    }
    // Read before addMatch. A coming match with a date gives e.g. "Following the next match A on
    // B."; a running match, or one without a date, gets no date.
    const bool running = matchStateOf(match->status) == MatchState::running;
    addMatch(match->id);
    // page builds the page of a match that is still waiting unbuilt, and is null when the match
    // has no tab.
    if (TframeLiveMatch *shown = page(match->id))
        pages->setCurrentWidget(shown);
    emit messageRequested(
        QString(running ? "Following the running match " : "Following the next match ") +
        toQString(matchTitle(*match)) +
        (running || match->date.empty() ? QString() : " on " + toQString(match->date)) + ".");
}

void TframeLive::btnGetNextEventClick()
{
    // Takes the same path as viewNew: a user poll, with a box only for a new kind of failure.
    showPollFailure(poll(LiveService::Poll::byUser));
}

void TframeLive::matchTimerTimer()
{
    // Stopped first, so no interval is counted while the poll runs; the RestartTimer below starts
    // the timer again, also when the poll throws, for example on a cancelled login.
    matchTimer->stop();
    QString failure;
    {
        // Restarted before any box opens: the box's own event loop then runs the next ticks,
        // which fail quietly instead of opening a box each.
        const RestartTimer restart(matchTimer);
        // pollDue decides whether this tick polls, given whether new events are watched; a skipped
        // tick shows nothing.
        if (follower.pollDue(chkWatchNewEvents->isChecked()))
            failure = poll(LiveService::Poll::byTimer);
    }
    showPollFailure(failure);
}

// A failed poll is said in the status bar and beside each page's state until an answer comes;
// the text for a box when it is the first failure of its kind, else empty.
QString TframeLive::poll(LiveService::Poll kind)
{
    QString boxText;
    try {
        follower.viewNew(kind);
        pollFailures.succeeded();
    } catch (const ECancel &) {
        throw;
    } catch (const std::exception &error) {
        const QString time = QTime::currentTime().toString("HH:mm");
        // failed returns true only for the first failure of its kind, told apart by the
        // exception's type and text. A repeating error therefore opens one box, and after that it
        // only updates the status bar with its HH:mm time.
        if (pollFailures.failed(typeid(error).name(), error.what(), toKstring(time)))
            boxText = *error.what() ? QString::fromUtf8(error.what())
                                    : QString("An unknown error occurred.");
    }
    // Runs after success and after failure alike: the follower gets pollFailures.since() for the
    // page states, and the status bar gets the current text.
    follower.setNoAnswerSince(pollFailures.since());
    emit pollStatusChanged(toQString(pollFailures.statusText()));
    return boxText;
}

void TframeLive::showPollFailure(const QString &boxText)
{
    if (!boxText.isEmpty())
        showErrorBox(boxText);
}

// Shown while the tab bar is too narrow for every tab: the bar then scrolls, the button stays.
void TframeLive::showSummaryButton()
{
    QTabBar &bar = *pages->tabBar();
    // The button's width is subtracted only while the button is shown. With pages 600 wide, a
    // 70-pixel button and tabs that want 560, a shown button stays shown (560 > 530), and a hidden
    // one stays hidden (560 ≤ 600).
    const int room = pages->width() - (btnSummary->isVisible() ? btnSummary->width() : 0);
    // A lone Summary tab never counts as crowded.
    const bool crowded = bar.count() > 1 && bar.sizeHint().width() > room;
    btnSummary->setChecked(pages->currentWidget() == tsSummary);
    if (btnSummary->isVisible() != crowded) {
        btnSummary->setVisible(crowded);
        // The tab widget makes room for its corner when it is resized.
        QResizeEvent again(pages->size(), pages->size());
        QCoreApplication::sendEvent(pages, &again);
    }
}

bool TframeLive::eventFilter(QObject *watched, QEvent *event)
{
    // A resize of the tab widget checks the corner button again; every event still goes on to the
    // base filter.
    if (watched == pages && event->type() == QEvent::Resize)
        tabsChanged();
    return TframeBase::eventFilter(watched, event);
}

// Once the tab widget has laid the change out.
void TframeLive::tabsChanged()
{
    // Several changes in one pass each queue a check, and all of those checks read the same final
    // tab bar.
    QTimer::singleShot(0, this, [this] { showSummaryButton(); });
}

void TframeLive::pagesChange(int index)
{
    // Keeps the corner button in step with the current tab.
    btnSummary->setChecked(pages->widget(index) == tsSummary);
    for (const auto &[matchId, tab] : unbuilt)
        if (pages->widget(index) == tab) {
            page(matchId);
            break;
        }
    // After page has swapped a placeholder, widget(index) is the built page, so the visit below
    // covers it too.
    if (auto *shown = qobject_cast<TframeLiveMatch *>(pages->widget(index))) {
        // Marks the page as looked at, and showTab redraws its tab to match.
        shown->model.entered();
        shown->showTab();
    }
}

// ---- goal alerts

void TframeLive::alertGoals(const std::vector<MatchIntake> &intakes)
{
    QWidget *mainWindow = window();
    // Read once for every intake of this poll.
    const bool active = mainWindow->isActiveWindow();
    const Team *mine = session_.currentTeam();
    for (const MatchIntake &intake : intakes) {
        // The model, not the page: a restored match has no page until its tab is opened.
        const MatchPageModel *scored =
            intake.goalRose ? follower.findPage(intake.matchId) : nullptr;
        if (!scored)
            continue;
        // The sound plays also while the user looks: it tells which side scored.
        if (chkGoalSounds->isChecked())
            sounds->play(goalSound(scored->match, intake.homeScored, mine ? mine->id : 0));
        if (!needsGoalAlert(intake, active))
            continue;
        // Marks the main window for the user's attention in the way the platform does it.
        QApplication::alert(mainWindow);
        // The message stands for 8000 ms, i.e. eight seconds, and is shown only while a tray icon
        // exists and Notify goals is checked.
        if (tray && notifyAction->isChecked())
            tray->showMessage("Goal", toQString(goalAlertText(scored->match)),
                              QSystemTrayIcon::Information, 8000);
    }
}

void TframeLive::buildTrayMenu()
{
    trayMenu = new QMenu(this);
    notifyAction = trayMenu->addAction("Notify goals");
    notifyAction->setObjectName("actNotifyGoals");
    notifyAction->setCheckable(true);
    // Notify goals starts switched on; the remembered value can switch it off through
    // rememberedValues.
    notifyAction->setChecked(true);
    soundAction = trayMenu->addAction("Goal sounds");
    soundAction->setObjectName("actGoalSounds");
    soundAction->setCheckable(true);
    soundAction->setChecked(chkGoalSounds->isChecked());
    // A two-way link. setChecked emits toggled only when the state changes, so the pair settles
    // after one round instead of looping.
    connect(soundAction, &QAction::toggled, chkGoalSounds, &QCheckBox::setChecked);
    connect(chkGoalSounds, &QCheckBox::toggled, soundAction, &QAction::setChecked);
}

// The tray icon exists while a match is followed and the desktop has a tray.
void TframeLive::followTray()
{
    // Wanted only while at least one match is followed and the desktop offers a tray; otherwise an
    // existing icon is deleted.
    const bool wanted = !follower.empty() && QSystemTrayIcon::isSystemTrayAvailable();
    if (!wanted) {
        delete tray;
        tray = nullptr;
        return;
    }
    // An existing icon is kept, so repeated calls do not create it again.
    if (tray)
        return;
    tray = new QSystemTrayIcon(QIcon(":/images/badge.png"));
    tray->setToolTip("StrikoraKey: following live matches");
    tray->setContextMenu(trayMenu);
    tray->show();
}

std::vector<RememberedValue> TframeLive::rememberedValues()
{
    std::vector<RememberedValue> values;
    // Each switch is stored under its key, read from its action and written back to it; writing
    // soundAction also sets chkGoalSounds through the link made in buildTrayMenu.
    for (const auto &switchKey :
         {std::pair{notifyAction, "live/notifyGoals"}, std::pair{soundAction, "live/goalSounds"}}) {
        QAction *action = switchKey.first;
        values.push_back(rememberedSwitch(
            switchKey.second, [action] { return action->isChecked(); },
            [action](bool on) { action->setChecked(on); }));
    }
    return values;
}

std::vector<RememberedRows> TframeLive::rememberedRows()
{
    // Rows are keyed by match id. Each holds home, away and the two goal counts as decimal text,
    // in the order of the column names given below.
    const auto give = [this] {
        std::map<int, RememberedRows::Row> rows;
        for (const RememberedMatch &match : follower.remembered())
            rows[match.matchId] = {match.homeTeam, match.awayTeam, std::to_string(match.homeGoals),
                                   std::to_string(match.awayGoals)};
        return rows;
    };
    const auto take = [this](const std::map<int, RememberedRows::Row> &rows) {
        for (const auto &[id, row] : rows) {
            // A row with a goal count that readRememberedInt rejects, with bounds 0 to INT32_MAX,
            // is skipped as a whole; the other rows are still restored.
            const auto homeGoals = readRememberedInt(row[2], 0, INT32_MAX);
            const auto awayGoals = readRememberedInt(row[3], 0, INT32_MAX);
            if (!homeGoals || !awayGoals)
                continue;
            restoreMatch({id, row[0], row[1], *homeGoals, *awayGoals});
            // Tells pollRestored that there are matches to ask the service for.
            restoredAtStart = true;
        }
        // One summary refresh after all the rows, not one per match.
        refreshSummary();
    };
    return {{"followed", {"home", "away", "homeGoals", "awayGoals"}, give, take}};
}

void TframeLive::pollRestored()
{
    // Acts at most once per restore: the flag is cleared before the poll, so a second call does
    // nothing until take restores rows again.
    if (!restoredAtStart)
        return;
    restoredAtStart = false;
    guarded([this] { viewNew(); });
}

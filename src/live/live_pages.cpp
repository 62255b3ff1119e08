/*
 * Stores commentary as styled runs measured in UTF-16 units, so that a box of limited size can
 * replay only its newest lines. It also tracks which shown events a page may keep, decides which
 * goals are news, and routes each match element of a live response to its page. CommentaryBuffer
 * collects runs through the sink calls and groups them into lines; tail picks the lines that fit,
 * and write replays them. MatchPageModel::merge wraps LiveMatch::merge and keeps its count of
 * unchanged events only when the merge appended new events after the shown ones; refresh renders
 * everything and sets that count. LivePageMap::takeInMatch finds or makes the page, merges the
 * element, asks GoalNews about goals, then calls showPage.
 */
#include "live/live_pages.h"

#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace {

// UTF-16 units of the character that starts with this byte; 0 for a continuation byte.
std::size_t unitsOfLead(unsigned char byte)
{
    // A continuation byte (10xxxxxx) adds nothing, so each character is counted once, by its lead
    // byte.
    if ((byte & 0xC0) == 0x80)
        return 0;
    // A lead byte of 0xF0 or more starts a four-byte sequence beyond the BMP, which UTF-16 stores
    // as a surrogate pair.
    return byte >= 0xF0 ? 2 : 1;
}

// The bytes of `text` after its first `units` UTF-16 units, never cutting a character.
std::string_view withoutFirstUnits(std::string_view text, std::size_t units)
{
    std::size_t at = 0, skipped = 0;
    // Each step eats a lead byte and all its continuation bytes, so the cut never falls inside a
    // character; when `units` ends halfway through a surrogate pair, the whole character goes and
    // `skipped` passes `units`.
    while (at < text.size() && skipped < units) {
        skipped += unitsOfLead(static_cast<unsigned char>(text[at]));
        ++at;
        while (at < text.size() && unitsOfLead(static_cast<unsigned char>(text[at])) == 0)
            ++at;
    }
    return text.substr(at);
}

} // namespace

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    // For example, "é" (two bytes) counts 1 and a four-byte emoji counts 2.
    for (char c : utf8)
        units += unitsOfLead(static_cast<unsigned char>(c));
    return units;
}

// ---- CommentaryBuffer

void CommentaryBuffer::add(std::string_view run, bool player, Colour colour, bool lineEnd)
{
    // A line end counts one character, as the toolkit counts "\n".
    const std::size_t chars = lineEnd ? 1 : utf16Length(run);
    // The first run, or the first after a line end, opens a line, so lineStarts and lineChars
    // always grow together and stay the same size.
    if (runs.empty() || runs.back().lineEnd) {
        lineStarts.push_back(runs.size());
        lineChars.push_back(0);
    }
    // The run keeps its byte offset into `text`, not a copy.
    runs.push_back({text.size(), run.size(), chars, player, colour, lineEnd});
    text.append(run);
    lineChars.back() += chars;
    total += chars;
}

void CommentaryBuffer::appendPlain(std::string_view run)
{
    add(run, false, {}, false);
}

void CommentaryBuffer::appendPlayer(std::string_view name, Colour colour)
{
    add(name, true, colour, false);
}

void CommentaryBuffer::endLine()
{
    add({}, false, {}, true);
}

std::size_t CommentaryBuffer::lineCount() const
{
    return lineStarts.size();
}

std::size_t CommentaryBuffer::firstRunOf(std::size_t line) const
{
    // A line past the last maps to runs.size(), for which write writes nothing.
    return line < lineStarts.size() ? lineStarts[line] : runs.size();
}

CommentaryBuffer::Tail CommentaryBuffer::tail(std::size_t limit) const
{
    // Adds lines from the newest backwards while they fit; e.g. lineChars {10, 5, 8} with limit
    // 14: 8 fits, 13 fits, 23 does not, so first is 1 and nothing is cut.
    std::size_t first = lineChars.size(), kept = 0;
    while (first > 0 && kept + lineChars[first - 1] <= limit)
        kept += lineChars[--first];
    // With no lines, or limit 0, first stays at lineCount() and nothing is written; otherwise a
    // cut is needed only when not even the newest line fits, e.g. 20 characters with limit 14 cuts
    // 6.
    if (first < lineChars.size() || lineChars.empty() || limit == 0)
        return {first, 0};
    // Even the newest line is too long: its end.
    return {first - 1, lineChars[first - 1] - limit};
}

void CommentaryBuffer::replay(StyledTextSink &target, std::size_t limit) const
{
    const Tail shown = tail(limit);
    write(target, firstRunOf(shown.line), shown.cut);
}

void CommentaryBuffer::replayRuns(StyledTextSink &target, std::size_t fromRun) const
{
    write(target, fromRun, 0);
}

void CommentaryBuffer::write(StyledTextSink &target, std::size_t fromRun, std::size_t skip) const
{
    for (std::size_t i = fromRun; i < runs.size(); ++i) {
        const Run &run = runs[i];
        if (run.lineEnd) {
            target.endLine();
            continue;
        }
        std::string_view piece(text.data() + run.begin, run.size);
        // The cut is spent across runs: a run shorter than what remains of it is dropped whole and
        // the rest comes off the next; line ends come before this test and never take any of it.
        if (skip > 0) {
            const std::size_t cut = std::min(skip, run.chars);
            piece = withoutFirstUnits(piece, cut);
            skip -= cut;
        }
        // Sinks are promised no empty runs.
        if (piece.empty())
            continue;
        if (run.player)
            target.appendPlayer(piece, run.colour);
        else
            target.appendPlain(piece);
    }
}

// ---- MatchPageModel

bool MatchPageModel::merge(pugi::xml_node element)
{
    // Read before the reset, so that a merge that raises leaves 0 and the next refresh shows
    // everything anew.
    const std::size_t shown = unchangedEvents;
    unchangedEvents = 0; // and so it stays when the merge fails half-way
    const std::size_t before = match.Events.size();
    const int homeTeam = match.Home.TeamID;
    // The highest index shown before the merge; INT_MIN for an empty match, so that every event
    // counts as coming after it.
    const auto last = match.Events.empty() ? match.Events.end() : std::prev(match.Events.end());
    const int lastIndex =
        last == match.Events.end() ? std::numeric_limits<int>::min() : last->first;

    const bool grew = match.merge(element);
    // Reached only when the merge did not raise.
    waiting = false;
    if (grew)
        highlighted = true;

    // What is shown stays true when every event received is new and comes after the shown ones,
    // and the side that renders as home is the same.
    const std::size_t added = match.Events.size() - before;
    std::size_t received = 0;
    // Counted as LiveMatch::merge visits them: element children of EventList.
    for (pugi::xml_node child : element.child("EventList").children())
        received += child.type() == pugi::node_element;
    const auto after = match.Events.upper_bound(lastIndex);
    // E.g. shown indexes 1 to 5 and received 6 and 7: added 2, received 2, two after 5, so the 5
    // shown stay; a rewritten event, an insertion before 5 or a new home side keeps 0.
    if (match.Home.TeamID == homeTeam && received == added &&
        std::size_t(std::distance(after, match.Events.end())) == added)
        unchangedEvents = shown;
    return grew;
}

MatchPageModel::Refresh MatchPageModel::refresh(StyledTextSink &commentary)
{
    Refresh result;
    // Zero until the loop completes, so a render that raises leaves the next refresh to show
    // everything anew.
    result.keptEvents = unchangedEvents;
    unchangedEvents = 0; // until this refresh is complete
    std::size_t at = 0;
    for (const auto &[index, event] : match.Events) {
        match.renderEvent(event, commentary);
        if (event.namesPlayer()) {
            result.listed.push_back(&event);
            // `at` is the event's position among all events, so keptListed counts the listed ones
            // among the first keptEvents.
            if (at < result.keptEvents)
                ++result.keptListed;
        }
        ++at;
    }
    unchangedEvents = match.Events.size();
    return result;
}

// ---- summary and alerts

SummaryRow summaryRow(const LiveMatch &match)
{
    const LiveTeam &home = match.Home, &away = match.Away;
    // summaryRows tells the goal cells apart by names ending in " goals".
    return {match.MatchID,
            home.TeamName,
            away.TeamName,
            {{{"home goals", home.Goal},
              {"away goals", away.Goal},
              {"home attempts", home.Attempt},
              {"away attempts", away.Attempt},
              {"home yellow cards", home.YellowCard},
              {"away yellow cards", away.YellowCard},
              {"home red cards", home.RedCard},
              {"away red cards", away.RedCard},
              {"home injury", home.Injury},
              {"away injury", away.Injury}}},
            matchState(match)};
}

kstring goalAlertText(const LiveMatch &match)
{
    return match.Home.TeamName + " " + match.resultText() + " " + match.Away.TeamName;
}

bool needsGoalAlert(const MatchIntake &intake, bool mainWindowActive)
{
    return intake.goalRose && !mainWindowActive;
}

MatchState matchState(const LiveMatch &match)
{
    return matchStateOf(match.Status);
}

kstring matchStateText(const LiveMatch &match)
{
    const MatchState state = matchState(match);
    // Otherwise the minute is that of the event with the highest index, not the largest minute; an
    // unknown or upcoming state with events gives the minute alone.
    if (state == MatchState::upcoming && match.Events.empty())
        return kstring("not started");
    kstring text;
    if (!match.Events.empty())
        text = std::to_string(match.Events.rbegin()->second.Minute) + "'";
    const char *word = state == MatchState::running    ? "live"
                       : state == MatchState::finished ? "full time"
                                                       : "";
    if (*word)
        text = text.empty() ? kstring(word) : text + " " + word;
    return text;
}

kstring pageStateText(const MatchPageModel &page)
{
    kstring text = matchStateText(page.match);
    // An empty state text gets no leading blank.
    if (!page.noAnswerSince.empty())
        text +=
            (text.empty() ? "(no answer since " : " (no answer since ") + page.noAnswerSince + ")";
    return text;
}

GoalNews::Scored GoalNews::taken(const LiveMatch &match, bool firstSeen)
{
    const int home = match.Home.Goal, away = match.Away.Goal;
    Scored scored;
    const auto previous = last.find(match.MatchID);
    // No news on first sight, without an earlier score, or for a score already seen; e.g. last 1 :
    // 0 and now 2 : 0 unseen gives home; the same 2 : 0 after adding the match again gives
    // nothing.
    if (!firstSeen && previous != last.end() && !seen.count({match.MatchID, home, away})) {
        scored.home = home > previous->second.first;
        scored.away = away > previous->second.second;
    }
    // Recorded even on first sight, so that the first score becomes the baseline.
    seen.insert({match.MatchID, home, away});
    last[match.MatchID] = {home, away};
    return scored;
}

GoalSound goalSound(const LiveMatch &match, bool homeScored, int myTeamId)
{
    // When the user's team plays, the sound is "us" exactly when the scoring side is that team's.
    if (myTeamId != 0 && (match.Home.TeamID == myTeamId || match.Away.TeamID == myTeamId))
        return (homeScored == (match.Home.TeamID == myTeamId)) ? GoalSound::us : GoalSound::them;
    return homeScored ? GoalSound::home : GoalSound::away;
}

// ---- LivePageMap

std::vector<MatchIntake> LivePageMap::takeIn(pugi::xml_node documentElement,
                                             std::exception_ptr &firstFailure)
{
    std::vector<MatchIntake> intakes;
    for (pugi::xml_node element : LiveMatch::matchElements(documentElement)) {
        try {
            // A failing match gets no intake, though its page may already have been made and kept.
            intakes.push_back(takeInMatch(element));
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    return intakes;
}

std::vector<MatchIntake> LivePageMap::takeIn(pugi::xml_node documentElement)
{
    std::exception_ptr failure;
    std::vector<MatchIntake> intakes = takeIn(documentElement, failure);
    if (failure)
        std::rethrow_exception(failure);
    return intakes;
}

MatchPageModel &LivePageMap::addPage(int matchId)
{
    MatchPageModel &page = createPage(matchId);
    // Set before any merge, so a page whose first merge raises still carries its id.
    page.match.MatchID = matchId;
    // The map holds the page without owning it.
    pages[matchId] = &page;
    return page;
}

MatchIntake LivePageMap::takeInMatch(pugi::xml_node element)
{
    MatchIntake intake;
    // A MatchID that is no integer raises before any page is looked up or made.
    intake.matchId = LiveMatch::matchIdOf(element);
    MatchPageModel *page = findPage(intake.matchId);
    intake.isNew = page == nullptr;
    if (intake.isNew)
        page = &addPage(intake.matchId);
    intake.grew = page->merge(element);
    // isNew serves as firstSeen: the score a new page starts with raises no alert.
    const GoalNews::Scored scored = goals.taken(page->match, intake.isNew);
    intake.homeScored = scored.home;
    intake.awayScored = scored.away;
    intake.goalRose = scored.home || scored.away;
    showPage(*page);
    return intake;
}

MatchPageModel *LivePageMap::findPage(int matchId) const
{
    const auto it = pages.find(matchId);
    return it == pages.end() ? nullptr : it->second;
}

MatchPageModel *LivePageMap::forget(int matchId)
{
    const auto it = pages.find(matchId);
    if (it == pages.end())
        return nullptr;
    MatchPageModel *page = it->second;
    pages.erase(it);
    // A forgotten match no longer waits to be added again.
    toAddAgain.erase(matchId);
    return page;
}

void LivePageMap::markAllForAddingAgain()
{
    for (const auto &[id, page] : pages)
        toAddAgain.insert(id);
}

std::vector<int> LivePageMap::dueForAddingAgain() const
{
    return {toAddAgain.begin(), toAddAgain.end()};
}

std::vector<SummaryRow> LivePageMap::summaryRows() const
{
    std::vector<SummaryRow> rows;
    rows.reserve(pages.size());
    for (const auto &[id, page] : pages) {
        rows.push_back(summaryRow(page->match));
        // While waiting, every count but the two goal cells is marked unknown and shown empty.
        rows.back().waiting = page->waiting;
        // The last run kept the score alone.
        if (page->waiting)
            for (SummaryRow::Count &count : rows.back().counts)
                count.known = std::string_view(count.column).ends_with(" goals");
    }
    return rows;
}

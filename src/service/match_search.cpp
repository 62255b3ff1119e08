/*
 * Reads teams' match lists from the service and collects the chosen matches into a map keyed by
 * match id. searchMatches fetches each team's list into the session's XML and hands it to
 * pickMatches, which applies the Recent, Last or Next rule while walking the list. matchToFollow,
 * matchListGroup and matchTitle then work on the collected entries, and addMatchById inserts a
 * bare entry.
 */
#include "service/match_search.h"

#include "Engine/convert.h"
#include "Engine/errors.h"
#include "Engine/match_state.h"
#include "service/service_paths.h"
#include "service/session.h"

#include <string>

namespace {

kstring childText(const pugi::xml_node &node, const char *name)
{
    return node.child(name).text().get();
}

TSearchMatch readMatch(const pugi::xml_node &match)
{
    TSearchMatch read;
    read.id = toInt(match.child("MatchID").text().get());
    read.status = childText(match, "Status");
    read.date = childText(match, "MatchDate");
    read.home = childText(match.child("HomeTeam"), "HomeTeamName");
    read.away = childText(match.child("AwayTeam"), "AwayTeamName");
    return read;
}

// Overwrites an entry of the same id, so a match found through two teams appears once, as last
// read.
void add(const TSearchMatch &match, TSearchMatches &found)
{
    found[match.id] = match;
}

} // namespace

MatchPick matchPickOf(std::string_view buttonName)
{
    if (buttonName == "btnRecent")
        return MatchPick::Recent;
    if (buttonName == "btnLast")
        return MatchPick::Last;
    if (buttonName == "btnNext")
        return MatchPick::Next;
    throw ERangeError("No match search is started by " + std::string(buttonName) + ".");
}

void pickMatches(const pugi::xml_document &matchList, MatchPick pick, TSearchMatches &found)
{
    const pugi::xml_node list = matchList.document_element().child("Team").child("MatchList");
    TSearchMatch previous;
    int i = 0;
    for (const pugi::xml_node &child : list.children()) {
        if (std::string_view(child.name()) == "Match") {
            const TSearchMatch current = readMatch(child);
            const MatchState state = matchStateOf(current.status);
            const bool comingOrRunning =
                state == MatchState::upcoming || state == MatchState::running;
            // previous starts empty and changes only on a Match child, so this looks at the
            // preceding match even across other children.
            const bool afterFinished = matchStateOf(previous.status) == MatchState::finished;
            switch (pick) {
            case MatchPick::Recent:
                add(current, found);
                break;
            case MatchPick::Last:
                // Keeps a finished match that comes just before a coming or running one: for
                // finished, finished, upcoming it adds the second.
                if (i > 0 && comingOrRunning && afterFinished)
                    add(previous, found);
                break;
            case MatchPick::Next:
                // For finished, upcoming, upcoming only the first upcoming match is added, while
                // every running one is. An upcoming match also counts when it is the list's first
                // child.
                if (state == MatchState::running ||
                    (state == MatchState::upcoming && (i == 0 || afterFinished)))
                    add(current, found);
                break;
            }
            previous = current;
        }
        ++i;
    }
}

void searchMatches(Troot &session, const std::vector<std::int32_t> &teamIds, MatchPick pick,
                   TSearchMatches &found)
{
    for (const std::int32_t teamId : teamIds) {
        // pickMatches reads session.xml, so each team's list is loaded before it is picked from.
        session.loadXml(session.fetch(servicePaths::teamMatches(teamId)));
        pickMatches(session.xml, pick, found);
    }
}

void addMatchById(std::int32_t matchId, TSearchMatches &found)
{
    // try_emplace leaves an entry already found untouched.
    found.try_emplace(matchId, TSearchMatch{matchId, {}, {}, {}, {}});
}

const TSearchMatch *matchToFollow(const TSearchMatches &next)
{
    const TSearchMatch *coming = nullptr;
    for (const auto &[id, match] : next) {
        const MatchState state = matchStateOf(match.status);
        if (state == MatchState::running)
            return &match;
        // The map runs by ascending id, so the lowest running id wins, and the strict < keeps the
        // lower id on equal dates.
        if (state == MatchState::upcoming && (!coming || match.date < coming->date))
            coming = &match;
    }
    return coming;
}

int matchListGroup(const TSearchMatch &match)
{
    switch (matchStateOf(match.status)) {
    case MatchState::running:
        return 0;
    case MatchState::upcoming:
        return 1;
    case MatchState::finished:
        return 2;
    case MatchState::unknown:
        break;
    }
    return 3;
}

kstring matchTitle(const TSearchMatch &match)
{
    return match.home + " - " + match.away;
}

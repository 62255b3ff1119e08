/*
 * Reads players documents into a squad owner, registers each resulting team in the session and
 * makes it the current team. Also builds the status-bar notices about unreadable values. The
 * newest-document path first picks a stored document from the folder, then writes the notice, then
 * takes in the shown document.
 */
#include "service/team_store.h"

#include "Engine/datetime.h"
#include "players/players_document.h"
#include "players/squad_owner.h"
#include "players/stored_players.h"
#include "players/team.h"
#include "service/session.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The team goes into session.teams under its id, replacing any earlier entry with that id, so the
// newest take-in of a team is the one the session sees.
Team &takeIn(Troot &session, SquadOwner &squad, PlayersDocument document)
{
    Team &team = squad.takeIn(std::move(document));
    session.teams[team.id] = &team;
    session.setCurrentTeam(&team);
    return team;
}

kstring serviceDate(TDateTime moment)
{
    const DateTimeParts parts = decodeDateTime(moment);
    return dateText(parts) + " " + timeText(parts);
}

// What the status bar says of the start-up reading: a newer file passed over, and values of
// the shown one that could not be read.
kstring startupNotice(const StoredPlayersDocument *shown,
                      const StoredPlayersDocument *newestUnreadable)
{
    std::vector<kstring> parts;
    if (newestUnreadable)
        parts.push_back(
            "Could not read " + newestUnreadable->name + " (" + newestUnreadable->whyNot + "); " +
            (shown
                 ? "showing the squad of " + serviceDate(shown->document->fetchedDate) + " instead"
                 : kstring("no squad is shown")));
    if (shown)
        parts.push_back(unreadableValuesNotice(shown->document->unreadableValues, shown->name));
    kstring notice;
    // Non-empty parts are joined by ". ", so an unreadable newer file with no bad values in the
    // shown one gives just the first part, with no trailing separator.
    for (const kstring &part : parts)
        if (!part.empty())
            notice += (notice.empty() ? "" : ". ") + part;
    return notice;
}

} // namespace

Team &takeInPlayersDocument(Troot &session, SquadOwner &squad, const kstring &text)
{
    return takeIn(session, squad, readPlayersDocument(text));
}

Team &takeInPlayersDocument(Troot &session, SquadOwner &squad, PlayersDocument document)
{
    return takeIn(session, squad, std::move(document));
}

kstring unreadableValuesNotice(int count, const kstring &fileName)
{
    if (count == 0)
        return {};
    return std::to_string(count) + (count == 1 ? " value in " : " values in ") + fileName +
           " could not be read; shown as unknown";
}

Team *takeInNewestPlayersDocument(Troot &session, SquadOwner &squad, const QString &documentsFolder,
                                  kstring *warning)
{
    NewestStoredPlayers newest =
        newestStoredPlayersDocument(std::filesystem::path(documentsFolder.toStdU16String()));
    if (warning)
        *warning = startupNotice(newest.shown ? &*newest.shown : nullptr,
                                 newest.newerUnreadable ? &*newest.newerUnreadable : nullptr);
    // The warning is set even when nothing could be shown and the result is nullptr.
    return newest.shown ? &takeIn(session, squad, std::move(*newest.shown->document)) : nullptr;
}

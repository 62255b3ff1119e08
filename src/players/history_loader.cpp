/*
 * Reads stored players documents into a per-team history, either in steps driven by the caller or
 * on a background thread. HistoryLoader lists the folder's files when it is built, feeds each
 * readable document to its builder in readSome and records the rest as unreadable; finish reads
 * whatever remains and hands over the result. BackgroundHistoryLoad runs that loop one file at a
 * time, checking for cancellation between files, and passes the result to take() under a mutex.
 */
#include "players/history_loader.h"

#include "Engine/file_read.h"
#include "players/stored_players.h"

#include <exception>
#include <utility>

const SquadHistory *StoredHistory::team(std::int32_t teamId) const
{
    const auto found = teams.find(teamId);
    return found == teams.end() ? nullptr : &found->second;
}

kstring unreadableDocumentsNotice(std::size_t count)
{
    if (count == 0)
        return {};
    return std::to_string(count) + (count == 1 ? " stored players document could not be read"
                                               : " stored players documents could not be read");
}

HistoryLoader::HistoryLoader(std::filesystem::path folder)
    : folder(std::move(folder)), names(storedPlayersFiles(this->folder))
{}

bool HistoryLoader::readSome(std::size_t count)
{
    // Each pass uses up one file whether or not it was read, so next always advances and the loop
    // ends.
    for (; count > 0 && next < names.size(); --count, ++next) {
        StoredPlayersDocument stored = readStoredPlayersDocument(folder, names[next]);
        if (stored.document) {
            try {
                builder.add(*stored.document);
                ++result.documentsRead;
                continue;
            } catch (const std::exception &error) {
                // A document the builder rejects is reported with the exception's text, just like
                // one that could not be read at all.
                stored.whyNot = error.what();
            }
        }
        result.unreadable.push_back({std::move(stored.name), std::move(stored.whyNot)});
    }
    return next < names.size();
}

StoredHistory HistoryLoader::finish()
{
    // A count of names.size() covers every remaining file, so this returns false after a single
    // pass.
    while (readSome(names.size()))
        ;
    result.teams = builder.finish();
    return std::move(result);
}

BackgroundHistoryLoad::BackgroundHistoryLoad(std::filesystem::path folder,
                                             std::function<void()> whenDone)
    : worker(&BackgroundHistoryLoad::run, this, std::move(folder), std::move(whenDone))
{}

BackgroundHistoryLoad::~BackgroundHistoryLoad()
{
    // The worker checks this flag between files, so destruction waits at most for the file in
    // progress.
    cancelled = true;
    worker.join();
}

std::optional<StoredHistory> BackgroundHistoryLoad::take()
{
    const std::lock_guard lock(handOver);
    // Moving from an optional leaves it engaged, so the reset is what makes a later take() return
    // none.
    std::optional<StoredHistory> taken = std::move(result);
    result.reset();
    return taken;
}

void BackgroundHistoryLoad::run(std::filesystem::path folder, std::function<void()> whenDone)
{
    StoredHistory history;
    // Nothing may escape a thread: it would end the program. What could not be read is said.
    try {
        HistoryLoader loader(folder);
        total = loader.total();
        while (!cancelled && loader.readSome(1))
            done = loader.done();
        // A cancelled load stores no result and does not call whenDone.
        if (cancelled)
            return;
        history = loader.finish();
        done = loader.done();
    } catch (const std::exception &error) {
        history = StoredHistory{};
        // Any exception, including one thrown while listing the folder, replaces the whole history
        // with a single entry naming the folder.
        history.unreadable.push_back({utf8Name(folder), error.what()});
    }
    {
        const std::lock_guard lock(handOver);
        result = std::move(history);
    }
    // Set only after the result is stored under the lock, so a reader who sees it can take() the
    // history.
    finished = true;
    if (whenDone)
        whenDone();
}

/*
 * Finds the stored players_*.xml files of a folder and picks the one to show. storedPlayersFiles
 * orders names newest first by the moment that storedNameMoment cuts from each.
 * newestStoredPlayersDocument reads them in that order through readStoredPlayersDocument, which
 * turns each failure into a reason text. It keeps the readable document with the latest
 * fetchedDate, plus the newest unreadable file.
 */
#include "players/stored_players.h"

#include "Engine/errors.h"
#include "Engine/file_read.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isStoredPlayersName(const std::string &name)
{
    return name.starts_with("players_") && name.ends_with(".xml");
}

bool isMomentName(const std::string &moment)
{
    static const char shape[] = "dddd-dd-dd dd-dd-dd";
    if (moment.size() != sizeof shape - 1)
        return false;
    for (std::size_t i = 0; i < moment.size(); ++i)
        if (shape[i] == 'd' ? moment[i] < '0' || moment[i] > '9' : moment[i] != shape[i])
            return false;
    return true;
}

} // namespace

// Takes the text between the second '_' and ".xml": "players_7_A.xml" has '_' at 7 and 9, giving
// "A". The result is empty without a second '_' or that ending.
std::string storedNameMoment(const std::string &name)
{
    const std::size_t first = name.find('_');
    const std::size_t second = first == std::string::npos ? first : name.find('_', first + 1);
    if (second == std::string::npos || !name.ends_with(".xml"))
        return {};
    return name.substr(second + 1, name.size() - 4 - (second + 1));
}

std::vector<std::string> storedPlayersFiles(const fs::path &folder)
{
    // Each name's moment is cut out once, not at every comparison of the sort.
    std::vector<std::pair<std::string, std::string>> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = utf8Name(it->path().filename());
        if (isStoredPlayersName(name) && it->is_regular_file(error))
            found.emplace_back(storedNameMoment(name), std::move(name));
    }
    // Pairs compare moment first, so descending order puts the latest moment first and empty
    // moments last.
    std::sort(found.begin(), found.end(), std::greater<>());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto &[moment, name] : found)
        names.push_back(std::move(name));
    return names;
}

StoredPlayersDocument readStoredPlayersDocument(const fs::path &folder, const std::string &name)
{
    StoredPlayersDocument stored{name, std::nullopt, {}};
    const fs::path path = folder / pathFromUtf8(name);
    try {
        stored.document = readPlayersDocument(
            readRegularFile(path, largestPlayersDocument, [](std::uintmax_t size) {
                // Clamped to SIZE_MAX so that a huge size fails the check instead of wrapping to a
                // small one.
                checkPlayersDocumentSize(std::size_t(std::min<std::uintmax_t>(size, SIZE_MAX)));
            }));
    } catch (const Exception &error) {
        stored.whyNot = error.message();
    } catch (const std::bad_alloc &) {
        stored.whyNot = "there is not enough memory to read it";
    } catch (const std::exception &error) {
        // The standard library's own failures too: a stored file never stops the program.
        stored.whyNot = std::string("it cannot be read (") + error.what() + ")";
    }
    return stored;
}

NewestStoredPlayers newestStoredPlayersDocument(const fs::path &folder)
{
    NewestStoredPlayers found;
    bool datedShown = false;
    for (const std::string &name : storedPlayersFiles(folder)) {
        const bool dated = isMomentName(storedNameMoment(name));
        // Names come newest first: a dated one after a readable dated one is older.
        if (dated && datedShown)
            continue;
        StoredPlayersDocument stored = readStoredPlayersDocument(folder, name);
        // Only the first unreadable file, the newest, is kept, and it leaves datedShown unset so
        // older dated files are still tried.
        if (!stored.document) {
            if (!found.newerUnreadable)
                found.newerUnreadable = std::move(stored);
            continue;
        }
        datedShown = datedShown || dated;
        // Undated files are all read; among readable ones the latest fetchedDate wins, not the
        // listing order.
        if (!found.shown || stored.document->fetchedDate > found.shown->document->fetchedDate)
            found.shown = std::move(stored);
    }
    // An unreadable file is reported only if its moment is newer than the shown one's. An undated
    // one, with an empty moment, is dropped whenever something is shown.
    if (found.shown && found.newerUnreadable &&
        storedNameMoment(found.newerUnreadable->name) <= storedNameMoment(found.shown->name))
        found.newerUnreadable.reset();
    return found;
}

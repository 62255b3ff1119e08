/*
 * Tracks a run of failed polls: each failure rewrites the status line, and a kind counts as new
 * only until succeeded() resets all three fields.
 */
#include "live/poll_failures.h"

bool PollFailures::failed(const std::string &kind, const std::string &reason,
                          const std::string &time)
{
    if (firstFailure.empty())
        firstFailure = time;
    status = "Live: the last poll failed at " + time + " (" + reason + "); retrying every minute.";
    return shownKinds.insert(kind).second;
}

void PollFailures::succeeded()
{
    shownKinds.clear();
    status.clear();
    firstFailure.clear();
}

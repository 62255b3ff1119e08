/*
 * Maps the service's status words onto MatchState by exact comparison.
 */
#include "Engine/match_state.h"

MatchState matchStateOf(std::string_view status)
{
    if (status == "ONGOING")
        return MatchState::running;
    if (status == "UPCOMING")
        return MatchState::upcoming;
    if (status == "FINISHED")
        return MatchState::finished;
    return MatchState::unknown;
}

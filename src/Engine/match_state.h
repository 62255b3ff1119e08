#pragma once

#include <string_view>

// A match's state as the service words it in its match lists and its live answers.
enum class MatchState { unknown, upcoming, running, finished };

// "UPCOMING", "ONGOING" or "FINISHED" as the service writes them; any other word, also an empty
// one, is unknown.
MatchState matchStateOf(std::string_view status);

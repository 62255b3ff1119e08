#pragma once

#include "Engine/colour.h"

// The colours of the two sides wherever a match is shown: names, backgrounds and counters.

// Player and team names: home blue, away red.
inline constexpr Colour homeColour{0, 0, 255};
inline constexpr Colour awayColour{255, 0, 0};
constexpr Colour sideColour(bool home)
{
    return home ? homeColour : awayColour;
}

// The light backgrounds of a side's rows and columns in the live lists.
constexpr Colour sideTint(bool home)
{
    return home ? Colour{220, 220, 255} : Colour{255, 220, 220};
}

// A side's counter boxes: light cyan digits on blue at home, light yellow on maroon away.
struct CounterColours
{
    Colour background;
    Colour digits;
};
constexpr CounterColours sideCounterColours(bool home)
{
    return home ? CounterColours{homeColour, {128, 255, 255}}
                : CounterColours{{128, 0, 0}, {255, 255, 128}};
}

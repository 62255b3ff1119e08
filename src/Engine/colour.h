#pragma once

#include <cstdint>

// A colour by its red, green and blue components, as the toolkit-free rules name it; the grid
// and the windows turn it into their own colour where they draw.
struct Colour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Colour &, const Colour &) = default;
};

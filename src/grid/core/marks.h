#pragma once

#include "grid/core/canvas.h"

// Marks a window paints over a cell beside its value (through OnDecorateCell), drawn with the
// canvas's rectangles so they look the same at any font.

// A small triangle near the cell's left edge, pointing up or down, its size following the
// row's height; numbers stand at the right, so it does not cover them.
void drawChangeMark(TCanvas &canvas, const TRect &cell, bool up, TColor color);
// A bar along the cell's left edge, three pixels wide.
void drawEdgeMark(TCanvas &canvas, const TRect &cell, TColor color);

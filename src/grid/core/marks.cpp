/*
 * Paints two cell marks as solid rectangles in the given colour: a triangle built one pixel row at
 * a time, and an edge bar that never passes the cell's right edge.
 */
#include "grid/core/marks.h"

#include <algorithm>

void drawChangeMark(TCanvas &canvas, const TRect &cell, bool up, TColor color)
{
    // Rows of the triangle, one pixel high each, widest at its base.
    const int height = std::clamp(cell.height() / 3, 3, 8);
    const int top = cell.top + (cell.height() - height) / 2;
    // The widest row spans 2 * height - 1 pixels around this x, so it starts 3 pixels inside the
    // cell.
    const int centre = cell.left + 2 + height;
    canvas.brush.color = color;
    canvas.brush.style = bsSolid;
    for (int line = 0; line < height; ++line) {
        const int half = up ? line : height - 1 - line;
        canvas.fillRect(TRect{centre - half, top + line, centre + half + 1, top + line + 1});
    }
}

void drawEdgeMark(TCanvas &canvas, const TRect &cell, TColor color)
{
    canvas.brush.color = color;
    canvas.brush.style = bsSolid;
    canvas.fillRect(TRect{cell.left, cell.top, std::min(cell.left + 3, cell.right), cell.bottom});
}

/*
 * Checks cell painting on a RecordingCanvas, which records each fill and text draw with its
 * colour, rectangle, position and clip. The cases cover the text colour of selected cells, the
 * brush of unselected ones, text placement inside the margins, the blanking of repeated values
 * when groups are shown, data width, and the change and edge marks. The fixture gives the grid the
 * canvas and two columns, and uses one 100 by 15 rectangle at (10, 20).
 */
#include "grid_test_support.h"

#include "grid/core/marks.h"

#include <gtest/gtest.h>

namespace {

class PaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setCanvas(&canvas);
        grid.SetHeaders({"team", "goals"});
    }

    const TRect rect{10, 20, 110, 35};
    CountingGrid grid;
    RecordingCanvas canvas;
};

TEST_F(PaintTest, SelectedTextColour)
{
    const struct
    {
        bool smart;
        TColor font, expected;
    } cases[] = {
        {true, 0x000000FF, 0x00C0C0FF}, // pure red becomes light red
        {true, 0x00804020, 0x00FFFFE0}, // 64 is not below 64
        {true, 0xFF000000, 0x00C0C0C0}, // the top byte is dropped
        {false, 0x000000FF, clHighlightText}, {true, clWindowText, clHighlightText},
    };
    for (const auto &c : cases) {
        grid.SetSmartDrawingSelection(c.smart);
        // Each case paints a fresh row with its own font.
        ZIVGridCell &cell = grid.addRow().setString("team", "Ajax");
        cell.setFontSource(srcOwn);
        cell.font().color = c.font;
        canvas.texts.clear();
        canvas.fills.clear();
        cell.draw(canvas, rect, gdSelected);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].color, c.expected) << std::hex << c.font;
        ASSERT_EQ(canvas.fills.size(), 1u);
        // The selected background is the grid's selection colour in every case.
        EXPECT_EQ(canvas.fills[0].color, grid.GetSelectionColor());
    }
}

TEST_F(PaintTest, UnselectedCellUsesItsBrushAndFont)
{
    grid.setCellColor(0x00EEEEEE);
    ZIVGridCell &cell = grid.addRow().setString("team", "Ajax");
    cell.draw(canvas, rect, gdFocused);
    ASSERT_EQ(canvas.fills.size(), 1u);
    // The cell brush fills the whole rectangle.
    EXPECT_EQ(canvas.fills[0].color, 0x00EEEEEEu);
    EXPECT_EQ(canvas.fills[0].rect, rect);
    EXPECT_EQ(canvas.texts[0].color, clWindowText);
}

TEST_F(PaintTest, TextPlacement)
{
    const struct
    {
        ZIVGridCell *cell;
        TRect rect;
        int x;
    } cases[] = {
        {&grid.addRow().setString("team", "Ajax"), rect, 15},
        {&grid.addRow().setInt("goals", 123), rect, 110 - 18 - 5},
        {&grid.addRow().setDouble("goals", 2.5), rect, 110 - 18 - 5},
        {&grid.addRow().setLong("goals", 123456789), {10, 20, 40, 35}, 15}, // not left of margin
    };
    for (const auto &c : cases) {
        canvas.texts.clear();
        c.cell->drawText(canvas, c.rect, 0);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].x, c.x) << canvas.texts[0].text;
        // The text sits one pixel below the rectangle's top, and every draw is clipped to the
        // rectangle.
        EXPECT_EQ(canvas.texts[0].y, 21);
        EXPECT_EQ(canvas.texts[0].clip, c.rect);
    }
}

TEST_F(PaintTest, GroupShowingBlanksRepeats)
{
    grid.SetGroupShowing(true);
    // A repeat is drawn as this string instead of the value.
    grid.SetSameString("\"");
    for (const auto &[team, goals] :
         std::vector<std::pair<std::string, int>>{{"A", 1}, {"A", 2}, {"B", 2}, {"B", 2}}) {
        ZIVGridRow &row = grid.addRow();
        row.setString("team", team);
        row.setInt("goals", goals);
    }
    // Row 2's goals of 2 equal row 1's but are drawn, because the team changed there. In row 3
    // both cells repeat the row above.
    const std::vector<std::vector<std::string>> expected = {
        {"A", "1"}, {"\"", "2"}, {"B", "2"}, {"\"", "\""}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 2; ++c) {
            canvas.texts.clear();
            grid.getRow(r)->cell(*grid.visibleColumns()[c]).drawText(canvas, rect, 0);
            EXPECT_EQ(canvas.texts.at(0).text, expected[r][c]) << r << "," << c;
        }
    }
    grid.SetGroupShowing(false);
    canvas.texts.clear();
    // With groups off, the repeated value is drawn again.
    grid.getRow(3)->cell("team").drawText(canvas, rect, 0);
    EXPECT_EQ(canvas.texts.at(0).text, "B");
}

TEST_F(PaintTest, DataWidthMeasuresValueNotSameString)
{
    grid.SetGroupShowing(true);
    grid.SetSameString("-");
    grid.addRow().setString("team", "Arsenal");
    ZIVGridCell &repeat = grid.addRow().setString("team", "Arsenal");
    EXPECT_FALSE(repeat.isTextShown());
    // The width is that of "Arsenal" (7 characters at 6 pixels) plus 7, even though the cell shows
    // "-".
    EXPECT_EQ(repeat.dataWidth(), 7 * 6 + 7);
}

// A change mark is a triangle of one-pixel rows inside the cell, its point where it points; the
// edge mark a bar down the cell's left side.
TEST_F(PaintTest, MarksStayInTheirCellAndPointTheirWay)
{
    for (const bool up : {true, false}) {
        canvas.fills.clear();
        drawChangeMark(canvas, rect, up, clRed);
        ASSERT_EQ(canvas.fills.size(), 5u); // a third of a 15-pixel row
        const TRect &point = up ? canvas.fills.front().rect : canvas.fills.back().rect;
        const TRect &base = up ? canvas.fills.back().rect : canvas.fills.front().rect;
        EXPECT_EQ(point.width(), 1);
        // The triangle narrows from 9 pixels at its base to 1 at its point; with up, the point row
        // is drawn first.
        EXPECT_EQ(base.width(), 9);
        for (const auto &fill : canvas.fills) {
            EXPECT_TRUE(fill.rect.left >= rect.left && fill.rect.right <= rect.right &&
                        fill.rect.top >= rect.top && fill.rect.bottom <= rect.bottom);
            EXPECT_EQ(fill.color, clRed);
        }
    }
    canvas.fills.clear();
    drawEdgeMark(canvas, rect, clRed);
    ASSERT_EQ(canvas.fills.size(), 1u);
    // The edge bar is 3 pixels wide and spans the cell's height.
    EXPECT_EQ(canvas.fills[0].rect, (TRect{10, 20, 13, 35}));
}

} // namespace

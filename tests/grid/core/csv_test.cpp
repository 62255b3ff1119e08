/*
 * Writes a grid's rows to CSV and has Python's csv module parse the file, printing what it reads.
 * The test checks quoting of commas, quotes and line breaks, and the number formats. It also
 * checks that text starting with =, +, - or @ gets a leading apostrophe. Rows hidden by a filter
 * and the columns marked s or h are left out, and the file follows the grid's sort order.
 */
#include "grid/core/csv.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The rows in view, read back by Python's csv module and printed as a Python list.
TEST(Csv, ReadBackByARealReader)
{
    CountingGrid grid;
    // The captions show "name, full" as the quoted first header. The id and note columns are not
    // written.
    grid.SetHeaders({"id;id;s", "name;name, full;v", "goals", "rating", "note;note;h"});
    const std::tuple<const char *, int, double> rows[] = {{"comma, \"quoted\"", -3, 1e20},
                                                          {"line\nand\r\nCR LF", 1, -0.25},
                                                          {"=SUM(A1)", 2, 8.93},
                                                          {"+1", 4, 0},
                                                          {"-2", 5, 1},
                                                          {"@cmd", 6, 2.5},
                                                          {"Åsa Zoë", 7, 1},
                                                          {"hidden", 99, 1}};
    for (const auto &[name, goals, rating] : rows) {
        ZIVGridRow &row = grid.addRow();
        // rowNum() after addRow is the new count, so the ids run 1 to 8 in list order.
        row.setLong("id", grid.rowNum());
        row.setString("name", name);
        row.setInt("goals", goals);
        row.setDouble("rating", rating);
        row.setString("note", "never written");
    }
    grid.addRow().setLong("id", 0); // empty cells, sorted first
    // The "!99" filter drops the row with 99 goals, so "hidden" never shows up in the output.
    grid.getColumn("goals", true)->setFilter("!99");
    // Sorting by id ascending puts the id-0 row first, printed as three empty fields.
    grid.sorter().sortBy(*grid.getColumn("id", true), true);
    grid.sortNow();
#ifdef _WIN32
    GTEST_SKIP() << "The reader is the build machine's Python, a Linux program that Wine cannot "
                    "start; the Linux run reads the same bytes.";
#endif
    const auto file = std::filesystem::temp_directory_path() / "grid_csv_test.csv";
    std::ofstream(file, std::ios::binary) << csvText(grid);
    // Python's output is forced to UTF-8 so the printed "Åsa Zoë" matches the expected bytes.
    const std::string command = "PYTHONIOENCODING=utf-8 " + std::string(PYTHON3) +
                                " -c \"import csv,sys; print(list(csv.reader(open(sys.argv[1], "
                                "newline='', encoding='utf-8'))))\" " +
                                file.string();
    FILE *pipe = popen(command.c_str(), "r");
    std::string out;
    // Reads the whole standard output one character at a time until EOF, and reads nothing if
    // popen failed.
    for (int c; pipe && (c = std::fgetc(pipe)) != EOF;)
        out += char(c);
    // A non-zero exit status means Python could not read the file.
    EXPECT_EQ(pclose(pipe), 0);
    // 1e20 is written as 1E20, -0.25 as -0.25, and 0 as 0.
    EXPECT_EQ(out, "[['name, full', 'goals', 'rating'], ['', '', ''], "
                   "['comma, \"quoted\"', '-3', '1E20'], ['line\\nand\\r\\nCR LF', '1', '-0.25'], "
                   "[\"'=SUM(A1)\", '2', '8.93'], [\"'+1\", '4', '0'], [\"'-2\", '5', '1'], "
                   "[\"'@cmd\", '6', '2.5'], ['Åsa Zoë', '7', '1']]\n");
    std::filesystem::remove(file);
}

} // namespace

/*
 * Drives a ZIVGrid through the GridTest fixture with simulated mouse presses, key presses, wheel
 * events and menu triggers, then checks what each one does to sorting, selection, focus,
 * scrolling, filters, the clipboard and CSV export. The fixture helpers click, clickAt, key, fill,
 * fillNumbered, names, selection and focusedIndex feed the input and read the result back. Header
 * cells are grid row 0, so a press on grid row r of the body lands on display index r - 1. Tests
 * that use the header menu call Loaded first, because the menu only exists after it. The grid's
 * messages, errors and asked* fields record message, error-box and prompt texts, and answer and
 * saveAnswer script the replies to prompts and file dialogs.
 */
#include "grid/core/grid_update.h"
#include "grid_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

TEST_F(GridTest, ConstructionDefaults)
{
    // A grid built here, with no headers set, shows the constructor's defaults: sorting on, two
    // rows, no columns and no header menu.
    RecordingGrid fresh;
    EXPECT_TRUE(fresh.GetSorted());
    EXPECT_EQ(fresh.DefaultRowHeight(), 14);
    EXPECT_EQ(fresh.GetSelectionColor(), clHighlight);
    EXPECT_EQ(fresh.GetCellColor(), clWhite);
    EXPECT_EQ(fresh.rowCount(), 2);
    EXPECT_EQ(fresh.colCount(), 0);
    EXPECT_FALSE(fresh.FitColumnToGrid());
    EXPECT_EQ(fresh.headerMenu(), nullptr);
    // The fixture's grid has its headers set, and colCount counts only the columns that are shown.
    EXPECT_EQ(grid.colCount(), 2); // the system-hidden id is not shown
}

TEST_F(GridTest, HeaderClicksSortAndShiftClickAddsAKey)
{
    fill({{"b", 1}, {"a", 2}, {"b", 0}, {"a", 1}});
    // The first click sorts ascending on name and the second click flips it to descending.
    click(0, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "a", "b", "b"}));
    click(0, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "b", "a", "a"}));
    // A third plain click on name, then a Shift-click on goals, leaves two sort keys.
    click(0, 0);
    click(1, 0, Qt::ShiftModifier);
    ASSERT_EQ(grid.sorter().keys().size(), 2u);
    std::vector<int> goals;
    for (const ZIVGridRow *row : grid.rows())
        goals.push_back(row->cell("goals").getInt());
    // The goals 1, 2, 0, 1 belong to the rows a1, a2, b0, b1. So name is ascending again after the
    // third click, and goals ascend within each name.
    EXPECT_EQ(goals, (std::vector<int>{1, 2, 0, 1}));
    click(1, 0, Qt::ControlModifier); // flips the second key
    EXPECT_FALSE(grid.sorter().keys()[1].ascending);
}

TEST_F(GridTest, PressNearAHeaderBorderNeitherSortsNorOpensTheMenu)
{
    grid.Loaded();
    fill({{"b", 1}, {"a", 2}});
    const QRect first = grid.cellRect(0, 0);
    // Offsets from -4 to 5 around the border between the first and second header cells fall in the
    // border zone, where neither button adds a sort key or opens the menu.
    for (int offset : {-4, -1, 0, 2, 5}) {
        const QPoint nearBorder(first.right() + 1 + offset, first.center().y());
        clickAt(nearBorder);
        clickAt(nearBorder, Qt::RightButton);
        EXPECT_TRUE(grid.sorter().keys().empty()) << offset;
        EXPECT_FALSE(grid.headerMenu()->isVisible()) << offset;
    }
    // first.right() - 6 lies further in than the -4 offset, so this press counts as a plain header
    // click and adds one key.
    clickAt(QPoint(first.right() - 6, first.center().y()));
    EXPECT_EQ(grid.sorter().keys().size(), 1u);
}

TEST_F(GridTest, RightClickOnTheHeaderOpensTheMenuOnlyOnceLoaded)
{
    // Before Loaded there is no menu, yet the right-click still records the column it landed on.
    click(1, 0, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(grid.headerMenu(), nullptr);
    EXPECT_EQ(grid.menuColumn(), grid.visibleColumns()[1]);

    grid.Loaded();
    QMenu *menu = grid.headerMenu();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction *item : menu->actions())
        captions << (item->isSeparator() ? "-" : item->text());
    // Items are listed in build order, with separators read as "-". Later tests pick items by
    // these indexes: 0 is Filter - Edit, 2 is Sort - Clear, 3 adds a key and 4 removes it.
    EXPECT_EQ(captions,
              (QStringList{"Filter - Edit", "-", "Sort - Clear", "Sort - Add this column",
                           "Sort - Remove this column", "-", "Clear filter", "Hide column",
                           "Columns", "-", "Fit all columns", "Copy as CSV", "Export to CSV…"}));
    // Once the grid is loaded, a right-click opens the menu and moves menuColumn to the clicked
    // column.
    click(0, 0, Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(grid.menuColumn(), grid.visibleColumns()[0]);
    menu->close();
}

TEST_F(GridTest, SortedOffIgnoresHeaderClicks)
{
    grid.Loaded();
    // With sorting off, neither header click has an effect: the fill order b, a stays and the menu
    // stays hidden.
    grid.SetSorted(false);
    fill({{"b", 1}, {"a", 2}});
    click(0, 0);
    click(0, 0, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(grid.headerMenu()->isVisible());
}

TEST_F(GridTest, PressesOutsideTheCellsChangeNothing)
{
    fill({{"b", 1}, {"a", 2}});
    // Grid row 2 selects and focuses display index 1, the state the later presses must leave
    // alone.
    click(0, 2);
    const QRect last = grid.cellRect(1, 0);
    clickAt(QPoint(last.right() + 20, last.center().y())); // header beyond the last column
    EXPECT_TRUE(grid.sorter().keys().empty());
    clickAt(QPoint(10, grid.cellRect(0, 2).bottom() + 30)); // below the last row
    // A press below the last row raises no error and changes neither focus nor selection.
    EXPECT_TRUE(grid.errors.empty());
    EXPECT_EQ(focusedIndex(), 1);
    EXPECT_EQ(selection(), (std::vector<int>{1}));
}

TEST_F(GridTest, MouseSelectionRules)
{
    // Ten rows, so grid rows 1 to 10 are display indexes 0 to 9.
    fillNumbered(10);
    QSignalSpy clicks(&grid, &ZIVGrid::OnClick);
    click(0, 4); // display index 3
    EXPECT_EQ(selection(), (std::vector<int>{3}));
    // Shift extends the selection from the focused index 3 to index 7, both ends included.
    click(0, 8, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(focusedIndex(), 7);

    click(0, 6, Qt::ControlModifier); // deselects, still focuses
    EXPECT_EQ(selection(), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(focusedIndex(), 5);

    click(0, 5, Qt::NoModifier, Qt::RightButton); // on a selected row: kept
    EXPECT_EQ(selection(), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(focusedIndex(), 4);
    click(0, 3, Qt::NoModifier, Qt::RightButton); // on an unselected row: replaced
    EXPECT_EQ(selection(), (std::vector<int>{2}));

    // Grid row 10 is the last data row, display index 9.
    click(0, 10);
    EXPECT_EQ(selection(), (std::vector<int>{9}));
    // Grid rows 4, 8, 6 and 10 were pressed with the left button, and the two right-clicks emit no
    // OnClick.
    EXPECT_EQ(clicks.count(), 4); // the left presses on rows
}

TEST_F(GridTest, ShiftClickWithoutFocusStartsAtTheClickedRow)
{
    fillNumbered(5);
    // With no focused row there is no anchor, so the Shift-click selects only the clicked row
    // (grid row 3, index 2) and focuses it.
    grid.SetFocusedRow(nullptr);
    click(0, 3, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<int>{2}));
    EXPECT_EQ(focusedIndex(), 2);
}

TEST_F(GridTest, DoubleClickReportsDataRowsOnly)
{
    fillNumbered(3);
    QSignalSpy doubles(&grid, &ZIVGrid::OnDblClick);
    // A double click on the header row 0 is not reported. Grid row 2 is a data row, so that one
    // is.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(0, 0));
    EXPECT_EQ(doubles.count(), 0);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(0, 2));
    EXPECT_EQ(doubles.count(), 1);
}

TEST_F(GridTest, ArrowKeysMoveTheSelectionAndReportAfterwards)
{
    fillNumbered(5);
    // Grid row 1 selects index 0. The spies are created after this, so they count only the key
    // presses.
    click(0, 1);
    QSignalSpy clicks(&grid, &ZIVGrid::OnClick);
    QSignalSpy keys(&grid, &ZIVGrid::OnKeyDown);
    key(Qt::Key_Down);
    EXPECT_EQ(selection(), (std::vector<int>{1}));
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(focusedIndex(), 3);
    // Up without Shift drops the range and selects only the row above the focus: 3 - 1 = 2.
    key(Qt::Key_Up);
    EXPECT_EQ(selection(), (std::vector<int>{2}));
    // Each of the four arrow presses emitted one OnClick.
    EXPECT_EQ(clicks.count(), 4);
    int moves = 0; // the Shift key itself is reported too
    // The first argument of each report is the key code. Counting only Down and Up leaves out the
    // Shift presses.
    for (const QList<QVariant> &report : keys)
        moves += report.at(0).toInt() == Qt::Key_Down || report.at(0).toInt() == Qt::Key_Up;
    EXPECT_EQ(moves, 4);
}

TEST_F(GridTest, DownOnTheLastRowKeepsEverythingButStillReports)
{
    fillNumbered(3);
    // Index 1 and then, with Control, index 2 (the last row) are selected, and the focus ends on
    // the last row.
    click(0, 2);
    click(0, 3, Qt::ControlModifier);
    QSignalSpy clicks(&grid, &ZIVGrid::OnClick);
    // Down on the last row keeps currentRow at 3 and the selection {1, 2}, yet OnClick is still
    // emitted once.
    key(Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(selection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(GridTest, KeysMoveFromTheFocusedRowAfterASort)
{
    fill({{"c", 0}, {"a", 0}, {"b", 0}});
    click(0, 1); // "c", then sorted to the end
    // Sorting by name moves c to display index 2, and the focus moves with the row.
    click(0, 0);
    ASSERT_EQ(focusedIndex(), 2);
    // Up starts from the focused c at index 2, not from grid row 1, so it lands on b.
    key(Qt::Key_Up);
    EXPECT_EQ(grid.GetFocusedRow()->getString("name"), "b");
}

TEST_F(GridTest, HomeAndEndFocusTheirRowAndTheNextArrowGoesOnFromThere)
{
    fillNumbered(5);
    click(0, 3);
    // Home focuses index 0, and the next Down starts from there and selects 1.
    key(Qt::Key_Home);
    EXPECT_EQ(focusedIndex(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(selection(), (std::vector<int>{1}));
    // End selects the last index, 4, and the Up after it focuses 3.
    key(Qt::Key_End);
    EXPECT_EQ(selection(), (std::vector<int>{4}));
    key(Qt::Key_Up);
    EXPECT_EQ(focusedIndex(), 3);
}

TEST_F(GridTest, PageDownMovesByAPageAndScrolls)
{
    fillNumbered(100);
    // The start is index 0, so each PageDown moves by visibleRowCount rows.
    click(0, 1);
    const int page = grid.visibleRowCount();
    key(Qt::Key_PageDown);
    EXPECT_EQ(focusedIndex(), page);
    key(Qt::Key_PageDown);
    EXPECT_EQ(focusedIndex(), 2 * page);
    // Top row numbers are 1-based, and index 2 * page is row 2 * page + 1. The last row in view,
    // top + page - 1, must reach at least that row, so the focused row has been scrolled into
    // view.
    EXPECT_GE(grid.GettopRowNumber() + page - 1, 2 * page + 1);
}

TEST_F(GridTest, CtrlNCountsTheRowsInView)
{
    fillNumbered(12);
    grid.getColumn("goals", true)->setFilter("![5-9]"); // hides 5 to 9
    key(Qt::Key_N);                                     // without Ctrl: nothing
    // Twelve rows less the five the filter hides gives 7.
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(grid.messages.size(), 1u);
    EXPECT_EQ(grid.messages[0], "The number of the rows is 7");
}

TEST_F(GridTest, CtrlCCopiesTheVisibleColumnsOfAllRows)
{
    fill({{"Arsenal", 3}, {"Ajax", 1}});
    QGuiApplication::clipboard()->setText("old");
    // A plain C without Control leaves the clipboard as it was.
    key(Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "old");
    key(Qt::Key_C, Qt::ControlModifier);
    // The header line comes first, then one line per row, tab-separated and ending in LF. The
    // hidden id column is left out.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "name\tgoals\nArsenal\t3\nAjax\t1\n");
    // clipboardText adds its argument as an extra header caption and adds nothing to the rows.
    EXPECT_EQ(grid.clipboardText("x"), "name\tgoals\tx\nArsenal\t3\nAjax\t1\n");
}

TEST_F(GridTest, CtrlIShowsTheFocusedRowsSystemHiddenValues)
{
    key(Qt::Key_I, Qt::ControlModifier);
    fill({{"Arsenal", 3}, {"Ajax", 1}});
    click(0, 2);
    key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(grid.messages.size(), 2u);
    EXPECT_EQ(grid.messages[0], "");
    // The message lists each system-hidden column as "name: value" on its own line. Ajax, in grid
    // row 2, carries id 2.
    EXPECT_EQ(grid.messages[1], "id: 2\n");
}

TEST_F(GridTest, F9FlipsSmartDrawingSelection)
{
    // Each F9 press toggles the flag, starting from false.
    key(Qt::Key_F9);
    EXPECT_TRUE(grid.GetSmartDrawingSelection());
    key(Qt::Key_F9);
    EXPECT_FALSE(grid.GetSmartDrawingSelection());
}

TEST_F(GridTest, TopRowNumberStaysWithinTheRows)
{
    grid.SettopRowNumber(5); // no rows: nothing
    // Row numbers are 1-based, so with no rows the top stays at 1.
    EXPECT_EQ(grid.GettopRowNumber(), 1);
    fillNumbered(100);
    // The largest allowed top row puts row 100 at the bottom of the view. For example, with 20
    // rows in view that is 100 - 20 + 1 = 81.
    const int lastPage = 100 - grid.visibleRowCount() + 1;
    struct Case
    {
        int asked, shown;
    };
    // Values below 1 clamp to 1, values in range stand, and values past lastPage clamp to
    // lastPage.
    for (const Case &c : {Case{0, 1}, Case{-3, 1}, Case{10, 10}, Case{1000, lastPage}}) {
        grid.SettopRowNumber(c.asked);
        EXPECT_EQ(grid.GettopRowNumber(), c.shown) << c.asked;
    }
    fillNumbered(3); // fewer rows than fit: the first row stays on top
    grid.SettopRowNumber(3);
    EXPECT_EQ(grid.GettopRowNumber(), 1);
}

TEST_F(GridTest, WheelScrollsOneRowPerNotch)
{
    fillNumbered(100);
    const auto wheel = [this](int delta) {
        // Sends a vertical wheel event at a fixed viewport point with the given angle delta. A
        // delta of 120 is one notch, and a negative delta scrolls down.
        QWheelEvent event(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
    };
    // One notch and then two notches down move the top from 1 to 4.
    wheel(-120);
    wheel(-240);
    EXPECT_EQ(grid.GettopRowNumber(), 4);
    // Half notches add up: a single 60 does not move the view, and the second 60 completes a notch
    // and scrolls up one row.
    wheel(60);
    EXPECT_EQ(grid.GettopRowNumber(), 4);
    wheel(60);
    EXPECT_EQ(grid.GettopRowNumber(), 3);
}

TEST_F(GridTest, ThumbAtTheEndShowsTheLastOfAMillionRows)
{
    fillNumbered(1000000);
    QScrollBar *bar = grid.verticalScrollBar();
    // With a million rows, the thumb at the maximum must put row 1000000 last in view, and the
    // midpoint must land within one page of row 500000.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    const int lastShown = grid.GettopRowNumber() + grid.visibleRowCount() - 1;
    EXPECT_EQ(lastShown, 1000000);
    bar->setValue(bar->maximum() / 2);
    EXPECT_NEAR(grid.GettopRowNumber(), 500000, grid.visibleRowCount());
}

TEST_F(GridTest, FilterEditAsksWithTheColumnCaptionAndAppliesTheAnswer)
{
    grid.Loaded();
    fill({{"Arsenal", 3}, {"Barcelona", 1}, {"Argentina", 0}});
    // The right-click on the name header sets menuColumn. The menu is then closed so its actions
    // can be triggered directly.
    click(0, 0, Qt::NoModifier, Qt::RightButton);
    grid.headerMenu()->close();
    grid.answer = "ar";
    grid.headerMenu()->actions()[0]->trigger();
    ASSERT_EQ(grid.askedCaptions.size(), 1u);
    EXPECT_EQ(grid.askedCaptions[0], "Filter for name");
    EXPECT_EQ(grid.askedPrompts[0],
              "Please provide a filter for the column! \nYou can use the ? and * signs for "
              "masking and a leading ! for exclusive filters.\nIn a column of numbers you can "
              "also compare: >=7, <=7, >7, <5, =6, or 6..8 for a range.");
    // No filter is set yet, so the prompt starts empty. "ar" leaves 2 rows, Arsenal and Argentina;
    // Barcelona, which has "ar" only in the middle, drops out.
    EXPECT_EQ(grid.askedTexts[0], "");
    EXPECT_EQ(grid.rowNum(), 2);

    grid.answer = "[a"; // malformed: an error box, nothing lost
    grid.headerMenu()->actions()[0]->trigger();
    EXPECT_EQ(grid.errors.size(), 1u);
    EXPECT_EQ(grid.rowNum(), 2);
    grid.answer.reset(); // cancelled
    grid.headerMenu()->actions()[0]->trigger();
    // The prompt is prefilled with the current filter "ar", and cancelling keeps it.
    EXPECT_EQ(grid.askedTexts.back(), "ar");
    EXPECT_EQ(grid.rowNum(), 2);
}

TEST_F(GridTest, SortMenuItemsChangeTheKeys)
{
    grid.Loaded();
    fill({{"b", 1}, {"a", 2}});
    // The menu is opened on column 1, goals.
    click(1, 0, Qt::NoModifier, Qt::RightButton);
    grid.headerMenu()->close();
    const QList<QAction *> items = grid.headerMenu()->actions();
    items[3]->trigger(); // add this column
    // One ascending key on goals puts b1 before a2, so the order stays b, a.
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(grid.sorter().keys().size(), 1u);
    items[4]->trigger(); // remove it
    EXPECT_TRUE(grid.sorter().keys().empty());
    items[3]->trigger();
    // Clear removes the key that was added just before.
    items[2]->trigger(); // clear
    EXPECT_TRUE(grid.sorter().keys().empty());
}

TEST_F(GridTest, ViewItemsOfTheHeaderMenuWork)
{
    grid.Loaded();
    fill({{"Arsenal", 3}, {"Ajax", 1}, {"Benfica", 2}});
    QSignalSpy filterChanges(&grid, &ZIVGrid::filtersChanged);
    const auto item = [&](const char *caption) { return grid.headerMenuItem(caption); };
    // openOn right-clicks a header to set the menu column, can save a screenshot of the menu, and
    // closes the menu so its items can be triggered.
    const auto openOn = [&](int col, bool look = false) {
        click(col, 0, Qt::NoModifier, Qt::RightButton);
        EXPECT_TRUE(!look || saveScreenshot(*grid.headerMenu(), "grid_header_menu.png"));
        grid.headerMenu()->close();
    };
    openOn(0);
    // Clear filter stays hidden while the column has no filter.
    EXPECT_FALSE(item("Clear filter")->isVisible());
    grid.getColumn("name", true)->setFilter("a");
    openOn(0, true);
    item("Clear filter")->trigger();
    // Setting and then clearing the filter each emit filtersChanged, which gives 2, and all 3 rows
    // are back.
    EXPECT_EQ(std::pair(grid.rowNum(), int(filterChanges.count())), std::pair(3, 2));
    item("Copy as CSV")->trigger();
    // CSV uses commas and CRLF line ends, unlike the tab and LF of Ctrl+C.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "name,goals\r\nArsenal,3\r\nAjax,1\r\nBenfica,2\r\n");
    QMenu *columns = item("Columns")->menu(); // the system-hidden id is not offered
    ASSERT_EQ(columns->actions().size(), 2);
    // Hiding name leaves goals as the only shown column.
    item("Hide column")->trigger();
    openOn(0); // on "goals", the last one shown: it stays
    // With one column left, both the Hide item and the Columns entry for goals are disabled.
    EXPECT_FALSE(item("Hide column")->isEnabled() || columns->actions()[1]->isEnabled());
    EXPECT_FALSE(columns->actions()[0]->isChecked());
    columns->actions()[0]->trigger(); // shows "name" again, in its place
    EXPECT_EQ(grid.visibleColumns()[0]->name(), "name");
    // A width of 3 is narrower than any text, so Fit all columns must widen column 0 past the
    // widest name, Benfica.
    grid.setColWidth(0, 3);
    item("Fit all columns")->trigger();
    EXPECT_GT(grid.colWidth(0), grid.fontMetrics().horizontalAdvance("Benfica"));
}

TEST_F(GridTest, ExportToCsvWritesTheWholeFileOrSaysWhy)
{
    grid.Loaded();
    // The name holds a comma, quotes and a non-ASCII letter, so the export must quote it and
    // encode it.
    fill({{"Åsa, \"the\" club", 3}});
    QTemporaryDir folder;
    const QString good = folder.filePath("out.csv"), bad = folder.filePath("missing/out.csv");
    QStringList said;
    QObject::connect(&grid, &ZIVGrid::csvDone,
                     [&](const QString &text, const QString &path) { said << text + "|" + path; });
    // Exports to a valid path, then to a path inside a folder that does not exist, then cancels
    // with an empty path.
    for (const QString &path : {good, bad, QString()}) { // the last one cancelled
        grid.saveAnswer = path;
        grid.headerMenuItem("Export to CSV…")->trigger();
    }
    // Without a suggestion callback, the save dialog is still offered a name ending in .csv.
    EXPECT_TRUE(grid.suggested.endsWith(".csv"));
    grid.setCsvFileSuggestion([&] { return folder.filePath("Lions players.csv"); });
    grid.headerMenuItem("Export to CSV…")->trigger();
    EXPECT_EQ(grid.suggested, folder.filePath("Lions players.csv"));
    grid.headerMenuItem("Copy as CSV")->trigger();
    // Only the good export and the copy emit csvDone. The copy passes an empty path, and the
    // export message shows the path with native separators.
    EXPECT_EQ(said,
              (QStringList{"1 row exported to " + QDir::toNativeSeparators(good) + ".|" + good,
                           "1 row copied as CSV.|"}));
    // The failed export records one error naming its path and leaves no file behind.
    ASSERT_EQ(grid.errors.size(), 1u);
    EXPECT_TRUE(grid.errors[0].contains(bad));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList("out.csv")); // nothing else
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark. The field holding a comma is quoted, and its
    // inner quotes are doubled.
    EXPECT_EQ(file.readAll(),
              QByteArray("\xEF\xBB\xBFname,goals\r\n\"Åsa, \"\"the\"\" club\",3\r\n"));
}

TEST_F(GridTest, AddColumnMenuListsSortableColumnsByCaptionAndSurvivesARebuild)
{
    grid.SetHeaders({"id;id;s", "z;Zebra;v", "b;apple;h", "a;Bee;v"});
    grid.Loaded();
    grid.createAddColumnMenu();
    const QList<QAction *> items = grid.headerMenu()->actions();
    QMenu *submenu = grid.headerMenuItem("Sort - Add column ...")->menu();
    ASSERT_NE(submenu, nullptr);
    // The Add column submenu sits directly after Sort - Remove this column.
    EXPECT_EQ(items.indexOf(submenu->menuAction()),
              items.indexOf(grid.headerMenuItem("Sort - Remove this column")) + 1);
    QStringList captions;
    for (QAction *item : submenu->actions())
        captions << item->text();
    // The submenu shows captions, not names, in the order Bee, Zebra, apple: upper case sorts
    // before lower. The id column is not offered.
    EXPECT_EQ(captions, (QStringList{"Bee", "Zebra", "apple"}));

    // Item 1 is Zebra, whose column name is z.
    submenu->actions()[1]->trigger();
    ASSERT_EQ(grid.sorter().keys().size(), 1u);
    EXPECT_EQ(grid.sorter().keys()[0].column->name(), "z");

    grid.SetHeaders({"other"}); // the items now name columns that are gone
    // Triggering a stale item adds no key and raises no error.
    submenu->actions()[1]->trigger();
    EXPECT_TRUE(grid.sorter().keys().empty());
    EXPECT_TRUE(grid.errors.empty());
}

TEST_F(GridTest, ErrorsOfAHandlerReachTheErrorBox)
{
    grid.SetHeaders({"id;id;s", "name"});
    {
        const ZIVGridUpdate update(grid);
        grid.addRow().setInt("id", 1); // not a long: the update bracket cannot read it
        grid.addRow().setLong("id", 2);
    }
    // Selecting the range runs the handler. Its error text becomes the single recorded error, and
    // updates are enabled again afterwards.
    click(0, 1);
    click(0, 2, Qt::ShiftModifier);
    ASSERT_EQ(grid.errors.size(), 1u);
    EXPECT_EQ(grid.errors[0], "This cell is not a LongCell");
    EXPECT_TRUE(grid.ZIVGridCore::updatesEnabled()); // the grid does not stay frozen
}

TEST_F(GridTest, ClickHandlersSeeTheClickedRowFocused)
{
    fillNumbered(4);
    std::vector<int> seen;
    // The handler reads the focus while it runs, so the clicked row must already be focused when
    // OnClick is emitted.
    QObject::connect(&grid, &ZIVGrid::OnClick, [&] { seen.push_back(focusedIndex()); });
    click(0, 3);
    key(Qt::Key_Down);
    // Grid row 3 is index 2, and the Down press then moves the focus to 3.
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

} // namespace

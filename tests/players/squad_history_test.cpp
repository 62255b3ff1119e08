/*
 * Builds throwaway folders of stored players documents for team 7. It checks how they merge into a
 * per-team history, how a download compares with the newest one, and how that becomes list marks,
 * hints and chart labels. Each HistoryFolder test gets its own temporary folder, filled through
 * write() with documents from squadAt() under names from named(). HistoryLoader reads the folder
 * on the calling thread and BackgroundHistoryLoad reads it on a worker thread, and both results
 * must meet the same expectations. Table cases give a player's playmaking across the downloads as
 * a string built by playmakingAcross().
 */
#include "Engine/errors.h"
#include "Engine/file_read.h"
#include "players/development_chart.h"
#include "players/history_loader.h"
#include "players/list_comparison.h"
#include "players/squad_history.h"
#include "players/stored_players.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

using Listed = std::array<int, 3>; // id, playmaking, form

// Zero-pads the day so that names and dates sort as text: day 4 gives "2026-12-04" and day 11
// gives "2026-12-11".
std::string december(int day)
{
    return "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
}

// The name a download of that day stores its players document under.
std::string named(int day, const char *suffix = "")
{
    // For example, named(4, " copy") gives "players_1_2026-12-04 18-00-00 copy.xml", a second name
    // for the same moment.
    return "players_1_" + december(day) + " 18-00-00" + suffix + ".xml";
}

// A stored players document of team 7 at a day of December 2026, 18:00.
std::string squadAt(int day, std::initializer_list<Listed> players, const char *team = "Nord")
{
    // Team ID is always 7 and the moment sits in FetchedDate, so the name of a file need not match
    // its content; only the team name varies besides the players.
    std::string text = "<StrikoraData><FileName>players.xml</FileName><FetchedDate>" +
                       december(day) + " 18:00:00</FetchedDate><Team><TeamID>7</TeamID><TeamName>" +
                       team + "</TeamName><PlayerList>";
    // Each triple becomes one Player named "P" plus its id, aged 20, with InjuryLevel -1; no other
    // skills are written.
    for (const auto &[id, playmaking, form] : players)
        text += "<Player><PlayerID>" + std::to_string(id) + "</PlayerID><PlayerName>P" +
                std::to_string(id) + "</PlayerName><Age>20</Age><PlaymakerSkill>" +
                std::to_string(playmaking) + "</PlaymakerSkill><PlayerForm>" +
                std::to_string(form) + "</PlayerForm><InjuryLevel>-1</InjuryLevel></Player>";
    return text + "</PlayerList></Team></StrikoraData>";
}

TDateTime day(int d)
{
    // Matches the FetchedDate that squadAt writes for that day, so the value can index
    // history.records and be compared with history.downloads.
    return encodeDateTime({2026, 12, d, 18, 0, 0, 0});
}

class HistoryFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One folder per test under the system temporary directory; remove_all first clears
        // whatever an earlier run left there.
        folder = fs::temp_directory_path() /
                 ("squad_history_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string &name, const std::string &content)
    {
        // Binary mode writes the content byte for byte, which the later read-back comparison
        // relies on.
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    std::string read(const std::string &name)
    {
        std::ifstream in(folder / name, std::ios::binary);
        // Reads the whole file; a file that is gone reads as empty, so removal shows up as a
        // mismatch.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
};

// Each player's playmaking at every download of the history, "-" where he was not listed.
std::string playmakingAcross(const SquadHistory &history, int id)
{
    std::string across;
    for (TDateTime moment : history.downloads) {
        // at(id) throws for a player absent from every download, while at(moment) yields a null
        // pointer where he was not listed. Downloads of days 4, 11 and 18 with player 2 missing on
        // day 11 give "4-4".
        const PlayerValues *values = history.players.at(id).at(moment);
        across += values ? std::to_string((*values)[HistoryField::playmaking]) : "-";
    }
    return across;
}

TEST_F(HistoryFolder, MergesEveryReadableDownloadInTheOrderOfItsMoment)
{
    const struct
    {
        const char *what;
        std::vector<std::pair<std::string, std::string>> files;
        // One character per download, oldest first, as playmakingAcross() builds it.
        std::string one, two; // players 1 and 2 across the downloads
        // How many documents the loader reports as unreadable. In the last case only the cut-off
        // fragment and the club.xml content under a players name count; the club_ file is not
        // counted, and its 9 never shows in "56".
        std::size_t unreadable;
    } cases[] = {
        // clang-format off
        {"out of order, a name that lies about its moment",
         {{named(11), squadAt(4, {{1, 5, 6}, {2, 3, 3}})},
          {named(4), squadAt(11, {{1, 7, 6}, {2, 3, 3}})},
          {named(8), squadAt(8, {{1, 6, 6}, {2, 4, 3}})}}, "567", "343", 0},
        {"the same moment twice",
         {{named(4), squadAt(4, {{1, 5, 6}})}, {named(4, " copy"), squadAt(4, {{1, 5, 6}})},
          {named(11), squadAt(11, {{1, 6, 6}, {2, 2, 2}})}}, "56", "-2", 0},
        {"one who leaves and comes back",
         {{named(4), squadAt(4, {{1, 5, 6}, {2, 4, 4}})}, {named(11), squadAt(11, {{1, 5, 6}})},
          {named(18), squadAt(18, {{1, 5, 6}, {2, 4, 4}})}}, "555", "4-4", 0},
        {"broken and foreign files among good ones",
         {{named(4), squadAt(4, {{1, 5, 6}})}, {named(9), "<StrikoraData><Team>"},
          {named(10), "<StrikoraData><FileName>club.xml</FileName></StrikoraData>"},
          {"club_1_2026-12-10 18-00-00.xml", squadAt(10, {{1, 9, 9}})},
          {named(11), squadAt(11, {{1, 6, 6}, {2, 1, 1}})}}, "56", "-1", 2},
        // clang-format on
    };
    // Atomic because the callback runs on the worker thread while this thread reads the count.
    std::atomic<int> told{0};
    for (const auto &c : cases) {
        // Called once per case to start from an empty folder; the fixture's own TearDown runs only
        // once, after the last case.
        SetUp();
        for (const auto &[name, content] : c.files)
            write(name, content);
        // The first case stores day 4's squad under day 11's name and still expects "567", so
        // order follows FetchedDate. Two documents of one moment give a single download ("56").
        const StoredHistory stored = HistoryLoader(folder).finish();
        const SquadHistory &history = stored.teams.at(7);
        EXPECT_EQ(playmakingAcross(history, 1), c.one) << c.what;
        EXPECT_EQ(playmakingAcross(history, 2), c.two) << c.what;
        EXPECT_EQ(stored.unreadable.size(), c.unreadable) << c.what;
        for (const auto &[name, content] : c.files) // nothing renamed, removed or written
            EXPECT_EQ(read(name), content) << c.what << ": " << name;
        // A worker thread reads the same, says once that it is done and hands over once.
        BackgroundHistoryLoad load(folder, [&] { ++told; });
        // Spins until the worker has finished reading the folder.
        while (!load.ready())
            std::this_thread::yield();
        const std::optional<StoredHistory> background = load.take();
        // A second take() must be empty, and progress must have reached its total once the result
        // is ready.
        ASSERT_TRUE(background && !load.take() && load.progress().done == load.progress().total);
        EXPECT_EQ(playmakingAcross(background->teams.at(7), 2), c.two) << c.what;
    }
    // One completion call for each of the four cases' background loads.
    EXPECT_EQ(told, 4);
    // Gone at once: the destructor stops the worker and waits for it (the sanitizers watch).
    BackgroundHistoryLoad(folder).progress();
}

TEST_F(HistoryFolder, ComparesTwoDownloadsValueByValue)
{
    // Player 1's form goes 7 to 6 and his playmaking 5 to 6; player 2 stays the same, player 4
    // leaves, player 3 joins, and the team is renamed.
    write(named(4), squadAt(4, {{1, 5, 7}, {2, 6, 6}, {4, 3, 3}}, "Nord"));
    write(named(11), squadAt(11, {{1, 6, 6}, {2, 6, 6}, {3, 2, 5}}, "Nord United"));
    const StoredHistory stored = HistoryLoader(folder).finish();
    const SquadHistory &history = *stored.team(7);
    // The newest download comes first; records keep each download's own team name.
    EXPECT_EQ(history.downloadsNewestFirst(), (std::vector<TDateTime>{day(11), day(4)}));
    EXPECT_EQ(history.records.at(day(4)).name, "Nord");
    EXPECT_EQ(history.records.at(day(11)).name, "Nord United");

    // Compares the download of day 4, as the earlier side, with the newest one of day 11.
    const SquadComparison comparison = compareWithNewest(history, day(4));
    const PlayerChanges &one = *comparison.of(1);
    // The first two are player 1's changes; the rest say other values in their own terms.
    const struct
    {
        ValueChange change;
        ChangeSense sense;
        const char *tooltip;
    } expected[] = {
        {{HistoryField::form, 7, 6}, ChangeSense::worse, "was 7 (solid) on 2026-12-04"},
        {{HistoryField::playmaking, 5, 6}, ChangeSense::better, "was 5 (inadequate) on 2026-12-04"},
        {{HistoryField::injury, -1, 2}, ChangeSense::worse, "was not injured on 2026-12-04"},
        {{HistoryField::value, 1200, 1350}, ChangeSense::better, "was 1200 on 2026-12-04"},
        {{HistoryField::scoring, -1, 7}, ChangeSense::neutral, "was unknown on 2026-12-04"},
    };
    // Form comes before playmaking in player 1's changes.
    ASSERT_EQ(one.changes.size(), 2u);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Only the first two rows come from the comparison. The others feed their expected change
        // straight to senseOf and wasText, which tests wording for fields no download here
        // carries: injury -1 reads "not injured" and scoring -1 reads "unknown".
        const ValueChange &c = i < 2 ? one.changes[i] : expected[i].change;
        EXPECT_TRUE(c == expected[i].change) << expected[i].tooltip;
        EXPECT_EQ(senseOf(c), expected[i].sense) << expected[i].tooltip;
        EXPECT_EQ(wasText(c, comparison.earlier), expected[i].tooltip);
    }
    EXPECT_FALSE(comparison.of(2)->changed());
    EXPECT_TRUE(comparison.of(3)->joined);
    ASSERT_EQ(comparison.left.size(), 1u);
    EXPECT_EQ(comparison.left[0].id, 4);
    EXPECT_EQ(comparison.left[0].name, "P4");

    // Dates run oldest first, so values[1] belongs to day 11.
    const PlayerSeries series = seriesOf(history, 1);
    EXPECT_EQ(series.dates, (std::vector<TDateTime>{day(4), day(11)}));
    EXPECT_EQ(series.values[1][HistoryField::playmaking], 6);
    // Player 4 appears only in the day 4 download.
    EXPECT_EQ(seriesOf(history, 4).dates, (std::vector<TDateTime>{day(4)}));
    EXPECT_EQ(unreadableDocumentsNotice(2), "2 stored players documents could not be read");

    // What the list and the chart make of it.
    const ListComparison list(comparison);
    // Form and playmaking both rose or fell by one, yet they get different marks; age 20 to 21
    // gets a neutral colour.
    EXPECT_EQ(changeMark(*list.change(1, HistoryField::form)), (ChangeMark{false, changeWorse}));
    EXPECT_EQ(changeMark(*list.change(1, HistoryField::playmaking)),
              (ChangeMark{true, changeBetter}));
    EXPECT_EQ(changeMark({HistoryField::age, 20, 21}), (ChangeMark{true, changeNeutral}));
    // Player 2 changed nothing, so no change is found for him.
    EXPECT_EQ(list.change(2, HistoryField::form), nullptr);
    EXPECT_EQ(list.cellHint(1, "playmaking"), "was 5 (inadequate) on 2026-12-04");
    // The sum is empty only if both hints are empty: one for an unchanged field, the other for a
    // joined player's skill.
    EXPECT_EQ(list.cellHint(1, "scoring") + list.cellHint(3, "playmaking"), "");
    EXPECT_EQ(list.cellHint(3, "name"), "Joined the squad after the download of 2026-12-04 18:00");
    EXPECT_EQ(list.leftLine(), "Left since 2026-12-04 18:00: P4");
    // "of 2" counts only players 1 and 2, who are in both downloads; player 3 counts as joined and
    // player 4 as left.
    EXPECT_EQ(list.summaryLine(),
              "1 of 2 changed, 0 only in skill index, age or wage; 1 joined, 1 left");
    EXPECT_TRUE(list.shownWhenChangesOnly(1) && list.shownWhenChangesOnly(3));
    EXPECT_FALSE(list.shownWhenChangesOnly(2));
    EXPECT_EQ(ListComparison().cellHint(1, "playmaking"), "");
    // With day 11 shown, the labels are "none" plus each earlier download, and index 1 (day 4) is
    // preferred. With day 4 shown there is nothing earlier, so "none" (index 0) is preferred.
    const ComparisonChoices choices = comparisonChoices(history, day(11));
    EXPECT_EQ(choices.labels, (std::vector<std::string>{"none", "2026-12-04 18:00"}));
    EXPECT_EQ(choices.preferred, 1);
    EXPECT_EQ(comparisonChoices(history, day(4)).preferred, 0);
    EXPECT_EQ(chartPointText({HistoryField::winger, HistoryField::defending}, 6, day(11)),
              "winger, defending 6 (passable) on 2026-12-11 18:00");
    EXPECT_EQ(chartPointText({HistoryField::value}, 1350, day(4)),
              "skill index 1350 on 2026-12-04 18:00");
    EXPECT_EQ(seriesSpanText(series), "2 downloads from 2026-12-04 to 2026-12-11");
    EXPECT_EQ(seriesSpanText(seriesOf(history, 4)), "1 download on 2026-12-04");
    EXPECT_EQ(levelAxisTop(series), 8);
    std::vector<TDateTime> weekly;
    // Fifteen dates two days apart, days 1 to 29; substr(8) keeps the day digits of "2026-12-DD".
    for (int d = 1; d <= 29; d += 2)
        weekly.push_back(day(d));
    std::vector<std::string> named;
    for (const DateLabel &label : dateAxisLabels(weekly, 7))
        named.push_back(label.text.substr(8));
    // Every third date is labelled from day 1 on, and the last date, 29, is kept while 25 is
    // dropped.
    EXPECT_EQ(named, (std::vector<std::string>{"01", "07", "13", "19", "29"}));
    named.clear();
    for (const DateLabel &label : dateAxisLabels({day(1), day(2), day(20), day(21), day(22)}, 5))
        named.push_back(label.text.substr(8));
    // With dates bunched at the start and the end, only the first and the last are labelled.
    EXPECT_EQ(named, (std::vector<std::string>{"01", "22"}));
    // Two moments on one day get times: 0.1 day is 2 h 24 min, so 18:00 becomes 20:24.
    EXPECT_EQ(dateAxisLabels({day(4), day(4) + 0.1}, 7).back().text, "2026-12-04 20:24");
    EXPECT_EQ(seriesSpanText({{day(4), day(4) + 0.1}, {{}, {}}}),
              "2 downloads from 2026-12-04 18:00 to 2026-12-04 20:24");
}

#ifdef __linux__
// A disk that fails, a FIFO or a folder where a document should be: each is passed over with
// its reason, counted, left where it is, and neither start-up nor the worker thread stops.
TEST_F(HistoryFolder, AFileThatFailsToReadOrWouldBlockIsPassedOverWithItsReason)
{
    write(named(4), squadAt(4, {{1, 5, 6}}));
    // Each of these entries keeps a real, newer players name, so the reason they fail is what gets
    // reported.
    fs::create_symlink("/proc/self/mem", folder / named(9)); // every read: Input/output error
    fs::create_symlink("/proc/self/mem", folder / named(12));
    ASSERT_EQ(::mkfifo((folder / named(10)).c_str(), 0600), 0);
    fs::create_directory(folder / named(11));

    // Day 4 is shown, and a newer entry that failed is reported with its reason.
    const NewestStoredPlayers newest = newestStoredPlayersDocument(folder);
    ASSERT_TRUE(newest.shown && newest.newerUnreadable);
    EXPECT_EQ(newest.shown->name, named(4));
    EXPECT_EQ(newest.newerUnreadable->whyNot, "it cannot be read (Input/output error)");
    const StoredHistory stored = HistoryLoader(folder).finish();
    EXPECT_EQ(stored.documentsRead, 1u);
    // Four entries are unusable, yet two of them count as unreadable; the good day 4 document is
    // the only one read.
    EXPECT_EQ(stored.unreadable.size(), 2u);
    BackgroundHistoryLoad load(folder);
    while (!load.ready())
        std::this_thread::yield();
    EXPECT_EQ(load.take()->unreadable.size(), 2u);
    // readRegularFile throws for a device and for a directory.
    for (const char *special : {"/dev/zero", "/tmp"})
        EXPECT_THROW(readRegularFile(special, 100), Exception) << special;
    EXPECT_EQ(readStoredPlayersDocument(folder, named(10)).whyNot, "it is not a regular file");
    // The FIFO and the symlink are still in place after all the reading.
    EXPECT_TRUE(fs::is_fifo(folder / named(10)) && fs::is_symlink(folder / named(12)));
}
#endif

// "Changes only" keeps a change in play; the weekly drift of skill index, age and wage is
// counted apart. A triangle points the way the number moved, whatever it means.
TEST(ListComparisonRules, ChangesOnlyKeepsChangesInPlayAndMarksPointTheWayTheNumberMoved)
{
    using F = HistoryField;
    // Player 1 changed only in skill index and player 2 only in age and wage, so both are hidden.
    // A drift beside a real change (player 3), an injury, a set-pieces change and a joining all
    // stay shown.
    const struct
    {
        std::int32_t id;
        bool joined;
        std::vector<ValueChange> changes;
        bool kept;
    } players[] = {
        {1, false, {{F::value, 1200, 1250}}, false},
        {2, false, {{F::age, 20, 21}, {F::wage, 900, 950}}, false},
        {3, false, {{F::value, 1200, 1250}, {F::form, 5, 6}}, true},
        {4, false, {{F::injury, -1, 0}}, true},
        {5, false, {{F::setpieces, 3, 4}}, true},
        {6, true, {}, true},
        {7, false, {}, false},
    };
    SquadComparison comparison;
    for (const auto &p : players)
        comparison.players[p.id] = PlayerChanges{p.id, p.joined, p.changes};
    const ListComparison list(comparison);
    for (const auto &p : players)
        EXPECT_EQ(list.shownWhenChangesOnly(p.id), p.kept) << p.id;
    // Six players were in both downloads; 3, 4 and 5 count as changed, 1 and 2 as drift only, 6 as
    // joined, and 7 as unchanged.
    EXPECT_EQ(list.summaryLine(),
              "3 of 6 changed, 2 only in skill index, age or wage; 1 joined, 0 left");

    const struct
    {
        ValueChange change;
        CellMark::Shape shape;
        ListColour colour;
    } marks[] = {
        {{F::injury, -1, 0}, CellMark::Shape::up, changeWorse},
        {{F::injury, 3, -1}, CellMark::Shape::down, changeBetter},
        {{F::form, 6, 5}, CellMark::Shape::down, changeWorse},
        {{F::value, 1200, 1250}, CellMark::Shape::up, changeBetter},
        {{F::wage, 950, 900}, CellMark::Shape::down, changeNeutral},
    };
    for (const auto &m : marks) {
        SquadComparison one;
        // One player with a single change, looked up through the field's own name as a list
        // column.
        one.players[1] = PlayerChanges{1, false, {m.change}};
        const std::optional<CellMark> mark =
            ListComparison(one).cellMark(1, historyFieldName(m.change.field));
        ASSERT_TRUE(mark) << historyFieldName(m.change.field);
        EXPECT_EQ(mark->shape, m.shape) << historyFieldName(m.change.field);
        EXPECT_TRUE(mark->colour == m.colour) << historyFieldName(m.change.field);
    }
}

} // namespace

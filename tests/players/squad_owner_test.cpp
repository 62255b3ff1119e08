/*
 * Drives SquadOwner through downloads, comparison picks, background history reading and lineup
 * requests. It checks which earlier download is compared, how a download taken in during reading
 * joins the history, and how pins that cannot hold are dropped with a message. download() builds
 * in-memory documents of team 5 whose fetchedDate is a fixed offset plus the day, so each test
 * subtracts the same offset to read the day back.
 */
#include "Engine/errors.h"
#include "players/squad_owner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// A download of team 5 on day `day` listing these players (form `day`, so values change).
PlayersDocument download(int day, std::vector<std::int32_t> ids = {1, 2, 3})
{
    PlayersDocument document;
    document.teamId = 5;
    document.teamName = "Rovers";
    // Day 1 gives 40001.0; the tests subtract 40000.0 to read back day 1.
    document.fetchedDate = 40000.0 + day;
    for (std::int32_t id : ids) {
        auto player = std::make_unique<Player>(id);
        player->name = "P" + std::to_string(id);
        // Form cycles through 1 to 8 with the day, so successive downloads differ for every
        // player.
        player->form = std::int8_t(day % 8 + 1);
        for (auto *level :
             {&player->stamina, &player->playmaking, &player->winger, &player->scoring,
              &player->goaltending, &player->passing, &player->defending})
            *level = std::int8_t(1 + (id * 7 + int(level - &player->stamina)) % 15);
        document.players.push_back(std::move(player));
    }
    return document;
}

TEST(SquadOwner, ComparedDownloadFollowsThePickWhileTheSameDownloadIsShown)
{
    SquadOwner squad;
    Team &team = squad.takeIn(download(1));
    // What happens, then the download compared with (0: "none").
    const struct
    {
        int takeInDay;   // a new download first (0: none)
        int pick;        // then the user's pick (-1: none)
        bool showAgain;  // then the same team shown again
        // The pick is an index into the choices, which run "none" first and then the earlier
        // downloads newest first.
        double expected; // day of the download compared with; 0 for "none"
    } steps[] = {
        {2, -1, false, 1}, // the previous download
        {0, 0, false, 0},  // "none" picked
        {3, -1, false, 0}, // "none" stays
        {0, 2, false, 1},  // none, day 2, day 1: day 1 picked
        {0, -1, true, 1},  // the same download shown: the pick stays
        {4, -1, false, 3}, // another download shown: the previous one again
    };
    for (const auto &step : steps) {
        if (step.takeInDay)
            squad.takeIn(download(step.takeInDay));
        if (step.pick >= 0)
            squad.pickComparison(step.pick);
        if (step.showAgain)
            squad.show(&team);
        const double earlier =
            squad.comparison().active() ? squad.comparison().earlier() - 40000.0 : 0.0;
        // The streamed day and pick name the failing step.
        EXPECT_EQ(earlier, step.expected) << step.takeInDay << " " << step.pick;
    }
    ASSERT_NE(squad.history(), nullptr);
    // Days 1 to 4, each taken in once.
    EXPECT_EQ(squad.history()->downloads.size(), 4u); // each download joined, none read twice
    // Five is beyond the choices, so the pick is refused.
    EXPECT_THROW(squad.pickComparison(5), ERangeError);
}

TEST(SquadOwner, ADownloadDuringTheReadingJoinsWhatTheFolderGives)
{
    const auto folder = std::filesystem::temp_directory_path() / "squad_owner_test_empty";
    std::filesystem::create_directories(folder);
    SquadOwner squad;
    // Starts reading the empty folder in the background; the history exists only once that read is
    // collected.
    squad.readHistory(folder);
    squad.takeIn(download(1, {1, 2}));
    EXPECT_EQ(squad.history(), nullptr); // nothing to compare with while reading
    // pollHistory() stays true while the read runs; the wait is at most 500 × 5 ms = 2.5 s.
    for (int i = 0; i < 500 && squad.pollHistory(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_NE(squad.history(), nullptr);
    EXPECT_EQ(squad.history()->downloads.size(), 1u);
    // Day 2 lists players 2 and 3, so player 1 left and player 3 joined.
    squad.takeIn(download(2, {2, 3}));
    ASSERT_EQ(squad.comparison().comparison().left.size(), 1u);
    EXPECT_TRUE(squad.comparison().joined(3));
    std::filesystem::remove_all(folder);
}

TEST(SquadOwner, TheLineupFallsBackWithoutPinsThatCannotHoldAndSaysWhy)
{
    std::vector<std::int32_t> ids;
    for (std::int32_t id = 1; id <= 16; ++id)
        ids.push_back(id);
    // Formation 1 stands for namedFormations()[0]; formation 0 picks the best formation itself, as
    // the "Best formation " prefix shows.
    const std::string firstFormation = namedFormations()[0].name;
    using Pins = std::vector<std::pair<std::int32_t, Position>>;
    const struct
    {
        int formation;
        Pins pins;
        std::string message;
        std::size_t pinsKept;
    } rows[] = {
        {0, {}, "", 0},
        {0, {{1, pos_keeper}}, "", 1},
        {0,
         {{1, pos_keeper}, {2, pos_keeper}},
         "The pins cannot all hold in any formation; the lineup is shown without them.",
         0},
        {1,
         {{1, pos_keeper}, {2, pos_keeper}},
         "Not pinned in " + firstFormation + " (no place for them, injured, or gone): P2.",
         1},
        {1,
         {{3, pos_forward}},
         "Not pinned in " + firstFormation + " (no place for them, injured, or gone): P3.",
         0},
    };
    for (const auto &row : rows) {
        SquadOwner squad;
        squad.takeIn(download(1, ids));
        squad.setFormation(row.formation);
        for (const auto &[id, position] : row.pins)
            squad.pinToPosition(id, position);
        // Player 16 is left out every time, so 15 remain for 11 places.
        squad.leaveOut(16);
        const SolvedLineup &solved = squad.lineup();
        EXPECT_EQ(solved.message, row.message) << row.formation << " " << row.pins.size();
        EXPECT_EQ(solved.request.pins.size(), row.pinsKept) << row.message;
        EXPECT_EQ(solved.lineup.places.size(), 11u);
        EXPECT_EQ(solved.total.rfind(row.formation ? "Formation " : "Best formation ", 0), 0u);
        ASSERT_EQ(solved.leftOut.size(), 1u);
        EXPECT_EQ(solved.leftOut.front().second, "P16");
    }
    SquadOwner empty;
    EXPECT_TRUE(empty.lineup().total.empty());
    // namedFormations().size() is the highest index accepted, so one more is refused.
    EXPECT_THROW(empty.setFormation(int(namedFormations().size()) + 1), ERangeError);
}

} // namespace

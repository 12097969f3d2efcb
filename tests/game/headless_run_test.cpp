// The executable's real boot sequence, as a player's device runs it twice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/game/game_run.h"
#include "tests/support/archery_process.h"

using testing_support::ArcheryRun;
using testing_support::RunArchery;

// Launches the program twice on one data folder, so the second pass proves that the counters saved
// by the first are read back and raised, while the level stays at 1.
TEST(HeadlessRun, TheBootSequenceStartsLevelOneAndCountsEachSession) {
  game_test::TempDir dir;
  for (int session = 1; session <= 2; ++session) {
    const ArcheryRun r = RunArchery("--headless --frames 300 --data-dir " + dir.path().string());
    // Stops the test here on a failed launch, since parsing a missing or empty prefs.json below
    // would throw and hide the program's output.
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string expected =
        "Analytics - LevelStart: currentLevel: 1 levelName: level_01 totalLevelsPlayed: " +
        std::to_string(session) + " levelLoop: 1 levelDiff: easy levelRandom: False\n";
    EXPECT_THAT(r.output, testing::HasSubstr(expected));
    EXPECT_THAT(r.output, testing::HasSubstr("ran 300 frames headless in scene 'level_01'"));
    // The match is case-sensitive and covers the whole captured output.
    EXPECT_THAT(r.output, testing::Not(testing::HasSubstr("error")));

    const auto prefs = nlohmann::json::parse(game_test::ReadFile(dir.path() / "prefs.json"));
    EXPECT_EQ(prefs["Analytics_SessionCounter"], session);
    EXPECT_EQ(prefs["Analytics_TotalLevelStartCounter"], session);
    EXPECT_FALSE(prefs.contains("levelKey")) << "no level was finished";
    const auto lines = game_test::ReadLines(dir.path() / "analytics.jsonl");
    // The log must grow across launches: one line after the first, two after the second.
    EXPECT_EQ(lines.size(), static_cast<size_t>(session));
  }
}

// `archery --headless --autoplay`: the bot plays the asked number of levels from a first
// start, one line per level and a summary on standard output, and the run's analytics and
// progress are saved as a player's would be.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/game/game_run.h"
#include "tests/support/archery_process.h"

namespace {

using testing_support::ArcheryRun;
using testing_support::RunArchery;

TEST(AutoplayCommand, PlaysTheAskedLevelsAndReportsEachOne) {
  game_test::TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  const ArcheryRun r =
      RunArchery("--headless --autoplay --levels 2 --seed 5 --data-dir " + data.string());
  ASSERT_EQ(r.code, 0) << r.output;
  const std::regex line(
      R"(level +(\d+) +.+ attempt (\d+) +(won|lost) +[\d.]+ s +shots +(\d+) +hits +(\d+) +health (\d))");
  int won = 0;
  for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), line);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[3] == "won") ++won;
    EXPECT_GE(std::stoi((*it)[4]), std::stoi((*it)[5])) << "more hits than shots";
  }
  EXPECT_EQ(won, 2) << r.output;
  EXPECT_NE(r.output.find("autoplay: 2 of 2 levels won"), std::string::npos) << r.output;

  // The pop-up of a first start was accepted, and the game saved the progress.
  const auto prefs =
      nlohmann::json::parse(game_test::ReadFile(data / "prefs.json"), nullptr, false);
  EXPECT_EQ(prefs.value("PrivacyPolicyAccepted", 0), 1);
  int finishes = 0;
  for (const std::string& l : game_test::ReadLines(data / "analytics.jsonl"))
    if (l.find("\"level_finish\"") != std::string::npos) ++finishes;
  EXPECT_GE(finishes, 2);
}

TEST(AutoplayCommand, ALevelCountBelowOneIsRejected) {
  EXPECT_NE(RunArchery("--headless --autoplay --levels 0").code, 0);
}

}  // namespace

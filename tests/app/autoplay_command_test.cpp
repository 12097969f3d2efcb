// `archery --headless --autoplay`: the bot plays the asked number of levels from a first
// start, one line per level and a summary on standard output, and the run's analytics and
// progress are saved as a player's would be.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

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
  // Lines like "level  1  Courtyard  attempt 1  won  17.2 s  shots 5  hits 3  health 4".
  auto number = [](const std::string& line, const std::string& word) {
    const size_t at = line.find(word + " ");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + word.size() + 1);
  };
  int won = 0;
  std::istringstream out(r.output);
  for (std::string l; std::getline(out, l);) {
    if (l.rfind("level ", 0) != 0) continue;
    // A lost level is tried again under the same number.
    EXPECT_EQ(number(l, "level"), won + 1) << l;
    EXPECT_GE(number(l, "shots"), number(l, "hits")) << "more hits than shots: " << l;
    if (l.find(" won ") != std::string::npos) {
      EXPECT_GT(number(l, "health"), 0) << l;
      ++won;
    }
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

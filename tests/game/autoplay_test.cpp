// The autoplay bot plays every shipped level from a first start (the policies pop-up
// still to accept) through the real input path: the aim button, the drag, the release and
// the result screens' buttons. A level that the bot cannot win fails here.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "content/autoplay/autoplay_bot.h"
#include "content/level_source.h"
#include "game/ui/lose_screen.h"
#include "game/ui/win_screen.h"
#include "platform/ui/event_system.h"
#include "tests/game/game_run.h"

namespace {

using content::AutoplayBot;
using content::AutoplayLevelResult;

constexpr int kMostAttempts = 3;

std::vector<std::string> ShippedLevels() {
  std::string error;
  auto list = content::LevelSource(game_test::ContentDir()).LoadList(error);
  std::vector<std::string> scenes;
  if (list)
    for (const LevelData& level : list->LevelDatas())
      scenes.push_back(level.Scene().path());
  return scenes;
}

template <typename Screen>
bool ActiveScreen(platform::World& world) {
  const Screen* screen = world.FindObjectOfType<Screen>();
  return screen && screen->gameObject().activeInHierarchy();
}

struct Played {
  std::vector<AutoplayLevelResult> results;
  int wins = 0;
  bool stuck = false;
  int fallbacks = 0;
  // Result screens the bot announced (a held screen is announced again at each glance),
  // and how many announcements came without the screen they named (the win screen for a
  // win, the lose screen for a loss) up in the world.
  int winScreens = 0, loseScreens = 0, wrongScreens = 0;
  nlohmann::json prefs;
  std::vector<nlohmann::json> analytics;
};

// A first start on a fresh data folder, played by the bot until `levels` are won, a level
// is lost kMostAttempts times or strands the archer. The first win screen holds the bot for
// `holdGlances` of its glances.
Played Play(uint64_t seed, int levels, int holdGlances = 0) {
  Played played;
  game_test::TempDir dir;
  {
    game_test::GameRun run(dir.path(), seed);
    platform::World& world = run.world();
    world.GetSystem<platform::EventSystem>();
    auto bot = std::make_unique<AutoplayBot>(world);
    bool gaveUp = false;
    bot->onLevelEnd = [&](const AutoplayLevelResult& r) {
      if (!r.won && r.attempt >= kMostAttempts) gaveUp = true;
    };
    int held = 0;
    bot->onResultScreen = [&](bool won) {
      (won ? played.winScreens : played.loseScreens)++;
      const bool up = won ? ActiveScreen<Orvane::View::WinScreen>(world)
                          : ActiveScreen<Orvane::View::LoseScreen>(world);
      if (!up) ++played.wrongScreens;
      // Only the first win screen is held (held counts up to holdGlances there, once).
      if (!won || held >= holdGlances) return true;
      ++held;
      return false;
    };
    world.LoadSceneImmediate(0);
    const int64_t cap = static_cast<int64_t>(levels) * kMostAttempts * 60 *
                        static_cast<int64_t>(AutoplayBot::kPatienceSeconds);
    while (!(bot->levelsWon() >= levels && bot->playing()) && !bot->stuck() && !gaveUp &&
           world.clock().frameCount < cap) {
      bot->Step();
      world.Frame(1.0f / 60.0f);
    }
    played.results = bot->results();
    played.wins = bot->levelsWon();
    played.stuck = bot->stuck();
    played.fallbacks = bot->loaderFallbacks();
    // The bot hands the input back before the world goes.
    bot.reset();
    world.prefs().Save();
    run.Finish();
  }
  played.prefs =
      nlohmann::json::parse(game_test::ReadFile(dir.path() / "prefs.json"), nullptr, false);
  for (const std::string& line : game_test::ReadLines(dir.path() / "analytics.jsonl"))
    played.analytics.push_back(nlohmann::json::parse(line, nullptr, false));
  return played;
}

std::string Report(const Played& p) {
  std::string s;
  for (const auto& r : p.results)
    s += AutoplayBot::Describe(r) + "\n";
  return s;
}

class AutoplayTest : public testing::TestWithParam<uint64_t> {};

TEST_P(AutoplayTest, WinsEveryShippedLevelInItsOrderThroughThePlayersInput) {
  const std::vector<std::string> scenes = ShippedLevels();
  ASSERT_FALSE(scenes.empty());
  const Played p = Play(GetParam(), static_cast<int>(scenes.size()));
  const std::string report = Report(p);
  ASSERT_FALSE(p.stuck) << "a level stranded the archer\n" << report;
  ASSERT_EQ(p.wins, static_cast<int>(scenes.size())) << report;

  // Every level in the list's order, each won at last, none lost more than allowed.
  size_t next = 0;
  int firstAttemptWins = 0;
  for (const AutoplayLevelResult& r : p.results) {
    ASSERT_LT(next, scenes.size()) << report;
    EXPECT_EQ(r.scene, scenes[next]) << report;
    EXPECT_EQ(r.level, static_cast<int>(next) + 1) << report;
    EXPECT_GT(r.shots, 0) << report;
    EXPECT_LE(r.hits, r.shots) << report;
    if (r.won) {
      EXPECT_GT(r.health, 0) << report;
      EXPECT_GE(r.hits, 1) << report;
      if (r.attempt == 1) ++firstAttemptWins;
      ++next;
    } else {
      EXPECT_EQ(r.health, 0) << report;
    }
  }
  EXPECT_EQ(next, scenes.size());
  // Most levels fall at the first go; a loss now and then is part of playing.
  EXPECT_GE(firstAttemptWins, static_cast<int>(scenes.size()) - 2) << report;

  // The pop-up was accepted by a tap, and the result screens (not the bot) moved on.
  EXPECT_EQ(p.prefs.value("PrivacyPolicyAccepted", 0), 1);
  EXPECT_EQ(p.prefs.value("TermOfServiceAccepted", 0), 1);
  EXPECT_EQ(p.fallbacks, 0) << "a result screen did not take the bot on";
  // Each result was announced with its screen up, one announcement per attempt.
  EXPECT_EQ(p.winScreens, p.wins) << report;
  EXPECT_EQ(p.loseScreens, static_cast<int>(p.results.size()) - p.wins) << report;
  EXPECT_EQ(p.wrongScreens, 0) << report;

  // Each attempt's start and finish reached the analytics file, as in play.
  int starts = 0, wins = 0, losses = 0;
  for (const auto& line : p.analytics) {
    const std::string event = line.value("event", "");
    if (event == "level_start") ++starts;
    if (event == "level_finish") (line.value("result", "") == "win" ? wins : losses)++;
  }
  EXPECT_EQ(starts, static_cast<int>(p.results.size()) + 1) << "the next level has started too";
  EXPECT_EQ(wins, p.wins);
  EXPECT_EQ(losses, static_cast<int>(p.results.size()) - p.wins);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayTest, testing::Values(1u, 2u, 3u));

// Held at the first win screen for longer than it would wait for a screen to come up, the
// bot stays there untouched, then goes on through the screen's own button.
TEST(AutoplayHold, AHeldWinScreenWaitsAndThenTakesTheBotOnThroughItsButton) {
  // 6 s of patience at a glance every 6 frames: 80 glances are 8 s.
  const int glances = 80;
  const Played p = Play(1u, 2, glances);
  const std::string report = Report(p);
  ASSERT_FALSE(p.stuck) << report;
  ASSERT_EQ(p.wins, 2) << report;
  EXPECT_EQ(p.winScreens, 2 + glances) << report;
  EXPECT_EQ(p.wrongScreens, 0) << report;
  EXPECT_EQ(p.fallbacks, 0) << "the held screen was left through the level loader";
}

}  // namespace

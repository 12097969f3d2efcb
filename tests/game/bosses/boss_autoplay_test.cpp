// The autoplay bot against each boss level on its own, for twenty seeds each, through the
// player's input: it has to win at the first go for at least nineteen of them. The table
// of results is printed for the record.

#include <gtest/gtest.h>

#include <cstdio>

#include "content/autoplay/autoplay_bot.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/event_system.h"
#include "tests/game/game_run.h"

namespace {

constexpr int kSeeds = 20;

// The first attempt at the level at `index` of the list (played as level `index` + 1).
content::AutoplayLevelResult FirstAttempt(int index, uint64_t seed) {
  game_test::TempDir dir;
  {
    platform::PreferenceStore saved(dir.path());
    saved.SetInt("levelKey", index + 1);
    saved.SetInt("levelIdKey", index);
    EXPECT_TRUE(saved.Save());
  }
  content::AutoplayLevelResult result;
  game_test::GameRun run(dir.path(), seed);
  platform::World& world = run.world();
  world.GetSystem<platform::EventSystem>();
  {
    // Gone before the run finishes, as it unsubscribes from the world.
    content::AutoplayBot bot(world);
    bool ended = false;
    bot.onLevelEnd = [&](const content::AutoplayLevelResult& r) {
      if (ended) return;
      ended = true;
      result = r;
    };
    world.LoadSceneImmediate(0);
    const int64_t cap = 60 * static_cast<int64_t>(content::AutoplayBot::kPatienceSeconds) * 2;
    while (!ended && !bot.stuck() && world.clock().frameCount < cap) {
      bot.Step();
      world.Frame(1.0f / 60.0f);
    }
  }
  run.Finish();
  return result;
}

}  // namespace

TEST(BossAutoplay, TheBotBeatsEachBossLevelForNineteenOfTwentySeeds) {
  const std::pair<int, const char*> levels[] = {{15, "levels/level_boss_giant.json"},
                                                {16, "levels/level_boss_car.json"},
                                                {17, "levels/level_boss_helicopter.json"}};
  std::printf("%-34s %5s %6s %6s\n", "boss level", "won", "shots", "secs");
  for (const auto& [index, scene] : levels) {
    SCOPED_TRACE(scene);
    int won = 0, shots = 0;
    float seconds = 0.0f;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      const content::AutoplayLevelResult r = FirstAttempt(index, seed);
      EXPECT_EQ(r.scene, scene) << "seed " << seed;
      if (r.won) ++won;
      shots += r.shots;
      seconds += r.seconds;
      if (!r.won) std::printf("  lost: %s\n", content::AutoplayBot::Describe(r).c_str());
    }
    std::printf("%-34s %2d/%d %6.1f %6.1f\n", scene, won, kSeeds,
                static_cast<float>(shots) / kSeeds, seconds / kSeeds);
    EXPECT_GE(won, kSeeds - 1);
  }
}

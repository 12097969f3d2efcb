// The golden run: the real boot sequence and the first level played headless for five
// seconds with a fixed seed. Its fingerprint (every object's name, active flag and pose)
// is pinned here. A change that moves it is either a fault or a deliberate change of what
// a level does; in the second case update the value in the same commit and say why.

#include <gtest/gtest.h>

#include "platform/scene/world_hash.h"
#include "tests/game/game_run.h"

namespace {

// Boot → start-up → level_01, 300 frames, seed 1 (the first of its two waves activated where
// the archer stands; its enemies waiting; the archer with its posed figure and camera rig;
// the level's interface with the HUD's aim button, and the policies pop-up of a first start).
constexpr uint64_t kGoldenHash = 0xf5de06a1d1e02dfdull;

uint64_t GoldenRun() {
  game_test::TempDir dir;
  game_test::GameRun run(dir.path(), 1);
  run.Boot();
  run.world().RunFrames(300);
  return platform::HashWorldState(run.world());
}

}  // namespace

TEST(GoldenRunTest, TheFirstLevelRunsTheSameEveryTime) {
  const uint64_t first = GoldenRun();
  EXPECT_EQ(first, GoldenRun()) << "two runs with the same seed differ";
  EXPECT_EQ(first, kGoldenHash) << "golden hash moved; new value 0x" << std::hex << first;
}

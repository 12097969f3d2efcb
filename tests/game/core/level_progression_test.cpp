// Level progression over the real boot, start-up and level scenes: the order of the level
// list, the random phase after it, retries, developer loads, damaged progress and a
// restart of the program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>

#include "game/core/per_run.h"
#include "platform/core/debug_log.h"
#include "tests/game/game_run.h"
#include "tests/support/archery_process.h"

using game_test::GameRun;
using game_test::TempDir;

namespace {

// Entries of the shipped level list (the boss levels, once listed, close it).
constexpr int kShippedLevels = 15;

// Turns a zero-based list index into the path of the level file. File numbers start at 1, so index
// 0 gives "levels/level_01.json" and index 14 gives "levels/level_15.json".
std::string LevelPath(int index) {
  static const char* const kBossLevels[] = {"levels/level_boss_giant.json",
                                            "levels/level_boss_car.json",
                                            "levels/level_boss_helicopter.json"};
  if (index >= 15 && index < kShippedLevels) return kBossLevels[index - 15];
  char name[64];
  std::snprintf(name, sizeof(name), "levels/level_%02d.json", index + 1);
  return name;
}

}  // namespace

TEST(LevelProgression, AFreshDevicePlaysTheFirstEntryAsLevelOneAndSavesNothing) {
  // The folder is declared before the run, so it is destroyed after it: the run's data folder
  // exists for as long as the run does. The other tests keep the same order.
  TempDir dir;
  GameRun run(dir.path());
  run.Boot();
  LoadSystem& ls = run.loadSystem();
  EXPECT_EQ(ls.Level(), 1);
  EXPECT_EQ(ls.LevelId(), 0);
  // Ties kShippedLevels to the list that is really loaded. Adding or removing a level has to
  // change the constant too, because the loop bounds and expected indices below are derived from
  // it.
  EXPECT_EQ(ls.LevelCount(), kShippedLevels);
  EXPECT_EQ(run.scenePath(), LevelPath(0));
  ASSERT_NE(ls.CurrentLevelData(), nullptr);
  EXPECT_EQ(ls.CurrentLevelData()->Scene().path(), LevelPath(0));
  // The LoadSystem object sits in the persistent scene, not in the level scene. That is why the
  // tests can keep one `ls` reference across several level changes.
  EXPECT_EQ(ls.gameObject().scene(), &run.world().persistentScene());
  EXPECT_FALSE(run.world().prefs().HasKey("levelKey"));
  EXPECT_FALSE(run.world().prefs().HasKey("levelIdKey"));
  // The archer of the level is in place.
  EXPECT_NE(run.world().FindWithTag("Player"), nullptr);
}

TEST(LevelProgression, WinsWalkTheListInOrderThenDealTheFirstTwelveWithoutRepeats) {
  TempDir dir;
  GameRun run(dir.path(), 1234);
  run.Boot();
  LoadSystem& ls = run.loadSystem();
  int startLoads = 0;
  int loadedScenes = 0;
  // Subscribed after Boot, so the load of the first level is not counted and the totals below
  // equal the number of wins.
  ls.OnSceneStartLoad.Subscribe([&] { ++startLoads; });
  ls.OnSceneLoaded.Subscribe([&] { ++loadedScenes; });

  std::vector<int> dealt;  // index played after the ordered phase
  // 15 + 11 + 36 = 62 wins. The first 14 reach levels 2 to 15 in list order, which leaves 48
  // random deals, or four full cycles of twelve.
  for (int call = 1; call <= kShippedLevels + 11 + 36; ++call) {
    GameLoop::Instance()->WinGame();
    ls.CalculateNextLevel();
    ASSERT_TRUE(run.Advance()) << "call " << call;
    const int level = call + 1;
    ASSERT_EQ(ls.Level(), level);
    ASSERT_EQ(run.world().prefs().GetInt("levelKey", -1), level);
    // The saved index is compared after each win, so progress must already be stored when the new
    // level is up, not only when the run ends.
    ASSERT_EQ(run.world().prefs().GetInt("levelIdKey", -1), ls.LevelId());
    ASSERT_EQ(run.scenePath(), LevelPath(ls.LevelId()));
    if (level <= kShippedLevels) {
      ASSERT_EQ(ls.LevelId(), level - 1) << "the ordered phase plays the list in order";
    } else {
      ASSERT_GE(ls.LevelId(), 0);
      ASSERT_LT(ls.LevelId(), 12) << "the random phase deals from the first twelve";
      dealt.push_back(ls.LevelId());
    }
  }
  // One start and one finish for each of the 62 wins (15 + 47). A level loaded twice, or a load
  // that never completes, would break the equality.
  EXPECT_EQ(startLoads, kShippedLevels + 47);
  EXPECT_EQ(loadedScenes, kShippedLevels + 47);

  // The first twelve levels after the ordered phase are one cycle: all twelve once. So are
  // the next twelve, and so on.
  for (size_t cycle = 0; cycle + 12 <= dealt.size(); cycle += 12) {
    // A set drops duplicates, so a size of 12 together with the 0 to 11 range checked above proves
    // that each index was dealt exactly once in the cycle.
    std::set<int> seen(dealt.begin() + static_cast<long>(cycle),
                       dealt.begin() + static_cast<long>(cycle + 12));
    EXPECT_EQ(seen.size(), 12u) << "cycle starting at level " << kShippedLevels + 1 + cycle;
  }
  // Neighbours are compared across cycle borders as well, for example deal 11 with deal 12. The
  // set check cannot see a repeat there, since the two deals belong to different cycles.
  for (size_t i = 1; i < dealt.size(); ++i)
    EXPECT_NE(dealt[i], dealt[i - 1])
        << "level " << kShippedLevels + 1 + i << " repeats the level before";
  // The last ordered level played an index the pool never deals, so the boundary is safe too.
}

TEST(LevelProgression, ARetryKeepsLevelAndIndexAndWritesNothing) {
  TempDir dir;
  GameRun run(dir.path());
  run.Boot();
  LoadSystem& ls = run.loadSystem();
  // This pointer is used only up to the reload. The scene it came from is replaced, so the
  // instance is fetched again afterwards.
  GameLoop* first = GameLoop::Instance();
  first->LoseGame();
  // Reloads without going through CalculateNextLevel, which is the step that moves level and index
  // on. Both therefore stay put, and the two keys are still absent from the preferences.
  ls.ForceReloadScene();
  ASSERT_TRUE(run.Advance());
  EXPECT_EQ(ls.Level(), 1);
  EXPECT_EQ(ls.LevelId(), 0);
  EXPECT_EQ(run.scenePath(), LevelPath(0));
  EXPECT_FALSE(run.world().prefs().HasKey("levelKey"));
  EXPECT_FALSE(run.world().prefs().HasKey("levelIdKey"));
  // A fresh game loop for the reloaded scene, reached through the singleton.
  GameLoop* second = GameLoop::Instance();
  EXPECT_TRUE(second->IsActivePlay());
  EXPECT_TRUE(second->IsStartedGame());
}

TEST(LevelProgression, LoadByIndexKeepsTheLevelNumberAndTheNextWinContinuesFromThere) {
  TempDir dir;
  GameRun run(dir.path());
  run.Boot();
  LoadSystem& ls = run.loadSystem();
  // Only the index is saved by this jump; the level number remains 1 and its key stays unwritten.
  ls.LoadByIndex(3);
  ASSERT_TRUE(run.Advance());
  EXPECT_EQ(ls.Level(), 1);
  EXPECT_EQ(ls.LevelId(), 3);
  EXPECT_EQ(run.scenePath(), LevelPath(3));
  EXPECT_EQ(run.world().prefs().GetInt("levelIdKey", -1), 3);
  EXPECT_FALSE(run.world().prefs().HasKey("levelKey"));

  // The next index follows from the current index, not from the level number: 3 becomes 4 while
  // the level goes from 1 to 2. Derived from the level number, it would have been 1.
  ls.CalculateNextLevel();
  ASSERT_TRUE(run.Advance());
  EXPECT_EQ(ls.Level(), 2);
  EXPECT_EQ(ls.LevelId(), 4);

  // A bad index is refused and changes nothing.
  platform::LogCapture log;
  // Valid indices run from 0 to 14, so these two calls probe just past each end. Each refusal logs
  // one message and leaves no load pending.
  ls.LoadByIndex(kShippedLevels);
  ls.LoadByIndex(-1);
  EXPECT_FALSE(run.world().loadPending());
  EXPECT_EQ(ls.LevelId(), 4);
  EXPECT_EQ(log.Count("LoadByIndex("), 2);
}

TEST(LevelProgression, LevelIncreaseSavesTheNumberWithoutLoading) {
  TempDir dir;
  GameRun run(dir.path());
  run.Boot();
  run.loadSystem().LevelIncrease();
  EXPECT_EQ(run.loadSystem().Level(), 2);
  EXPECT_EQ(run.world().prefs().GetInt("levelKey", -1), 2);
  EXPECT_FALSE(run.world().loadPending());
}

TEST(LevelProgression, DamagedProgressStartsFromTheFirstEntryAndSaysSo) {
  // One row holds the saved pair, the pair expected after start-up and a piece of the expected log
  // text, or null where no text is checked.
  struct Case {
    int level;
    int index;
    int expectLevel;
    int expectIndex;
    const char* logged;
  };
  // A bad index alone keeps the level number and falls back to entry 0. A bad level number resets
  // both, even though index 5 is valid. Level 20 with index 7 is normal progress: past the 15
  // ordered levels, the number and the index no longer match.
  const Case cases[] = {
      {4, kShippedLevels, 4, 0, "level index 15 is outside the level list of 15"},
      {4, -2, 4, 0, "level index -2 is outside"},
      {-3, 5, 1, 0, "saved level number -3 is not valid"},
      {0, 5, 1, 0, "saved level number 0 is not valid"},
      {20, 7, 20, 7, nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    {
      // The store is written and closed in its own scope before GameRun opens the same folder, so
      // the run finds the values on disk at start-up.
      platform::PreferenceStore seed(dir.path());
      seed.SetInt("levelKey", c.level);
      seed.SetInt("levelIdKey", c.index);
      ASSERT_TRUE(seed.Save());
    }
    // Capturing starts before Boot because the messages about damaged progress are logged while
    // the saved values are read.
    platform::LogCapture log;
    GameRun run(dir.path());
    run.Boot();
    SCOPED_TRACE(testing::Message() << "saved level " << c.level << " index " << c.index);
    EXPECT_EQ(run.loadSystem().Level(), c.expectLevel);
    EXPECT_EQ(run.loadSystem().LevelId(), c.expectIndex);
    EXPECT_EQ(run.scenePath(), LevelPath(c.expectIndex));
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

TEST(LevelProgression, AShortListDealsFromTheEntriesItHas) {
  // Five levels: the random pool spans indices 0-4.
  std::vector<LevelData> levels;
  for (int i = 0; i < 5; ++i)
    levels.emplace_back(SceneReference(LevelPath(i)), false);
  auto container = std::make_shared<const LevelContainer>(std::move(levels));

  TempDir dir;
  {
    platform::PreferenceStore seed(dir.path());
    // Level 5 at index 4 is the end of a five-entry list, so the very next win already belongs to
    // the random phase.
    seed.SetInt("levelKey", 5);
    seed.SetInt("levelIdKey", 4);
    ASSERT_TRUE(seed.Save());
  }
  GameRun run(dir.path(), 99);
  // Boot takes its LoadSystem from this scene, so the scene has to be registered first. The pool
  // count of 5 below confirms that the short list is in use.
  run.world().RegisterScene(1, "ShortList", [container](platform::World& w, platform::Scene&) {
    w.CreateGameObject("LoadSystem")->AddComponent<LoadSystem>()->SetLevelContainer(container);
  });
  run.Boot();
  LoadSystem& ls = run.loadSystem();
  EXPECT_EQ(ls.RandomPool().count(), 5);
  std::vector<int> dealt;
  for (int i = 0; i < 20; ++i) {
    ls.CalculateNextLevel();
    ASSERT_TRUE(run.Advance());
    ASSERT_GE(ls.LevelId(), 0);
    ASSERT_LT(ls.LevelId(), 5);
    // The first deal has no earlier one in `dealt` to compare with.
    if (!dealt.empty()) {
      EXPECT_NE(ls.LevelId(), dealt.back());
    }
    dealt.push_back(ls.LevelId());
  }
  EXPECT_EQ(std::set<int>(dealt.begin(), dealt.begin() + 5).size(), 5u);
}

TEST(LevelProgression, ProgressSurvivesARestartOfTheProgram) {
  TempDir dir;
  {
    GameRun run(dir.path());
    run.Boot();
    // Two wins move play from index 0 to index 2, which is level 3.
    for (int i = 0; i < 2; ++i) {
      run.loadSystem().CalculateNextLevel();
      ASSERT_TRUE(run.Advance());
    }
    EXPECT_EQ(run.scenePath(), LevelPath(2));
    run.Finish();
  }
  // A second process with the same data folder resumes at level 3 (index 2).
  testing_support::ArcheryLaunch launch;
  // The frame limit makes the program end by itself, so its exit code and output can be checked.
  launch.args = "--headless --frames 30 --data-dir " + dir.path().string();
  launch.environment = {"ARCHERY_CONTENT_DIR=" + game_test::ContentDir().string()};
  const testing_support::ArcheryRun r = testing_support::RunArchery(launch);
  const std::string& output = r.output;
  EXPECT_EQ(r.code, 0) << output;
  // The total of 4 fits the starts of levels 1, 2 and 3 in the first run plus level 3 again in
  // this process, so that counter has to survive the restart as well.
  EXPECT_THAT(output, testing::HasSubstr("Analytics - LevelStart: currentLevel: 3 levelName: "
                                         "level_03 totalLevelsPlayed: 4 levelLoop: 1"));
  EXPECT_THAT(output, testing::HasSubstr("in scene 'level_03'"));

  GameRun again(dir.path());
  again.Boot();
  EXPECT_EQ(again.loadSystem().Level(), 3);
  EXPECT_EQ(again.loadSystem().LevelId(), 2);
}

namespace {

// A level list whose entries at `broken` name a file that is not there.
std::shared_ptr<const LevelContainer> ListWithBrokenEntries(int count, std::set<int> broken) {
  std::vector<LevelData> levels;
  for (int i = 0; i < count; ++i) {
    levels.emplace_back(
        SceneReference(broken.count(i) ? "levels/no_such_level.json" : LevelPath(i)), false);
  }
  return std::make_shared<const LevelContainer>(std::move(levels));
}

void UseList(GameRun& run, std::shared_ptr<const LevelContainer> container) {
  // The lambda holds its own shared pointer to the list, which keeps the list alive after the
  // caller's temporary is gone. Call this before Boot, which builds the scene.
  run.world().RegisterScene(1, "BrokenList", [container](platform::World& w, platform::Scene&) {
    w.CreateGameObject("LoadSystem")->AddComponent<LoadSystem>()->SetLevelContainer(container);
  });
}

// Reads a value back from disk through a separate store. The default of -100 is no valid level or
// index, so a missing key cannot pass for a saved one.
int SavedInt(const std::filesystem::path& dir, const char* key) {
  platform::PreferenceStore store(dir);
  store.Load();
  return store.GetInt(key, -100);
}

}  // namespace

TEST(LevelProgression, ANextLevelThatFailsToLoadNeverStrandsPlay) {
  struct Case {
    const char* name;
    std::set<int> broken;
    int expectIndex;  // where play goes after winning level 1 (index 0)
    int expectLevel;
  };
  // In the first row index 1 fails and index 2 is played as level 2, so a skipped entry does not
  // use up a level number. In the second row indices 1 to 3 fail, the search comes back to index
  // 0, and the level number returns to 1 with it.
  const Case cases[] = {
      {"the next entry is skipped", {1}, 2, 2},
      {"every later entry fails: level 1 is played again", {1, 2, 3}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      GameRun run(dir.path());
      UseList(run, ListWithBrokenEntries(4, c.broken));
      run.Boot();
      LoadSystem& ls = run.loadSystem();
      ASSERT_EQ(run.scenePath(), LevelPath(0));
      platform::LogCapture log;
      ls.CalculateNextLevel();
      ASSERT_TRUE(run.Advance());
      EXPECT_TRUE(log.Contains("could not be loaded; playing index")) << c.name;
      EXPECT_EQ(ls.LevelId(), c.expectIndex);
      EXPECT_EQ(ls.Level(), c.expectLevel);
      EXPECT_EQ(run.scenePath(), LevelPath(c.expectIndex));
      run.Finish();
    }
    // The saved progress names a level that loads, and the next start plays it.
    EXPECT_EQ(SavedInt(dir.path(), "levelIdKey"), c.expectIndex);
    EXPECT_EQ(SavedInt(dir.path(), "levelKey"), c.expectLevel);
    GameRun again(dir.path());
    // The scene registration belongs to one run's world, so the second run needs the same list set
    // up again.
    UseList(again, ListWithBrokenEntries(4, c.broken));
    again.Boot();
    EXPECT_EQ(again.scenePath(), LevelPath(c.expectIndex));
  }
}

TEST(LevelProgression, SavedProgressOnABrokenLevelMovesToOneThatLoads) {
  TempDir dir;
  {
    platform::PreferenceStore seed(dir.path());
    seed.SetInt("levelKey", 3);
    seed.SetInt("levelIdKey", 2);
    ASSERT_TRUE(seed.Save());
  }
  {
    GameRun run(dir.path());
    // Saved index 2 is the broken entry, so start-up itself has to move on to index 3, with no win
    // involved. The new index must also reach the disk.
    UseList(run, ListWithBrokenEntries(4, {2}));
    run.Boot();
    EXPECT_EQ(run.loadSystem().LevelId(), 3);
    EXPECT_EQ(run.scenePath(), LevelPath(3));
    run.Finish();
  }
  EXPECT_EQ(SavedInt(dir.path(), "levelIdKey"), 3);
}

TEST(LevelProgression, AListWhereNothingLoadsIsReportedWithoutACrash) {
  TempDir dir;
  GameRun run(dir.path());
  UseList(run, ListWithBrokenEntries(2, {0, 1}));
  platform::LogCapture log;
  // The start scene is loaded directly and given a fixed ten frames, since no level will ever
  // arrive to mark the end of start-up.
  run.world().LoadSceneImmediate(0);
  run.world().RunFrames(10);
  EXPECT_TRUE(log.Contains("no level of the list could be loaded"));
  // Asking for the next level when nothing can load must leave the level number at 1. The two
  // frames give the attempt time to run its course.
  run.loadSystem().CalculateNextLevel();
  run.world().RunFrames(2);
  EXPECT_EQ(run.loadSystem().Level(), 1);
}

// The game loop's start, win and loss, with their event orders, the archer's triggers,
// the haptics and the level-start report.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/prefabs/archer_prefab.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "platform/animation/animator.h"
#include "platform/core/debug_log.h"
#include "platform/services/haptics.h"

using platform::HapticPattern;
using testing::ElementsAre;

namespace {

struct GameLoopFixture : testing::Test {
  platform::World world;
  std::vector<std::string> journal;
  GameLoop* loop = nullptr;
  Player* player = nullptr;

  // The singletons are fetched after the load has built them, and the journal subscribes before
  // any frame runs. The start event is raised in the first frame, so a later subscription would
  // miss it.
  void SetUp() override {
    world.RegisterScene("Arena", [](platform::World& w, platform::Scene&) {
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      w.Instantiate(content::ArcherPrefab());
    });
    ASSERT_TRUE(world.LoadSceneImmediate("Arena"));
    loop = GameLoop::Instance();
    player = Player::Instance();
    // The pairs hold pointers, so the handlers are added to the loop's own events and not to
    // copies.
    for (auto [event, name] :
         {std::pair{&loop->OnStartGame, "start"}, std::pair{&loop->OnWinGame, "win"},
          std::pair{&loop->OnLoseGame, "lose"}, std::pair{&loop->OnEndGame, "end"}}) {
      event->Subscribe([this, n = std::string(name)] { journal.push_back(n); });
    }
  }
  // Returns the patterns in the order they were played, so tests can check both which haptics ran
  // and how many.
  std::vector<HapticPattern> haptics() {
    std::vector<HapticPattern> out;
    for (const auto& p : world.GetSystem<platform::Haptics>().recording()->played())
      out.push_back(p.pattern);
    return out;
  }
};

}  // namespace

TEST_F(GameLoopFixture, TheFirstFrameStartsPlayOnceAndReportsTheLevel) {
  EXPECT_EQ(world.targetFrameRate(), 60);
  // The capture has to exist before the first frame, because the level report is logged during
  // that frame.
  platform::LogCapture log;
  world.Frame(1.0f / 60.0f);
  // Play has already been started by the frame above. This second start must add neither a journal
  // entry nor another report.
  loop->StartGame();
  EXPECT_THAT(journal, ElementsAre("start"));
  EXPECT_TRUE(loop->IsStartedGame());
  EXPECT_TRUE(loop->IsActivePlay());
  EXPECT_EQ(log.Count("Analytics - LevelStart: "), 1);
  EXPECT_TRUE(log.Contains("levelName: Arena "));
}

TEST_F(GameLoopFixture, AWinHidesTheBowPlaysWinAndRaisesWinBeforeEnd) {
  world.Frame(1.0f / 60.0f);
  // Drops the "start" entry of the first frame, so the journal holds only what the outcome raises.
  journal.clear();
  loop->WinGame();
  // Checked before the next frame, while the trigger is still waiting for the animator. After that
  // frame the test looks at the state being entered instead.
  EXPECT_TRUE(player->Animator()->IsTriggerSet("Win"));
  // The first outcome stands: neither a repeated win nor a late loss may add an event, set a
  // trigger or play another haptic.
  loop->WinGame();
  loop->LoseGame();
  EXPECT_FALSE(player->Animator()->IsTriggerSet("Lose"));
  world.Frame(1.0f / 60.0f);
  EXPECT_THAT(journal, ElementsAre("win", "end"));
  EXPECT_TRUE(loop->IsWinGame());
  EXPECT_FALSE(loop->IsActivePlay());
  EXPECT_FALSE(player->PlayerShoot()->Bow()->activeSelf());
  EXPECT_TRUE(player->Animator()->GetNextAnimatorStateInfo().IsName("Win"));
  EXPECT_THAT(haptics(), ElementsAre(HapticPattern::Vibration)) << "a win is a selection haptic";
}

TEST_F(GameLoopFixture, ALossEndsPlayBeforeRaisingLose) {
  world.Frame(1.0f / 60.0f);
  journal.clear();
  // What each step finds already done: the bow is away at the end, the trigger set at the
  // loss.
  loop->OnEndGame.Subscribe([this] {
    // This handler was added after the fixture's, so its two notes follow the "end" entry in the
    // journal.
    journal.push_back(player->PlayerShoot()->Bow()->activeSelf() ? "bow out" : "bow away");
    journal.push_back(player->Animator()->IsTriggerSet("Lose") ? "lose set" : "lose unset");
  });
  loop->OnLoseGame.Subscribe([this] {
    journal.push_back(player->Animator()->IsTriggerSet("Lose") ? "lose set" : "lose unset");
  });
  loop->LoseGame();
  EXPECT_TRUE(player->Animator()->IsTriggerSet("Lose"));
  loop->LoseGame();
  loop->WinGame();
  EXPECT_FALSE(player->Animator()->IsTriggerSet("Win"));
  world.Frame(1.0f / 60.0f);
  // Here "end" comes before "lose", the reverse of a win. The trigger is unset at "end" and set at
  // "lose", so it is set between the two events.
  EXPECT_THAT(journal, ElementsAre("end", "bow away", "lose unset", "lose", "lose set"));
  EXPECT_FALSE(loop->IsWinGame());
  EXPECT_FALSE(player->PlayerShoot()->Bow()->activeSelf());
  EXPECT_TRUE(player->Animator()->GetNextAnimatorStateInfo().IsName("Lose"));
  EXPECT_THAT(haptics(), ElementsAre(HapticPattern::Failure));
}

TEST_F(GameLoopFixture, EndGameEndsPlayWithoutAnOutcomeAndTheTutorialFlagIsInert) {
  world.Frame(1.0f / 60.0f);
  journal.clear();
  // Three flips from false give true, false, true. Play must still be active after them.
  for (int i = 0; i < 3; ++i)
    loop->SetIsTutorial(!loop->IsTutorial());
  EXPECT_TRUE(loop->IsTutorial());
  EXPECT_TRUE(loop->IsActivePlay());
  loop->EndGame();
  // The second call must not raise the event again, and the win that follows comes too late to
  // count.
  loop->EndGame();
  loop->WinGame();
  EXPECT_THAT(journal, ElementsAre("end"));
  // Unlike a win or a loss, a plain end leaves the bow out.
  EXPECT_TRUE(player->PlayerShoot()->Bow()->activeSelf());
}

TEST(Singletons, AMissingManagerIsMadeOnDemandAndASceneLoadFindsTheNewOne) {
  platform::World world;
  world.RegisterScene("Empty", [](platform::World&, platform::Scene&) {});
  world.RegisterScene("WithLoop", [](platform::World& w, platform::Scene&) {
    w.CreateGameObject("Loop")->AddComponent<GameLoop>();
  });
  ASSERT_TRUE(world.LoadSceneImmediate("Empty"));
  // The empty scene holds no loop, so this call has to create one, named with the singleton
  // prefix.
  GameLoop* made = GameLoop::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "[SINGLETON]GameLoop");
  EXPECT_TRUE(GameLoop::IsInitialize());
  EXPECT_EQ(GameLoop::Instance(), made);

  ASSERT_TRUE(world.LoadSceneImmediate("WithLoop"));
  GameLoop* scene = GameLoop::Instance();
  ASSERT_NE(scene, nullptr);
  // The new loop is recognised by its name and scene. Comparing it with the old pointer would
  // prove little, since an address can be used again once its object is destroyed.
  EXPECT_NE(scene->gameObject().name(), "[SINGLETON]GameLoop");
  EXPECT_EQ(scene->gameObject().scene(), world.activeScene());
  // Loading the same scene again must move the singleton on to the loop of the new scene instance.
  ASSERT_TRUE(world.LoadSceneImmediate("WithLoop"));
  EXPECT_NE(GameLoop::Instance(), nullptr);
  EXPECT_EQ(GameLoop::Instance()->gameObject().scene(), world.activeScene());
  // No frame has run since the load, so a fresh loop cannot have started yet. A loop carried over
  // could have.
  EXPECT_FALSE(GameLoop::Instance()->IsStartedGame()) << "each load brings a fresh loop";
}

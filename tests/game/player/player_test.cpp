// The archer's health: hits with their flash, shake request and haptic, death and the
// lose sequence it starts, and the hits that must be ignored.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/prefabs/archer_prefab.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "platform/animation/animator.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/services/haptics.h"

using testing::ElementsAre;

namespace {

// The step the scene advances by; Run() turns seconds into whole frames of this length.
constexpr float kFrame = 1.0f / 60.0f;

// One scene with the game loop and the archer. Events of both go into a single journal, so a test
// can check the order between them, such as "dead" before "end".
struct PlayerFixture : testing::Test {
  platform::World world;
  std::vector<std::string> journal;
  GameLoop* loop = nullptr;
  Player* player = nullptr;
  platform::SkinnedMeshRenderer* model = nullptr;

  void SetUp() override {
    world.RegisterScene("Arena", [](platform::World& w, platform::Scene&) {
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      w.Instantiate(content::ArcherPrefab());
    });
    ASSERT_TRUE(world.LoadSceneImmediate("Arena"));
    world.Frame(kFrame);
    loop = GameLoop::Instance();
    player = Player::Instance();
    ASSERT_NE(player, nullptr);
    model = player->gameObject().GetComponentInChildren<platform::SkinnedMeshRenderer>();
    ASSERT_NE(model, nullptr);
    // The entry stores the health as it reads while the event is raised, so "damage -2" can appear
    // although Health() reads 0 afterwards.
    player->OnGetDamage.Subscribe(
        [this] { journal.push_back("damage " + std::to_string(player->Health())); });
    player->OnDead.Subscribe([this] { journal.push_back("dead"); });
    player->NeedShake.Subscribe([this] { journal.push_back("shake"); });
    loop->OnEndGame.Subscribe([this] { journal.push_back("end"); });
    loop->OnLoseGame.Subscribe([this] { journal.push_back("lose"); });
  }
  // Adding 0.5 rounds to the nearest frame instead of cutting down: 0.05 s gives 3 frames, 0.06 s
  // gives 3.6 and so 4.
  void Run(float seconds) { world.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }
  // A running total since the recording began, so tests compare it with an expected sum or with a
  // count taken earlier.
  size_t hapticCount() { return world.GetSystem<platform::Haptics>().recording()->played().size(); }
  bool flashing() const { return model->sharedMaterial() == player->HitMaterial(); }
};

}  // namespace

TEST_F(PlayerFixture, TheArcherTemplateWiresItsScenePoints) {
  EXPECT_EQ(player->gameObject().tag(), "Player");
  ASSERT_NE(player->PlayerShoot(), nullptr);
  ASSERT_NE(player->PlayerShoot()->Bow(), nullptr);
  ASSERT_NE(player->HitPoint(), nullptr);
  EXPECT_GT(player->HitPoint()->transform().position().y, 1.0f);
  EXPECT_EQ(player->MissPoints().size(), 4u);
  ASSERT_NE(player->PlayerBody(), nullptr);
  ASSERT_NE(player->Animator(), nullptr);
  for (const char* p :
       {"Win", "Lose", "Jump", "EndFall", "Shoot", "ShootPrepare", "Walk", "ShootState"})
    EXPECT_TRUE(player->Animator()->HasParameter(p)) << p;
  // flashing() tells the two looks apart by which material the model holds, so it starts on the
  // normal one.
  EXPECT_EQ(model->sharedMaterial(), player->NormalMaterial());
  EXPECT_EQ(player->HitMaterial()->color(), platform::Color(1, 0, 0, 1));
  EXPECT_NE(player->NormalMaterial()->color(), platform::Color(1, 0, 0, 1));
  // The other tests count down from this 5; changing the starting health shifts their numbers.
  EXPECT_EQ(player->Health(), 5);
  EXPECT_FLOAT_EQ(player->TimeLastEnemy(), 1.0f);
  EXPECT_FLOAT_EQ(player->TimeLookAtEnemyDie(), 0.75f);
}

TEST_F(PlayerFixture, FiveHitsOfOneLoseTheLevelInOrder) {
  // Each 0.2 s run outlasts the 0.1 s flash, so these hits never overlap and take the health from
  // 5 to 1.
  for (int i = 0; i < 4; ++i) {
    player->Hit(1);
    EXPECT_TRUE(flashing());
    Run(0.2f);
    EXPECT_FALSE(flashing());
  }
  EXPECT_EQ(player->Health(), 1);
  EXPECT_EQ(hapticCount(), 4u);
  // Only the fatal hit's events are left to compare.
  journal.clear();
  player->Hit(1);
  Run(0.05f);
  EXPECT_THAT(journal, ElementsAre("shake")) << "the damage counts only after the flash";
  Run(0.1f);
  EXPECT_THAT(journal, ElementsAre("shake", "damage 0", "dead", "end", "lose"));
  EXPECT_TRUE(player->IsDead());
  EXPECT_FALSE(loop->IsActivePlay());
  EXPECT_FALSE(loop->IsWinGame());
  EXPECT_FALSE(player->PlayerShoot()->Bow()->activeSelf());
  EXPECT_FALSE(flashing());
  // The hit's failure and the loss's failure fall in one frame: one haptic.
  EXPECT_EQ(hapticCount(), 5u);
}

TEST_F(PlayerFixture, HitsWhileProtectedOrDeadDoNothing) {
  player->DisableTakeDamage();
  // Even the shake, raised at once for a hit that counts, must stay away. The 0.3 s would also
  // reveal damage arriving late.
  player->Hit(3);
  Run(0.3f);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(flashing());
  EXPECT_EQ(player->Health(), 5);
  EXPECT_EQ(hapticCount(), 0u);

  player->EnableTakeDamage();
  // More than the 5 health left, yet Health() must read 0 after the death.
  player->Hit(7);
  Run(0.2f);
  EXPECT_TRUE(player->IsDead());
  EXPECT_EQ(player->Health(), 0);
  journal.clear();
  // Taken after the fatal hit has played its haptics, so any further one comes from the hit on the
  // dead archer.
  const size_t haptics = hapticCount();
  player->Hit(1);
  Run(0.3f);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(flashing());
  EXPECT_EQ(hapticCount(), haptics);
}

TEST_F(PlayerFixture, AnOverkillReadsBelowZeroOnceAndDeathStopsPendingHits) {
  player->Hit(4);
  Run(0.05f);
  player->Hit(3);  // would also be fatal, but lands after the first has killed
  // Seven frames after the first hit its damage has counted, 5 - 4 = 1, while the second, three
  // frames younger, is still waiting.
  Run(0.06f);
  EXPECT_THAT(journal, ElementsAre("shake", "shake", "damage 1"));
  player->Hit(2);  // lands while alive; its damage would count after the death
  Run(0.5f);
  EXPECT_THAT(journal, ElementsAre("shake", "shake", "damage 1", "shake", "damage -2", "dead",
                                   "end", "lose"))
      << "the second hit reads 1 - 3 = -2; death stops the third hit's routine";
  // The event reported -2, but once dead the archer reads 0.
  EXPECT_EQ(player->Health(), 0);
}

TEST_F(PlayerFixture, TwoQuickHitsFlashFromTheFirstAndRestoreAtTheFirstsEnd) {
  player->Hit(1);
  Run(0.05f);
  player->Hit(1);
  EXPECT_TRUE(flashing());
  Run(0.06f);  // 0.11 s after the first hit
  EXPECT_FALSE(flashing()) << "the first routine restores the normal look";
  EXPECT_EQ(player->Health(), 4);
  // Now ten frames from the start and seven from the second hit, so its own damage has counted
  // too, although the flash ended earlier.
  Run(0.05f);
  EXPECT_EQ(player->Health(), 3);
  EXPECT_THAT(journal, ElementsAre("shake", "shake", "damage 4", "damage 3"));
}

TEST_F(PlayerFixture, MovementStepsRaiseTheirEventsAndDriveTheWalkFlag) {
  player->OnStartMoving.Subscribe([this] { journal.push_back("start moving"); });
  player->OnEndMoving.Subscribe([this] { journal.push_back("end moving"); });
  // The steps are called by hand, without a route: preparing already marks the archer as moving,
  // before the walk flag is checked.
  player->PrepareForMoving();
  EXPECT_TRUE(player->IsMoving());
  player->StartMoving();
  EXPECT_TRUE(player->Animator()->GetBool("Walk"));
  player->StopMoving();
  EXPECT_FALSE(player->IsMoving());
  EXPECT_FALSE(player->Animator()->GetBool("Walk"));
  EXPECT_THAT(journal, ElementsAre("start moving", "end moving"));
  player->SetIsAiming(true);
  EXPECT_TRUE(player->IsAiming());
}

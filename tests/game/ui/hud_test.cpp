// The in-level HUD in a small level: the health counter following hits, the aim button
// and aim mark following the aiming cycle, the walks and the end of play, and the hint
// animation on the aim button.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/level_interface_prefab.h"
#include "game/camera/camera_system.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/ui/aiming_button_animation.h"
#include "game/ui/player_ui.h"
#include "platform/scene/world.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/text.h"

namespace {

struct HudFixture : testing::Test {
  platform::World world;
  CameraSystem* camera = world.CreateGameObject("Camera")->AddComponent<CameraSystem>();
  GameLoop* loop = world.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
  Player* player =
      world.Instantiate(content::ArcherPrefab(), platform::Vector3(0.0f), platform::Quaternion())
          ->GetComponent<Player>();
  // A player past the first-play tutorial, whose overlay would hide the HUD.
  bool tutorialDone = (platform::PreferenceStore::Shared().SetInt("TutorialComplete", 1), true);
  platform::GameObject* interface = world.Instantiate(content::LevelInterfacePrefab());
  PlayerUI* hud = interface->GetComponent<PlayerUI>();
  platform::GameObject* aimButton = world.Find("AimButton");
  platform::GameObject* aimMark = nullptr;

  HudFixture() {
    world.Frame(1.0f / 60.0f);
    interface->VisitDepthFirst(true, [this](const platform::GameObject& go) {
      if (go.name() == "AimMark") aimMark = const_cast<platform::GameObject*>(&go);
      return true;
    });
  }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  std::string Health() { return world.Find("Health")->GetComponent<platform::Text>()->text; }
  // What the aim display shows: "button", "mark", or "none".
  std::string Shown() {
    const bool button = aimButton->activeSelf();
    const bool mark = aimMark->activeSelf();
    if (button && mark) return "both";
    return button ? "button" : mark ? "mark" : "none";
  }
};

TEST(HudText, HealthReadsAsTwoDigits) {
  const std::pair<int, const char*> cases[] = {{5, "05"},  {0, "00"},  {9, "09"},
                                               {10, "10"}, {12, "12"}, {-1, "0-1"}};
  for (const auto& [health, text] : cases)
    EXPECT_EQ(PlayerUI::HealthText(health), text) << health;
}

TEST_F(HudFixture, TheHealthCounterFollowsTheHits) {
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(Health(), "05") << "set on the first frame";
  player->Hit(1);
  Seconds(0.05f);
  EXPECT_EQ(Health(), "05") << "a hit costs its damage 0.1 s later";
  Seconds(0.1f);
  EXPECT_EQ(Health(), "04");
  player->Hit(10);
  Seconds(0.2f);
  EXPECT_EQ(Health(), "0-6") << "a fatal hit larger than the health left";
  EXPECT_FALSE(loop->IsActivePlay());
  EXPECT_EQ(Shown(), "none") << "the end of play hides the aim display";
}

TEST_F(HudFixture, TheAimDisplayFollowsTheAimingCycleInsideAZone) {
  ASSERT_NE(aimMark, nullptr);
  EXPECT_EQ(Shown(), "button");
  camera->AimStarted.Raise();
  EXPECT_EQ(Shown(), "button") << "outside a zone an aim changes nothing";
  EXPECT_EQ(hud->State(), AimUIState::Ready);

  hud->ZoneStart();
  camera->AimStarted.Raise();
  EXPECT_EQ(Shown(), "mark");
  EXPECT_EQ(hud->State(), AimUIState::Active);
  camera->AimEnded.Raise();
  EXPECT_EQ(Shown(), "button");
  EXPECT_EQ(hud->State(), AimUIState::Ready);

  // The shot that clears the wave: the clear comes before the camera is back.
  camera->AimStarted.Raise();
  hud->ZoneEnd();
  camera->AimEnded.Raise();
  EXPECT_EQ(Shown(), "mark") << "the mark stays until the walk starts";
  player->PrepareForMoving();
  EXPECT_EQ(Shown(), "none");
  EXPECT_EQ(hud->State(), AimUIState::FullOff);
  hud->ZoneStart();  // the next wave is activated during the walk
  camera->AimStarted.Raise();
  EXPECT_EQ(Shown(), "none") << "no aim while walking";
  player->StopMoving();
  EXPECT_EQ(Shown(), "button") << "arrived in the next zone";

  loop->WinGame();
  EXPECT_EQ(Shown(), "none");
  camera->AimEnded.Raise();
  EXPECT_EQ(Shown(), "none") << "after the end of play the button stays away";
}

TEST_F(HudFixture, TheHintHandFadesInAndTheAimSymbolSweeps) {
  auto* hint = aimButton->GetComponent<AimingButtonAnimation>();
  ASSERT_NE(hint, nullptr);
  platform::GameObject* hand = world.Find("Hand");
  platform::GameObject* aim = world.Find("Aim");
  EXPECT_EQ(hint->HandTargetScale(), hint->HandStartScale() * hint->handMaxScale);
  EXPECT_LT(hand->GetComponent<platform::Image>()->color.a, 0.5f) << "the hand comes in";
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(hand->GetComponent<platform::Image>()->color.a, 1.0f);
  EXPECT_EQ(hand->transform().localScale(), hint->HandStartScale());
  // One sweep: right, left, middle, up, down, middle, in 8 x 0.3 s.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 150; ++i) {
    world.Frame(1.0f / 60.0f);
    const platform::Vector3 p = aim->transform().localPosition();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(maxX, hint->distance, 0.5f);
  EXPECT_NEAR(minX, -hint->distance, 0.5f);
  EXPECT_NEAR(maxY, hint->distance, 0.5f);
  EXPECT_NEAR(minY, -hint->distance, 0.5f);
  EXPECT_NEAR(glm::length(aim->transform().localPosition()), 0.0f, 0.5f) << "back to the middle";
  // The hand leaves, stays hidden a moment and comes back in each round.
  float minAlpha = 1.0f;
  for (int i = 0; i < 42; ++i) {
    world.Frame(1.0f / 60.0f);
    minAlpha = std::min(minAlpha, hand->GetComponent<platform::Image>()->color.a);
  }
  EXPECT_LT(minAlpha, 0.01f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(hand->GetComponent<platform::Image>()->color.a, 1.0f);

  // Hidden and shown again: the hint starts over with the hand coming in.
  aimButton->SetActive(false);
  Seconds(0.5f);
  aimButton->SetActive(true);
  world.Frame(1.0f / 60.0f);
  EXPECT_LT(hand->GetComponent<platform::Image>()->color.a, 0.2f);
}

}  // namespace

// The HUD in the first level played for real: one icon per wave following the fight, the
// health counter following the archer's hits, and the aim button starting an aim with a
// finger held on it and dragged, the aim mark standing in while aiming.

#include <gtest/gtest.h>

#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/player/player.h"
#include "game/ui/player_ui.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/ui/ui_run.h"

namespace {

struct HudLevelTest : testing::Test {
  game_test::TempDir dir;
  game_test::UiRun ui{dir.path(), true, 7};
  WaveController* controller = nullptr;

  void SetUp() override {
    ui.Boot();
    ui.Seconds(0.5f);
    controller = ui.world().FindObjectOfType<WaveController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->Waves().size(), 2u);
  }
  std::vector<std::string> Icons() {
    std::vector<std::string> shown;
    for (int i = 1; i <= 5; ++i) {
      platform::GameObject* icon = ui.world().Find("Zone " + std::to_string(i));
      if (icon) shown.push_back(icon->GetComponent<platform::Image>()->sprite);
    }
    return shown;
  }
  void ClearWave(AggressorWave& wave) {
    while (wave.GetAgressorsCount() > 0) {
      auto* enemy = dynamic_cast<Enemy*>(wave.Agresses().front().get());
      if (!enemy) break;
      auto* body = enemy->GetComponent<EnemyBody>();
      static_cast<EnemyPart*>(body->Body().Colliders.front().get())->GetDamage(1, true);
      ui.Seconds(1.0f);
    }
  }
};

TEST_F(HudLevelTest, OneIconPerWaveFollowsTheFight) {
  EXPECT_EQ(Icons(), (std::vector<std::string>{"zone_current", "zone_not_started"}))
      << "two waves, two icons; the first is being fought";
  auto* first = dynamic_cast<AggressorWave*>(controller->Waves()[0].get());
  ASSERT_NE(first, nullptr);
  ClearWave(*first);
  for (int i = 0; i < 60 * 30 && controller->Waves()[1]->State() != WaveState::Current; ++i)
    ui.Frames(1);
  EXPECT_EQ(Icons(), (std::vector<std::string>{"zone_passed", "zone_current"}));
  auto* hud = ui.world().FindObjectOfType<PlayerUI>();
  EXPECT_TRUE(hud->InZone()) << "the second wave was activated during the walk";
}

TEST_F(HudLevelTest, TheHealthCounterFollowsTheArchersHits) {
  platform::Text* health = ui.world().Find("Health")->GetComponent<platform::Text>();
  EXPECT_EQ(health->text, "05");
  Player::Instance()->Hit(2);
  ui.Seconds(0.2f);
  EXPECT_EQ(health->text, "03");
}

TEST_F(HudLevelTest, HoldingTheAimButtonAimsAndTheMarkStandsInForIt) {
  auto* camera = ui.world().FindObjectOfType<CameraSystem>();
  ASSERT_NE(camera, nullptr);
  auto* hud = ui.world().FindObjectOfType<PlayerUI>();
  ASSERT_TRUE(hud->InZone());
  platform::GameObject* button = ui.world().Find("AimButton");
  ASSERT_NE(button, nullptr);
  int aims = 0;
  camera->AimStarted.Subscribe([&] { ++aims; });
  const platform::Vector2 at = game_test::UiRun::Centre(*button);
  int ends = 0, shots = 0;
  camera->AimEnded.Subscribe([&] { ++ends; });
  camera->ShootOpportunity.Subscribe([&] { ++shots; });
  // Hold for a second and drag a little, as a player aims, then let go.
  ui.input().Drag(ui.world().clock().frameCount + 1, at, at + platform::Vector2(30.0f, -20.0f), 60);
  ui.Seconds(0.5f);
  EXPECT_EQ(aims, 1);
  EXPECT_EQ(hud->State(), AimUIState::Active);
  EXPECT_FALSE(button->activeSelf()) << "the aim mark stands in for the button while aiming";
  ASSERT_NE(ui.world().Find("AimMark"), nullptr);
  ui.Seconds(0.6f);
  EXPECT_EQ(shots, 1) << "lifting the finger looses the arrow";
  // The bow sends the camera back once its arrow's flight has ended.
  camera->StopAim();
  for (int i = 0; i < 120 && ends == 0; ++i)
    ui.Frames(1);
  ASSERT_EQ(ends, 1) << "camera state " << static_cast<int>(camera->State());
  EXPECT_EQ(hud->State(), AimUIState::Ready) << "the shot is loosed and the camera is back";
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(ui.world().Find("AimMark"), nullptr);
}

}  // namespace

// A shipped level gives the archer its aiming: the camera rig under the archer, bound to
// the HUD's aim button, and a press, drag and lift through the real input path that
// looses the ordinary arrow and brings the camera back.

#include <gtest/gtest.h>

#include <fstream>

#include "game/camera/camera_system.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/projectiles/arrow.h"
#include "platform/input/scripted_input_driver.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_run.h"

TEST(LevelAimTest, TheFirstLevelAimsAndShootsThroughItsAimButton) {
  game_test::TempDir dir;
  // A player who accepted the policies pop-up on an earlier start.
  std::ofstream(dir.path() / "prefs.json")
      << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1})";
  game_test::GameRun run(dir.path(), 1);
  platform::ScriptedInputDriver finger;
  run.world().SetInputDriver(&finger);
  run.Boot();
  platform::World& world = run.world();
  auto* camera = world.FindObjectOfType<CameraSystem>();
  ASSERT_NE(camera, nullptr);
  Player* player = Player::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(camera->transform().IsChildOf(player->transform())) << "the rig goes with it";
  EXPECT_EQ(platform::Camera::main()->transform().parent(), &camera->Camera()->transform());
  world.RunFrames(30, 1.0f / 60.0f);  // the first wave starts; the HUD offers the button
  const platform::GameObject* hudButton = world.Find("AimButton");
  ASSERT_NE(hudButton, nullptr);
  const platform::Vector2 button =
      hudButton->GetComponent<platform::RectTransform>()->screenRect().center();
  const int64_t start = world.clock().frameCount + 1;
  finger.Drag(start, button, button + platform::Vector2(6.0f, 3.0f), 30);
  int ended = 0;
  camera->AimEnded.Subscribe([&ended] { ++ended; });
  platform::Ref<Arrow> arrow;
  for (int i = 0; i < 40; ++i) {
    world.Frame(1.0f / 60.0f);
    if (!arrow) arrow = player->PlayerShoot()->FiredArrow();
  }
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->gameObject().name(), "CommonArrow");
  EXPECT_EQ(arrow->transform().parent(), nullptr) << "loosed";
  for (int i = 0; i < 180 && ended == 0; ++i)
    world.Frame(1.0f / 60.0f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(camera->State(), CameraState::ThirdView);
}

// The buttons with a level action: restart reloads the level, the developer's level
// button plays the level at its index as that level's number.

#include <gtest/gtest.h>

#include "game/core/statistics.h"
#include "game/ui/dev_load_level_button.h"
#include "game/ui/restart_button.h"
#include "tests/game/ui/ui_run.h"

namespace {

// The Image and the platform Button go on before B, so both are already there when B is added.
// Tests press the button through B's PlatformButton().
template <class B>
B* MakeButton(platform::World& world) {
  platform::GameObject* go = world.CreateGameObject("Button");
  go->AddComponent<platform::Image>();
  go->AddComponent<platform::Button>();
  return go->AddComponent<B>();
}

TEST(LevelButtonsTest, RestartReloadsTheSameLevelAndAGreyedOutOneDoesNot) {
  game_test::TempDir dir;
  game_test::UiRun ui{dir.path()};
  ui.Boot();
  const std::string scene = ui.run().scenePath();
  auto* first = ui.world().FindObjectOfType<GameLoop>();
  auto* restart = MakeButton<RestartButton>(ui.world());
  restart->SetInteractable(false);
  restart->PlatformButton()->Press();
  // Two frames give an unwanted reload the chance to happen before the loop is compared.
  ui.Frames(2);
  EXPECT_EQ(ui.world().FindObjectOfType<GameLoop>(), first) << "greyed out: nothing loads";
  restart->SetInteractable(true);
  restart->PlatformButton()->Press();
  ASSERT_TRUE(ui.run().Advance());
  EXPECT_NE(ui.world().FindObjectOfType<GameLoop>(), first);
  // The scene path and level number must both be unchanged: a restart replaces the GameLoop
  // without moving the player on.
  EXPECT_EQ(ui.run().scenePath(), scene);
  EXPECT_EQ(ui.run().loadSystem().Level(), 1);
}

TEST(LevelButtonsTest, TheDeveloperLevelButtonPlaysItsIndex) {
  game_test::TempDir dir;
  game_test::UiRun ui{dir.path()};
  ui.Boot();
  auto* button = MakeButton<DevLoadLevelButton>(ui.world());
  button->Init(2);
  button->PlatformButton()->Press();
  ASSERT_TRUE(ui.run().Advance());
  // The index counts from zero and the player's level from one, so index 2 gives player level 3,
  // level id 2 and the scene level_03.
  EXPECT_EQ(Statistics::PlayerLevel(), 3);
  EXPECT_EQ(ui.run().loadSystem().LevelId(), 2);
  EXPECT_NE(ui.run().scenePath().find("level_03"), std::string::npos) << ui.run().scenePath();
}

}  // namespace

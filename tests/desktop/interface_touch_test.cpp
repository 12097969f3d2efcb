// The game's interface through SDL touch events: finger events go through the SDL input
// driver into a real run (boot, start-up, level), press the settings button, flip the
// vibration switch and press continue on the win screen, and the stored values change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "content/game_scenes.h"
#include "game/core/game_loop.h"
#include "game/core/load_system.h"
#include "game/ui/setting_button.h"
#include "game/ui/win_screen.h"
#include "platform/desktop/sdl_input_driver.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_run.h"

namespace platform::desktop {
namespace {

// Every test starts from a fresh world on its own temporary data folder, one simulated second into
// the run. Touches are queued with Finger and take effect at the next Frame.
class InterfaceTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver inside SDL_Init, so the variable has to be set before that call.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlInputDriver::DisableSyntheticEvents();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Written before the world is built, so the flags are on disk whenever it first reads its
    // preferences.
    std::ofstream(dir_.path() / "prefs.json")
        << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1, "TutorialComplete": 1})";
    WorldOptions options;
    options.dataDir = dir_.path();
    options.screenWidth = 540;
    options.screenHeight = 960;
    world_ = std::make_unique<World>(options);
    content::RegisterGameScenes(*world_, game_test::ContentDir());
    driver_.SetWindowSize(540, 960, 540, 960);
    world_->SetInputDriver(&driver_);
    world_->GetSystem<EventSystem>();  // as the desktop runner does
    ASSERT_TRUE(world_->LoadSceneImmediate(0));
    for (int i = 0; i < 60; ++i)
      Frame();
  }
  void TearDown() override {
    // The world goes first, while SDL is still up. It holds a raw pointer to driver_, which is
    // declared after world_ and would otherwise be destroyed before it.
    world_->Shutdown();
    world_.reset();
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      driver_.HandleEvent(e);
    world_->Frame(1.0f / 60.0f);
  }
  // Takes a point in game pixels from the bottom left and turns it into SDL's 0 to 1 fractions:
  // (270, 240) becomes x 0.5, y 0.75.
  void Finger(Uint32 type, Vector2 game) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = game.x / 540.0f;
    e.tfinger.y = (960.0f - game.y) / 960.0f;  // SDL's y runs down
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Press and release fall in separate frames, both at the centre read before the press, so a
  // control that moves when pressed is still released at the old point.
  void Tap(const GameObject& go) {
    const Vector2 c = go.GetComponent<RectTransform>()->screenRect().center();
    Finger(SDL_FINGERDOWN, c);
    Frame();
    Finger(SDL_FINGERUP, c);
    Frame();
  }
  // Saves first so the file holds the current values, then searches the text instead of parsing
  // it. The quotes around the key stop it matching inside a longer name; a missing key gives -1.
  int StoredInt(const char* key) {
    world_->prefs().Save();
    std::ifstream in(dir_.path() / "prefs.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(std::string("\"") + key + "\"");
    if (at == std::string::npos) return -1;
    return std::atoi(text.c_str() + text.find(':', at) + 1);
  }

  game_test::TempDir dir_;
  std::unique_ptr<World> world_;
  SdlInputDriver driver_;
};

TEST_F(InterfaceTouchTest, TouchesOpenSettingsFlipVibrationAndContinueAfterAWin) {
  GameObject* settings = world_->Find("SettingsButton");
  ASSERT_NE(settings, nullptr);
  Tap(*settings);
  EXPECT_TRUE(settings->GetComponent<SettingButton>()->IsActivated());
  for (int i = 0; i < 30; ++i)
    Frame();

  Tap(*world_->Find("VibrationSwitch"));
  EXPECT_EQ(StoredInt("Vibration"), 0);
  Tap(*world_->Find("VibrationSwitch"));
  EXPECT_EQ(StoredInt("Vibration"), 1);

  ASSERT_EQ(StoredInt("levelKey"), -1) << "nothing stored before the first win";
  world_->FindObjectOfType<GameLoop>()->WinGame();
  // 170 frames are about 2.8 s, which leaves some 1.3 s after the delay.
  for (int i = 0; i < 170; ++i)
    Frame();  // the screen comes up after 1.5 s and grows in
  auto* screen = world_->FindObjectOfType<Orvane::View::WinScreen>();
  ASSERT_NE(screen, nullptr);
  Tap(screen->Button()->gameObject());
  for (int i = 0; i < 30; ++i)
    Frame();
  EXPECT_EQ(world_->FindObjectOfType<LoadSystem>()->Level(), 2);
  EXPECT_EQ(StoredInt("levelKey"), 2);
  EXPECT_EQ(StoredInt("levelIdKey"), 1);
}

}  // namespace
}  // namespace platform::desktop

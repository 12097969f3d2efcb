// The whole input path of the window: SDL events through the driver into the world's
// frame, where the interface hit-tests them. Catches mismatched screen conventions
// (origin, flipped y, pillarbox offsets) between the driver and the interface.

#include <gtest/gtest.h>

#include <cstdlib>

#include "content/scene_catalog.h"
#include "platform/desktop/sdl_input_driver.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace platform::desktop {
namespace {

class DesktopInputFlowTest : public ::testing::Test {
 protected:
  static WorldOptions Options() {
    WorldOptions o;
    o.screenWidth = 540;
    o.screenHeight = 960;
    return o;
  }
  DesktopInputFlowTest() : world_(Options()) {}
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlInputDriver::DisableSyntheticEvents();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    content::RegisterAllScenes(world_);
    ASSERT_TRUE(world_.LoadSceneImmediate("renderer"));
    world_.SetInputDriver(&driver_);
    world_.GetSystem<EventSystem>();  // as the desktop runner does
    GameObject* play = world_.Find("PLAY Button");
    ASSERT_NE(play, nullptr);
    button_ = play->GetComponent<Button>();
    ASSERT_NE(button_, nullptr);
    button_->onClick.Subscribe([this] { ++clicks_; });
  }
  void TearDown() override {
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  void PushButton(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushFinger(Uint32 type, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      driver_.HandleEvent(e);
    world_.Frame(1.0f / 60.0f);
  }
  // The button's centre in the game's pixels (origin bottom-left).
  Vector2 ButtonCentre() const {
    return button_->GetComponent<RectTransform>()->screenRect().center();
  }

  World world_;
  SdlInputDriver driver_;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(DesktopInputFlowTest, AMouseClickOnTheButtonInTheWindowClicksIt) {
  driver_.SetWindowSize(540, 960, 540, 960);
  Frame();
  const Vector2 c = ButtonCentre();
  PushButton(true, c.x, 960.0f - c.y);
  Frame();
  EXPECT_EQ(clicks_, 0);
  PushButton(false, c.x, 960.0f - c.y);
  Frame();
  EXPECT_EQ(clicks_, 1);

  // A press that misses the button (the mirror point in y) does nothing.
  PushButton(true, c.x, c.y);
  Frame();
  PushButton(false, c.x, c.y);
  Frame();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(DesktopInputFlowTest, ATapInAPillarboxedHighDensityWindowClicksTheSameButton) {
  // A 1200x960 window at twice the density: the game is a 1080x1920 column at x = 660.
  driver_.SetWindowSize(1200, 960, 2400, 1920);
  driver_.SetGameArea(660, 0, 1080, 1920);
  Frame();  // the game now sees a 1080 x 1920 screen
  const Vector2 c = ButtonCentre();
  const float nx = (660.0f + c.x) / 2400.0f;
  const float ny = (1920.0f - c.y) / 1920.0f;
  PushFinger(SDL_FINGERDOWN, nx, ny);
  Frame();
  PushFinger(SDL_FINGERUP, nx, ny);
  Frame();
  EXPECT_EQ(clicks_, 1);
}

}  // namespace
}  // namespace platform::desktop

/*
 * Checks how SDL finger, mouse and key events turn into the touches, buttons and keys that the
 * game reads from Input. The Push helpers only queue events; Frame hands them to the driver and
 * then polls it into input_, where the assertions look. Phases advance with each poll, so an added
 * or dropped Frame changes what a test should expect. SDL measures y from the top, and the game's
 * positions count up from the bottom.
 */
#include "platform/desktop/sdl_input_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::desktop {
namespace {

// Pushes real SDL events into the queue of a window on SDL's dummy video driver, pumps
// them through the driver the way the desktop loop does, and checks the touches the game
// sees frame by frame.
class SdlInputDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlInputDriver::DisableSyntheticEvents();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("input", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    driver_.SetWindowSize(540, 960, 540, 960);
    // Starting SDL and creating a window can queue events of their own; they are dropped so that a
    // test sees just what it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, so the window may still be null.
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  // x and y are fractions of the window from its top left. The default device stands for a real
  // touch screen; passing SDL_MOUSE_TOUCHID marks the touch as one made up from the mouse.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Unlike fingers, the mouse reports window points rather than fractions. A `which` of
  // SDL_TOUCH_MOUSEID marks a press made up from a touch.
  void PushMouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushMouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushKey(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // One frame of the desktop loop: drain the queue, then the world polls its driver.
  void Frame() {
    // The queue is emptied before the single poll, so all events pushed since the last Frame count
    // as one frame's input.
    SDL_Event e;
    while (SDL_PollEvent(&e))
      driver_.HandleEvent(e);
    driver_.Poll(input_, frame_++);
  }
  // A failed ASSERT leaves just this helper, not the calling test, but it does keep GetTouch(0)
  // from being read when there is no touch.
  void ExpectOneTouch(TouchPhase phase, Vector2 position, int id = 0) {
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, phase);
    EXPECT_EQ(input_.GetTouch(0).fingerId, id);
    EXPECT_NEAR(input_.GetTouch(0).position.x, position.x, 0.5f);
    EXPECT_NEAR(input_.GetTouch(0).position.y, position.y, 0.5f);
  }

  SDL_Window* window_ = nullptr;
  SdlInputDriver driver_;
  Input input_;
  int64_t frame_ = 0;
};

TEST_F(SdlInputDriverTest, FingerPressDragReleaseIsOneTouchWithPhasesInPixelsFromTheBottom) {
  // In the 540x960 window, 0.25 across is 135, and 0.5 down is 480 from the bottom.
  PushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  Frame();
  ExpectOneTouch(TouchPhase::Began, {135.0f, 480.0f});

  PushFinger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f);
  Frame();
  ExpectOneTouch(TouchPhase::Moved, {270.0f, 720.0f});
  EXPECT_NEAR(input_.GetTouch(0).deltaPosition.x, 135.0f, 0.5f);
  EXPECT_NEAR(input_.GetTouch(0).deltaPosition.y, 240.0f, 0.5f);

  Frame();
  ExpectOneTouch(TouchPhase::Stationary, {270.0f, 720.0f});

  // The release also moves the finger, to 0.2 from the top or 768 from the bottom. The touch is
  // reported as Ended at the new place, without a Moved frame first.
  PushFinger(SDL_FINGERUP, 9001, 0.5f, 0.2f);
  Frame();
  ExpectOneTouch(TouchPhase::Ended, {270.0f, 768.0f});

  Frame();
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_EQ(input_.screenWidth(), 540);
  EXPECT_EQ(input_.screenHeight(), 960);
}

TEST_F(SdlInputDriverTest, LeftMouseButtonActsAsOneFinger) {
  PushMouseButton(true, 100, 200);
  Frame();
  ExpectOneTouch(TouchPhase::Began, {100.0f, 760.0f});
  EXPECT_TRUE(input_.GetMouseButtonDown(0));
  EXPECT_NEAR(input_.mousePosition().y, 760.0f, 0.5f);

  // Two motions within one frame give one Moved touch at the last position: 960 - 300 = 660.
  PushMouseMotion(150, 260);
  PushMouseMotion(180, 300);
  Frame();
  ExpectOneTouch(TouchPhase::Moved, {180.0f, 660.0f});
  EXPECT_TRUE(input_.GetMouseButton(0));

  PushMouseButton(false, 180, 300);
  Frame();
  ExpectOneTouch(TouchPhase::Ended, {180.0f, 660.0f});
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(input_.touchCount(), 0);

  // Moving the mouse without the button held is no touch.
  PushMouseMotion(10, 10);
  Frame();
  EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(SdlInputDriverTest, ATapBetweenTwoFramesIsStillSeenPressedForAFrame) {
  PushFinger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  PushFinger(SDL_FINGERUP, 5, 0.1f, 0.1f);
  // Both events are already handled here, yet this poll reports just the press; the release is
  // held back until the next one.
  Frame();
  ExpectOneTouch(TouchPhase::Began, {54.0f, 864.0f});
  Frame();
  ExpectOneTouch(TouchPhase::Ended, {54.0f, 864.0f});
  Frame();
  EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(SdlInputDriverTest, SyntheticEventsAreIgnoredSoAPressNeverArrivesTwice) {
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  // A real finger plus the mouse press and the touch SDL would make up from each other.
  PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  // Pushed events bypass the hints checked above, so these two lines test that the driver itself
  // filters by device id.
  PushMouseButton(true, 270, 480, SDL_TOUCH_MOUSEID);
  PushFinger(SDL_FINGERDOWN, 2, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  Frame();
  ExpectOneTouch(TouchPhase::Began, {270.0f, 480.0f});
  EXPECT_FALSE(input_.GetMouseButton(0));
}

TEST_F(SdlInputDriverTest, FingersGetSmallIdsThatAreReusedOnceFree) {
  PushFinger(SDL_FINGERDOWN, 1111, 0.2f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 2222, 0.8f, 0.5f);
  Frame();
  ASSERT_EQ(input_.touchCount(), 2);
  EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input_.GetTouch(1).fingerId, 1);
  // This frame reports the first finger as Ended, which frees id 0 for the next finger that goes
  // down.
  PushFinger(SDL_FINGERUP, 1111, 0.2f, 0.5f);
  Frame();
  PushFinger(SDL_FINGERDOWN, 3333, 0.4f, 0.4f);
  Frame();
  ASSERT_EQ(input_.touchCount(), 2);
  // Touches are listed by age, not by id: the older finger with id 1 comes first, and the new one
  // with the reused id 0 follows.
  EXPECT_EQ(input_.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input_.GetTouch(1).fingerId, 0);
  EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Began);
  // Moves and lifts of fingers never seen going down are dropped.
  PushFinger(SDL_FINGERMOTION, 4444, 0.1f, 0.1f);
  PushFinger(SDL_FINGERUP, 5555, 0.1f, 0.1f);
  Frame();
  EXPECT_EQ(input_.touchCount(), 2);
}

TEST_F(SdlInputDriverTest, LosingFocusCancelsHeldTouches) {
  PushMouseButton(true, 50, 50);
  Frame();
  driver_.CancelAll();
  // The cancel shows up at the next poll, at the last known position (960 - 50 = 910), and it
  // releases the mouse button too.
  Frame();
  ExpectOneTouch(TouchPhase::Canceled, {50.0f, 910.0f});
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
  EXPECT_EQ(driver_.heldFingers(), 0);
}

TEST_F(SdlInputDriverTest, KeysArePassedOnByLowerCaseName) {
  PushKey(true, SDLK_F1);
  PushKey(true, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(input_.GetKeyDown("f1"));
  EXPECT_TRUE(input_.GetKey("space"));
  PushKey(false, SDLK_SPACE);
  Frame();
  EXPECT_FALSE(input_.GetKey("space"));
  // GetKeyDown is true just in the frame of the press, while GetKey stays true for F1 because it
  // was never released.
  EXPECT_FALSE(input_.GetKeyDown("f1"));
  EXPECT_TRUE(input_.GetKey("f1"));
}

TEST_F(SdlInputDriverTest, HighDensityAndPillarboxedWindowsReportGamePixels) {
  // A 1000x800 window drawn at twice the density, the game in a centred 900x1600 column.
  driver_.SetWindowSize(1000, 800, 2000, 1600);
  // The area is given in drawable pixels, not window points: (2000 - 900) / 2 = 550 on the left.
  driver_.SetGameArea(550, 0, 900, 1600);
  // The point (500, 400) doubles to (1000, 800) in drawable pixels. Taking off the column's 550
  // gives x 450, and 1600 - 800 gives y 800.
  PushMouseButton(true, 500, 400);
  Frame();
  ExpectOneTouch(TouchPhase::Began, {450.0f, 800.0f});
  EXPECT_EQ(input_.screenWidth(), 900);
  EXPECT_EQ(input_.screenHeight(), 1600);
  // Finger fractions cover the whole window, not the column: 0.5 of 2000 less 550 is 450, and 0.25
  // of 1600 down is 1200 from the bottom.
  PushFinger(SDL_FINGERDOWN, 8, 0.5f, 0.25f);
  Frame();
  ASSERT_EQ(input_.touchCount(), 2);
  EXPECT_NEAR(input_.GetTouch(1).position.x, 450.0f, 0.5f);
  EXPECT_NEAR(input_.GetTouch(1).position.y, 1200.0f, 0.5f);
}

}  // namespace
}  // namespace platform::desktop

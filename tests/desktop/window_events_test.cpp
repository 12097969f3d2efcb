/*
 * Pushes SDL events into the queue, drains them through WindowEvents and checks what reached the
 * world, the input driver and the overlay. Each test has a preference folder of its own, so a save
 * can be confirmed by reading the file back. SDL must be started before anything is pushed, and a
 * test must call Drain before it checks, because a pushed event has no effect until then.
 */
#include "platform/desktop/window_events.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/desktop/developer_overlay.h"
#include "platform/desktop/sdl_input_driver.h"
#include "platform/scene/world.h"

namespace platform::desktop {
namespace {

namespace fs = std::filesystem;

// SDL events pushed into the queue of SDL's dummy video driver reach a world whose
// preference store lives in a temporary folder.
class WindowEventsTest : public ::testing::Test {
 protected:
  WindowEventsTest() : dir_(MakeDir()), world_(Options(dir_)), events_(world_, input_, overlay_) {}
  ~WindowEventsTest() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Static because it runs in the initializer list, before any member exists. The folder carries
  // the test's name, so tests running side by side do not share one, and leftovers of an earlier
  // run are removed first.
  static fs::path MakeDir() {
    const fs::path dir =
        fs::temp_directory_path() /
        ("archery-window-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }
  static WorldOptions Options(const fs::path& dir) {
    WorldOptions o;
    o.dataDir = dir;
    return o;
  }
  void SetUp() override {
    // Must come before SDL_Init, which picks the video driver from this variable.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Starting the video system may queue events of its own; dropping them leaves only what the
    // test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    input_.SetWindowSize(540, 960, 540, 960);
  }
  void TearDown() override {
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  void PushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  std::string SavedFile() const {
    std::ifstream in(dir_ / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Members are built in this order: the folder before the world that stores into it, and the
  // world, input and overlay before the events object that is given all three.
  fs::path dir_;
  World world_;
  SdlInputDriver input_;
  DeveloperOverlay overlay_;
  WindowEvents events_;
};

TEST_F(WindowEventsTest, GoingToTheBackgroundSavesThePreferencesAndCancelsTouches) {
  struct Case {
    const char* what;
    bool minimise;
  };
  const Case cases[] = {{"minimised window", true}, {"phone background", false}};
  int value = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new value each round (1, then 2) makes the store dirty again and keeps the second round
    // from passing on the first round's file.
    world_.prefs().SetInt("best", ++value);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 10;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    if (c.minimise) {
      PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    } else {
      Push(SDL_APP_WILLENTERBACKGROUND);
    }
    events_.Drain();
    EXPECT_FALSE(world_.prefs().dirty());
    EXPECT_NE(SavedFile().find("\"best\": " + std::to_string(value)), std::string::npos)
        << SavedFile();
    // The press was never released, so a count of zero can only come from the cancelling.
    EXPECT_EQ(input_.heldFingers(), 0);
    EXPECT_FALSE(events_.quit());
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    events_.Drain();
    EXPECT_FALSE(events_.minimized());
  }
  // One save for each of the two rounds; coming back to the foreground adds none.
  EXPECT_EQ(events_.backgroundSaves(), 2);
}

TEST_F(WindowEventsTest, ClosingTheWindowOrQuittingEndsTheRun) {
  const Uint32 quits[] = {SDL_QUIT, SDL_APP_TERMINATING};
  for (Uint32 type : quits) {
    // A fresh object for each event, since a quit flag left set by the previous one would hide a
    // failure.
    WindowEvents events(world_, input_, overlay_);
    Push(type);
    events.Drain();
    EXPECT_TRUE(events.quit());
  }
  WindowEvents events(world_, input_, overlay_);
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  events.Drain();
  EXPECT_TRUE(events.quit());
}

TEST_F(WindowEventsTest, F1TogglesTheOverlayAndKeysStillReachTheGame) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F1;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  key.key.repeat = 1;  // held down: no second toggle
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  events_.Drain();
  EXPECT_TRUE(overlay_.visible());
  Input state;
  input_.Poll(state, 0);
  EXPECT_TRUE(state.GetKeyDown("f1"));
  // A new press rather than a repeat, so the overlay toggles back to hidden.
  key.key.repeat = 0;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  events_.Drain();
  EXPECT_FALSE(overlay_.visible());
}

}  // namespace
}  // namespace platform::desktop

// Input state across frames, fed by the scripted driver through the world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/scripted_input_driver.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {
// Exercises the input state by two routes. A watcher component copies the touch count and the
// first touch's phase and position into a list on each Update, so a drag scripted in the driver
// can be checked frame by frame once the world has run. The other tests feed an Input by hand and
// call BeginFrame as the frame boundary, which ages touches and clears button and key edges while
// held state stays.
struct Seen {
  int count;
  TouchPhase phase;
  Vector2 position;
};

class TouchWatcher : public Component {
 public:
  std::vector<Seen> seen;

 protected:
  void Update() override {
    const Input& in = world().input();
    // GetTouch(0) is read only when there is a touch; an idle frame stores a filler phase and
    // position, so the list keeps one entry per Update.
    if (in.touchCount() == 0) {
      seen.push_back({0, TouchPhase::Canceled, Vector2(0)});
    } else {
      seen.push_back({in.touchCount(), in.GetTouch(0).phase, in.GetTouch(0).position});
    }
  }
};
}  // namespace

TEST(InputTest, AScriptedDragArrivesAsOneTouchWithItsPhases) {
  World world;
  ScriptedInputDriver driver;
  driver.Drag(2, {100, 200}, {400, 200}, 3);
  world.SetInputDriver(&driver);
  auto* w = world.CreateGameObject("w")->AddComponent<TouchWatcher>();
  world.RunFrames(7);
  ASSERT_EQ(w->seen.size(), 7u);
  const TouchPhase want[] = {TouchPhase::Canceled, TouchPhase::Began, TouchPhase::Moved,
                             TouchPhase::Moved,    TouchPhase::Ended, TouchPhase::Canceled,
                             TouchPhase::Canceled};
  const int wantCount[] = {0, 1, 1, 1, 1, 0, 0};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w->seen[i].count, wantCount[i]);
    if (wantCount[i]) {
      EXPECT_EQ(w->seen[i].phase, want[i]);
    }
  }
  // The 300 units are covered in 3 steps of 100: index 2, one step after Began, is at 200 and
  // index 4 at 400.
  EXPECT_FLOAT_EQ(w->seen[2].position.x, 200.0f);
  EXPECT_FLOAT_EQ(w->seen[4].position.x, 400.0f);
}

TEST(InputTest, AnUnmovedTouchBecomesStationary) {
  Input in;
  in.SetTouch({7, {5, 5}, {0, 0}, TouchPhase::Began});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.SetTouch({7, {9, 5}, {0, 0}, TouchPhase::Moved});
  // The delta passed in is zero; the expected 4 is 9 - 5, taken from the touch's previous
  // position.
  EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 4.0f);
  in.SetTouch({7, {9, 5}, {0, 0}, TouchPhase::Canceled});
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, MouseAndKeyEdgesLastOneFrame) {
  Input in;
  in.SetMouseButton(0, true);
  in.SetKey("space", true);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_TRUE(in.GetKeyDown("space"));
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetKeyDown("space"));
  EXPECT_TRUE(in.GetKey("space"));
  in.SetMouseButton(0, false);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButton(5));  // out of range reads as up
  EXPECT_EQ(in.screenWidth(), 1080);
  EXPECT_EQ(in.screenHeight(), 1920);
}

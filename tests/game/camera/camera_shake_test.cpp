// The static shaker: its axes, the decay to the resting point, a stop that puts the object
// back, and the resting point a shake stopped early keeps for the next one.

#include <gtest/gtest.h>

#include "game/camera/camera_shake.h"
#include "platform/scene/world.h"

namespace {

using Mode = CameraShake::ShakeMode;
using platform::Vector3;

// Each test gets its own world with one shaker away from the origin, so putting the object back at
// zero instead of its own place would show. Time moves only in fixed steps of 1/60 s, which makes
// frame counts stand for exact durations.
struct ShakeFixture : testing::Test {
  platform::World world;
  platform::GameObject* shaken = nullptr;
  const Vector3 rest{1.0f, 2.0f, 3.0f};

  void SetUp() override {
    shaken = world.CreateGameObject("Shaken");
    shaken->transform().SetLocalPosition(rest);
    shaken->AddComponent<CameraShake>();
    world.Frame(1.0f / 60.0f);
  }
  void Run(int frames) { world.RunFrames(frames, 1.0f / 60.0f); }
  Vector3 Offset() const { return shaken->transform().localPosition() - rest; }
};

}  // namespace

TEST_F(ShakeFixture, EachModeMovesOnlyItsAxesAndEndsAtTheRestingPoint) {
  struct Case {
    Mode mode;
    bool x, y, z;
  };
  const Case cases[] = {{Mode::OnlyX, true, false, false}, {Mode::OnlyY, false, true, false},
                        {Mode::OnlyZ, false, false, true}, {Mode::XY, true, true, false},
                        {Mode::XZ, true, false, true},     {Mode::XYZ, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Holds before the first shake as well as after each finished one, so the loop also checks
    // that no case leaves progress behind for the next.
    EXPECT_FLOAT_EQ(CameraShake::PercentComplete(), 1.0f);
    CameraShake::Shake(0.5f, 0.2f, c.mode);
    bool moved[3] = {false, false, false};
    float largest = 0.0f;
    // A 0.5 s shake lasts 30 frames: 29 stop just short of its end, and the two run after the
    // checks carry it past.
    for (int i = 0; i < 29; ++i) {
      Run(1);
      const Vector3 o = Offset();
      // Movement is gathered over all frames, because a used axis may be at zero in one of them,
      // while an unused axis must be exactly zero in every one.
      for (int a = 0; a < 3; ++a)
        moved[a] = moved[a] || o[a] != 0.0f;
      largest = std::max(largest, glm::length(o));
    }
    EXPECT_EQ(moved[0], c.x);
    EXPECT_EQ(moved[1], c.y);
    EXPECT_EQ(moved[2], c.z);
    // The strength bounds the length of the whole offset, not each axis, so XYZ gets no more reach
    // than OnlyX.
    EXPECT_LE(largest, 0.2f);
    EXPECT_TRUE(CameraShake::IsShaking());
    Run(2);
    EXPECT_FALSE(CameraShake::IsShaking());
    EXPECT_FLOAT_EQ(CameraShake::PercentComplete(), 1.0f);
    EXPECT_EQ(shaken->transform().localPosition(), rest) << "the last frame has no offset";
  }
}

TEST_F(ShakeFixture, TheOffsetDecaysOverTheShake) {
  CameraShake::Shake(1.0f, 1.0f);
  float early = 0.0f, late = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Run(1);
    (i < 10 ? early : late) = std::max(i < 10 ? early : late, glm::length(Offset()));
    // With strength 1 the bound is the share of the shake still left: a quarter of the way
    // through, at most 0.75. The small addition absorbs float rounding.
    EXPECT_LE(glm::length(Offset()), 1.0f - CameraShake::PercentComplete() + 1e-5f);
  }
  // Without this, a shaker that never moved would satisfy the bound above.
  EXPECT_GT(early, 0.3f);
}

TEST_F(ShakeFixture, AStopPutsTheObjectBackAndTheNextShakeKeepsTheOldRestingPoint) {
  CameraShake::Shake(0.5f, 0.3f);
  Run(5);
  CameraShake::StopShake();
  EXPECT_EQ(shaken->transform().localPosition(), rest);
  EXPECT_FALSE(CameraShake::IsShaking());
  // A stopped shake keeps its unfinished progress, about 5 of 30 frames here, which tells it from
  // one that ran out.
  EXPECT_LT(CameraShake::PercentComplete(), 1.0f);
  Run(5);
  EXPECT_EQ(shaken->transform().localPosition(), rest) << "a stopped shake stays stopped";

  // Moved since: the shake stopped early left its resting point in place.
  const Vector3 moved(5.0f, 5.0f, 5.0f);
  shaken->transform().SetLocalPosition(moved);
  CameraShake::Shake(0.2f, 0.1f);
  Run(20);
  EXPECT_EQ(shaken->transform().localPosition(), rest);
  // Ran to its end: the next shake takes the current place again.
  shaken->transform().SetLocalPosition(moved);
  CameraShake::Shake(0.2f, 0.1f);
  Run(20);
  EXPECT_EQ(shaken->transform().localPosition(), moved);
}

TEST_F(ShakeFixture, ANewShakerTakesOverAndNoShakeCarriesOverToIt) {
  // Five seconds is far longer than the test runs, so the shake can only end through the takeover.
  CameraShake::Shake(5.0f, 0.3f);
  Run(3);
  platform::GameObject* next = world.CreateGameObject("Next");
  next->transform().SetLocalPosition(Vector3(-4.0f, 0.0f, 0.0f));
  next->AddComponent<CameraShake>();
  Run(1);
  EXPECT_EQ(CameraShake::Shaken(), next);
  EXPECT_FALSE(CameraShake::IsShaking());
  Run(5);
  EXPECT_EQ(next->transform().localPosition(), Vector3(-4.0f, 0.0f, 0.0f));
  CameraShake::Shake(0.1f, 0.2f);
  Run(1);
  EXPECT_NE(next->transform().localPosition(), Vector3(-4.0f, 0.0f, 0.0f));
  // Taken as found rather than compared with rest, since the interrupted shake may have left an
  // offset; what counts is that it no longer changes.
  const Vector3 old = shaken->transform().localPosition();
  Run(10);
  EXPECT_EQ(shaken->transform().localPosition(), old) << "only the current object shakes";
  EXPECT_EQ(next->transform().localPosition(), Vector3(-4.0f, 0.0f, 0.0f));
}

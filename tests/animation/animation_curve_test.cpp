/*
 * Checks AnimationCurve against values worked out by hand: Hermite pieces between keys, end values
 * held outside them, empty and NaN input, and the indices of keys added and removed.
 */
#include "platform/animation/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

TEST(AnimationCurve, EvaluatesHermiteBetweenKeysAndHoldsOutside) {
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  struct Case {
    const AnimationCurve* curve;
    float t;
    float expected;
  };
  // The ease has flat ends and so follows 3t^2 - 2t^3: at 0.1 that is 0.03 - 0.002 = 0.028, and
  // 0.9 mirrors it with 0.972.
  const Case cases[] = {
      {&line, 0.25f, 0.5f}, {&line, 0.5f, 1.0f},   {&line, -1.0f, 0.0f},  {&line, 3.0f, 2.0f},
      {&ease, 0.5f, 0.5f},  {&ease, 0.1f, 0.028f}, {&ease, 0.9f, 0.972f}, {&ease, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-4f) << "t=" << c.t;
  }
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AnimationCurve, JumpArcKeysAndSteps) {
  // A jump height profile: up to 1 in the middle, back down.
  AnimationCurve arc;
  EXPECT_EQ(arc.AddKey(1.0f, 0.0f), 0);
  // The earlier time sorts in front, so this key takes index 0 and the first one moves to 1.
  EXPECT_EQ(arc.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(arc.AddKey(0.5f, 1.0f), 1);
  EXPECT_EQ(arc.AddKey(0.5f, 3.0f), -1) << "duplicate time refused";
  EXPECT_EQ(arc.length(), 3);
  EXPECT_NEAR(arc.Evaluate(0.5f), 1.0f, 1e-5f);
  EXPECT_GT(arc.Evaluate(0.25f), 0.5f);
  EXPECT_NEAR(arc.Evaluate(0.25f), arc.Evaluate(0.75f), 1e-5f);

  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent makes the piece a step: the left value holds right up to the next key's
  // time.
  AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
  arc.RemoveKey(7);  // ignored
  arc.RemoveKey(1);
  EXPECT_EQ(arc.length(), 2);
  EXPECT_FLOAT_EQ(arc.Evaluate(1.0f), 0.0f);
}

}  // namespace
}  // namespace platform

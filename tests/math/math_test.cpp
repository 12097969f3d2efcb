// Math conventions: left-handed, Y up, Z forward; Euler order; rotation helpers.

#include <gtest/gtest.h>

#include "platform/math/math.h"

using namespace platform;

namespace {
// Pins down the math conventions by their effect: rotations are applied to axis vectors and
// compared component by component within eps, or measured against another rotation as an angle in
// degrees. The later tests cover reading Euler angles back, stepping toward a target without
// passing it, and scalar wrapping and clamping.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}
}  // namespace

TEST(MathTest, EulerAnglesFollowTheEngineConventions) {
  ExpectNear(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});   // yaw turns right
  ExpectNear(math::Euler(90, 0, 0) * math::kForward, {0, -1, 0});  // pitch looks down
  ExpectNear(math::Euler(0, 0, 90) * math::kRight, {0, 1, 0});     // roll
  // Roll first, then pitch, then yaw.
  const Quaternion q = math::Euler(30, 60, 45);
  // The rightmost factor acts on a vector first, so the product is written in the reverse of the
  // order of rotation.
  const Quaternion composed = math::AngleAxis(60, math::kUp) * math::AngleAxis(30, math::kRight) *
                              math::AngleAxis(45, math::kForward);
  EXPECT_NEAR(math::Angle(q, composed), 0.0f, 1e-2f);
}

TEST(MathTest, EulerReadBackLiesInZeroTo360AndRoundTrips) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {80, 300, 5}, {0, 359, 0}};
  for (const Vector3& e : cases) {
    const Vector3 back = math::ToEuler(math::Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Compared as rotations, since different angle triples can describe the same one: an input of
    // -10 may come back as 350.
    EXPECT_NEAR(math::Angle(math::Euler(back), math::Euler(e)), 0.0f, 1e-2f);
  }
}

TEST(MathTest, LookRotationAndDirectionHelpers) {
  ExpectNear(math::LookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
  ExpectNear(math::LookRotation({0, 0, -1}) * math::kUp, {0, 1, 0});
  // A zero direction gives no heading; the expected result leaves forward unchanged.
  ExpectNear(math::LookRotation({0, 0, 0}) * math::kForward, math::kForward);
  EXPECT_NEAR(math::Angle(Vector3(1, 0, 0), Vector3(0, 0, 1)), 90.0f, 1e-3f);
  EXPECT_NEAR(math::SignedAngle(math::kForward, math::kRight, math::kUp), 90.0f, 1e-3f);
  EXPECT_NEAR(math::SignedAngle(math::kForward, -math::kRight, math::kUp), -90.0f, 1e-3f);
  ExpectNear(math::FromToRotation(math::kForward, math::kUp) * math::kForward, math::kUp);
}

TEST(MathTest, RotateAndMoveTowardsStopAtTheTarget) {
  const Quaternion from = math::Identity();
  const Quaternion to = math::Euler(0, 90, 0);
  EXPECT_NEAR(math::Angle(math::RotateTowards(from, to, 30), from), 30.0f, 1e-2f);
  EXPECT_NEAR(math::Angle(math::RotateTowards(from, to, 500), to), 0.0f, 1e-2f);
  // This overload takes its step in radians, kPi / 4 for 45 degrees, while the quaternion one
  // above takes degrees.
  const Vector3 dir = math::RotateTowards(math::kForward, math::kRight, math::kPi / 4, 0.0f);
  EXPECT_NEAR(math::Angle(dir, math::kForward), 45.0f, 1e-2f);
  ExpectNear(math::MoveTowards(Vector3(0), Vector3(10, 0, 0), 3), {3, 0, 0});
  ExpectNear(math::MoveTowards(Vector3(0), Vector3(1, 0, 0), 3), {1, 0, 0});
  // Half of a 90 degree yaw is 45 degrees, which puts forward midway between +z and +x.
  ExpectNear(math::Slerp(from, to, 0.5f) * math::kForward, glm::normalize(Vector3(1, 0, 1)));
  ExpectNear(math::Nlerp(from, to, 0.5f) * math::kForward, glm::normalize(Vector3(1, 0, 1)));
}

TEST(MathTest, ScalarHelpers) {
  // Repeat(-1, 5) wraps to -1 + 5 = 4, PingPong(7, 5) turns back 2 past the end to 3, and
  // DeltaAngle takes the short way across 360. LerpAngle adds half of 20 to 350 and yields 360,
  // not 0.
  struct Case {
    float got, want;
  } cases[] = {
      {math::Repeat(7.5f, 5.0f), 2.5f},         {math::Repeat(-1.0f, 5.0f), 4.0f},
      {math::PingPong(7.0f, 5.0f), 3.0f},       {math::PingPong(2.0f, 5.0f), 2.0f},
      {math::DeltaAngle(350, 10), 20.0f},       {math::DeltaAngle(10, 350), -20.0f},
      {math::Clamp(5.0f, 0.0f, 1.0f), 1.0f},    {math::Clamp01(-2.0f), 0.0f},
      {math::InverseLerp(2, 4, 3), 0.5f},       {math::MoveTowards(0.0f, -5.0f, 2.0f), -2.0f},
      {math::LerpAngle(350, 10, 0.5f), 360.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.got, c.want, 1e-4f);
  EXPECT_EQ(math::Clamp(9, 0, 3), 3);
}

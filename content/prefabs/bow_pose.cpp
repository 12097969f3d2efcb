/*
 * Reads from the animator how far the bow is drawn and, when that has changed, places the limbs
 * and strings again. Each piece is a box stretched between two points computed from the draw, and
 * the lower half mirrors the upper.
 */
#include "content/prefabs/bow_pose.h"

#include "platform/math/math.h"

namespace content {
namespace {

namespace math = platform::math;
using platform::Vector3;

// The animator's states that draw and loose the string.
constexpr int kPull = platform::Animator::StringToHash("Pull");
constexpr int kRelease = platform::Animator::StringToHash("Release");

// Stretches a unit box (its long axis Y) from `a` to `b` in its parent's frame.
void Span(platform::Transform* t, const Vector3& a, const Vector3& b, float thickness) {
  // A missing part is skipped, so a bow may be assembled without some pieces.
  if (!t) return;
  const Vector3 d = b - a;
  const float length = math::Magnitude(d);
  t->SetLocalPosition((a + b) * 0.5f);
  // Two coinciding points have no direction, and dividing by their length would spoil the
  // rotation, so identity is used.
  t->SetLocalRotation(length > 1e-6f ? math::FromToRotation(math::kUp, d / length)
                                     : math::Identity());
  t->SetLocalScale(Vector3(thickness, length, thickness));
}

}  // namespace

// Without an animator or controller, and in any state but the two named ones, the bow is at rest.
float BowPose::DrawFromAnimator() const {
  const platform::Animator* a = parts_.animator;
  if (!a || !a->controller()) return 0.0f;
  const platform::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  const float t = math::Clamp01(info.normalizedTime);
  if (info.nameHash == kPull) {
    // Full draw is reached where the clip reports its full tension.
    const float k = math::Clamp01(t / 0.97f);
    // Eases in and out: k 0.25 gives about 0.16 and k 0.5 gives 0.5.
    return k * k * (3.0f - 2.0f * k);
  }
  // Falls off fast, as a loosed string does: halfway through the clip only 0.125 is left.
  if (info.nameHash == kRelease) return (1.0f - t) * (1.0f - t) * (1.0f - t);
  return 0.0f;
}

void BowPose::LateUpdate() {
  const float draw = DrawFromAnimator();
  // `draw_` starts at -1, which DrawFromAnimator never returns, so the first pass poses the bow
  // unless Apply has already run.
  if (draw != draw_) Apply(draw);
}

void BowPose::Apply(float draw) {
  draw_ = draw;
  const float tipY = kHalfLength - 0.03f * draw;
  const float tipZ = -kBraceDepth - 0.07f * draw;
  const Vector3 gripTop(0.0f, 0.11f, 0.0f);
  const Vector3 bend(0.0f, 0.36f - 0.01f * draw, -0.05f - 0.025f * draw);
  const Vector3 tip(0.0f, tipY, tipZ);
  // Multiplying by this negates Y alone, turning each upper point into its lower twin.
  const Vector3 flip(1.0f, -1.0f, 1.0f);
  Span(parts_.upperLimbInner, gripTop, bend, 0.03f);
  Span(parts_.upperLimbOuter, bend, tip, 0.022f);
  Span(parts_.lowerLimbInner, gripTop * flip, bend * flip, 0.03f);
  Span(parts_.lowerLimbOuter, bend * flip, tip * flip, 0.022f);
  // Runs from z -0.15 at rest, level with the tips, so the string is straight, to -0.57 at full
  // draw.
  const Vector3 nock(0.0f, 0.0f, -kBraceDepth - kDrawLength * draw);
  if (parts_.nock) parts_.nock->SetLocalPosition(nock);
  Span(parts_.upperString, tip, nock, 0.008f);
  Span(parts_.lowerString, nock, tip * flip, 0.008f);
}

}  // namespace content

#include "content/prefabs/archer_pose.h"

#include <cmath>
#include <cstring>

#include "platform/math/math.h"
#include "platform/scene/world.h"

namespace content {
namespace {

namespace math = platform::math;
using platform::Quaternion;
using platform::Vector3;

constexpr float kTwoPi = 6.28318530718f;
const Vector3 kDown(0.0f, -1.0f, 0.0f);

// Where the bow hand holds the bow while aiming, in the model's frame.
const Vector3 kAimGrip(-0.12f, 1.40f, 0.6f);

// Drawn, the bow leans its top toward the bow arm, out of the middle of the view; hanging,
// it tips forward a little.
const Quaternion kAimCant = math::Euler(0.0f, 0.0f, 16.0f);
const Quaternion kBowHanging = math::Euler(-12.0f, 0.0f, 0.0f);

// The animator's states the pose follows.
constexpr int kPull = platform::Animator::StringToHash("Pull");
constexpr int kHold = platform::Animator::StringToHash("Hold");
constexpr int kShot = platform::Animator::StringToHash("Shot");
constexpr int kWallRunLeft = platform::Animator::StringToHash("WallRunLeft");
constexpr int kWallRunRight = platform::Animator::StringToHash("WallRunRight");
constexpr int kWalk = platform::Animator::StringToHash("Walk");
constexpr int kLand = platform::Animator::StringToHash("Land");
constexpr int kWin = platform::Animator::StringToHash("Win");
constexpr int kLose = platform::Animator::StringToHash("Lose");
constexpr int kJump = platform::Animator::StringToHash("Jump");

float Approach(float value, float target, float dt, float seconds) {
  return math::MoveTowards(value, target, dt / seconds);
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// math::FromToRotation(kDown, to) without normalising kDown again (which gives kDown).
// SafeNormalize gives either the zero vector or one of length about 1 (or with a NaN, for
// an infinite part), so its length is below kEpsilon exactly when all its parts are zero.
Quaternion ArcherPose::FromDown(const Vector3& to) {
  const Vector3 b = math::SafeNormalize(to);
  if (b.x == 0.0f && b.y == 0.0f && b.z == 0.0f) return math::Identity();
  return glm::rotation(kDown, b);
}

void ArcherPose::Reach(platform::Transform* shoulder, platform::Transform* elbow,
                       const Vector3& target, const Vector3& pole) const {
  if (!shoulder || !elbow) return;
  // The shoulder is turned below, which makes its matrix stale again at once.
  const Vector3 s = shoulder->positionUncached();
  Vector3 toTarget = target - s;
  float d = math::Magnitude(toTarget);
  const Vector3 dir = d > 1e-5f ? toTarget / d : kDown;
  d = math::Clamp(d, std::fabs(kUpperArm - kForearm) + 1e-3f, kUpperArm + kForearm - 1e-3f);
  const float along = (kUpperArm * kUpperArm - kForearm * kForearm + d * d) / (2.0f * d);
  const float out = std::sqrt(std::max(0.0f, kUpperArm * kUpperArm - along * along));
  Vector3 bend = pole - dir * glm::dot(pole, dir);
  const float bendLength = math::Magnitude(bend);
  bend = bendLength > 1e-5f ? bend / bendLength : Vector3(0.0f, 0.0f, -1.0f);
  const Vector3 e = s + dir * along + bend * out;
  shoulder->SetRotation(FromDown(math::SafeNormalize(e - s)));
  const Vector3 hand = s + dir * d;
  elbow->SetRotation(FromDown(math::SafeNormalize(hand - e)));
}

void ArcherPose::Turn(platform::Transform* bone, Turned& last, const Vector3& degrees) {
  if (!bone) return;
  // The same angles as last time, and nothing else turned the bone since: it already
  // holds that rotation, and so does everything under it.
  if (last.set && SameBits(last.degrees, degrees) && SameBits(last.local, bone->localRotation()))
    return;
  bone->SetLocalRotation(math::Euler(degrees));
  last.degrees = degrees;
  last.local = bone->localRotation();
  last.set = true;
}

void ArcherPose::LateUpdate() {
  const platform::Animator* a = parts_.animator;
  if (!a || !a->controller()) return;
  const float dt = world().clock().deltaTime;
  time_ += dt;
  const platform::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  const int state = info.nameHash;
  const bool pulling = state == kPull;
  const bool aiming = pulling || state == kHold || state == kShot;
  const bool wallLeft = state == kWallRunLeft;
  const bool wallRight = state == kWallRunRight;
  const bool walking = state == kWalk || state == kLand || wallLeft || wallRight;
  // The raise follows the draw clip: the bow comes up over its first half.
  const float aimTarget = aiming ? 1.0f : 0.0f;
  aim_ = Approach(aim_, aimTarget, dt, pulling ? 0.2f : 0.25f);
  walk_ = Approach(walk_, walking ? 1.0f : 0.0f, dt, 0.2f);
  win_ = Approach(win_, state == kWin ? 1.0f : 0.0f, dt, 0.3f);
  lose_ = Approach(lose_, state == kLose ? 1.0f : 0.0f, dt, 0.6f);
  jump_ = Approach(jump_, state == kJump ? 1.0f : 0.0f, dt, 0.12f);
  wall_ = Approach(wall_, wallLeft ? -1.0f : wallRight ? 1.0f : 0.0f, dt, 0.15f);
  if (state == kWalk || wallLeft || wallRight) phase_ = info.normalizedTime * kTwoPi;

  const platform::Transform& model = transform();
  const float swing = std::sin(phase_) * walk_;
  const float breath = std::sin(time_ * 2.2f) * 0.012f * (1.0f - walk_);

  // Torso and head: a slight lean into the walk, a slump on losing, a lift on winning.
  const float torsoPitch = 6.0f * walk_ + 38.0f * lose_ - 6.0f * win_ + 10.0f * jump_;
  // Along a wall the whole body leans toward it (a wall on the left rolls it left).
  Turn(parts_.torso, torsoTurned_,
       Vector3(torsoPitch + 8.0f * std::abs(wall_), 0.0f, 24.0f * -wall_));
  Turn(parts_.head, headTurned_, Vector3(22.0f * lose_ - 10.0f * win_, 0.0f, 0.0f));

  // Legs swing in turn while walking, tuck while jumping.
  const float legSwing = 28.0f * swing;
  Turn(parts_.legL, legLTurned_, Vector3(-legSwing - 35.0f * jump_, 0.0f, -3.0f));
  Turn(parts_.legR, legRTurned_, Vector3(legSwing + 20.0f * jump_, 0.0f, 3.0f));

  // Hand targets in the model's frame: hanging, swinging with the walk, raised in victory.
  Vector3 restL(-0.36f, 0.8f + breath, 0.06f - 0.16f * swing);
  Vector3 restR(0.36f, 0.8f + breath, 0.02f + 0.16f * swing);
  const Vector3 winL(-0.42f, 2.02f, 0.12f);
  const Vector3 winR(0.42f, 2.02f, 0.12f);
  restL = math::Lerp(restL, winL, win_);
  restR = math::Lerp(restR, winR, win_);
  // Hands hang in the torso's frame while it slumps.
  if (parts_.torso && lose_ > 0.0f) {
    const Vector3 pivot = parts_.torso->localPosition();
    const Quaternion lean = parts_.torso->localRotation();
    restL = pivot + lean * (restL - pivot);
    restR = pivot + lean * (restR - pivot);
  }

  const Vector3 leftTarget = model.TransformPoint(math::Lerp(restL, kAimGrip, aim_));
  const Vector3 outward = model.TransformDirection(Vector3(-0.3f, -0.2f, -1.0f));
  Reach(parts_.shoulderL, parts_.elbowL, leftTarget, outward);

  // The bow stands upright toward the aim once raised; hanging, it tips forward a little.
  if (parts_.grip) {
    if (!bowTiltSet_ || !SameBits(bowTiltAim_, aim_)) {
      bowTilt_ = math::Slerp(kBowHanging, kAimCant, aim_);
      bowTiltAim_ = aim_;
      bowTiltSet_ = true;
    }
    parts_.grip->SetRotation(model.rotation() * bowTilt_);
  }

  Vector3 rightTarget = model.TransformPoint(restR);
  if (parts_.nock && aim_ > 0.0f)
    rightTarget = math::Lerp(rightTarget, parts_.nock->position(), aim_);
  // The drawing elbow rides out to the side and back, as an archer's does.
  const Vector3 elbowOut = model.TransformDirection(
      math::Lerp(Vector3(0.3f, -0.2f, -1.0f), Vector3(1.0f, 0.15f, -0.6f), aim_));
  Reach(parts_.shoulderR, parts_.elbowR, rightTarget, elbowOut);
}

}  // namespace content

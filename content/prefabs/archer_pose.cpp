#include "content/prefabs/archer_pose.h"

#include <cmath>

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

// Drawn, the bow leans its top toward the bow arm, out of the middle of the view.
const Quaternion kAimCant = math::Euler(0.0f, 0.0f, 16.0f);

float Approach(float value, float target, float dt, float seconds) {
  return math::MoveTowards(value, target, dt / seconds);
}

}  // namespace

void ArcherPose::Reach(platform::Transform* shoulder, platform::Transform* elbow,
                       const Vector3& target, const Vector3& pole) const {
  if (!shoulder || !elbow) return;
  const Vector3 s = shoulder->position();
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
  shoulder->SetRotation(math::FromToRotation(kDown, math::SafeNormalize(e - s)));
  const Vector3 hand = s + dir * d;
  elbow->SetRotation(math::FromToRotation(kDown, math::SafeNormalize(hand - e)));
}

void ArcherPose::LateUpdate() {
  const platform::Animator* a = parts_.animator;
  if (!a || !a->controller()) return;
  const float dt = world().clock().deltaTime;
  time_ += dt;
  const platform::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  const bool pulling = info.IsName("Pull");
  const bool aiming = pulling || info.IsName("Hold") || info.IsName("Shot");
  const bool wallLeft = info.IsName("WallRunLeft");
  const bool wallRight = info.IsName("WallRunRight");
  const bool walking = info.IsName("Walk") || info.IsName("Land") || wallLeft || wallRight;
  // The raise follows the draw clip: the bow comes up over its first half.
  const float aimTarget = aiming ? 1.0f : 0.0f;
  aim_ = Approach(aim_, aimTarget, dt, pulling ? 0.2f : 0.25f);
  walk_ = Approach(walk_, walking ? 1.0f : 0.0f, dt, 0.2f);
  win_ = Approach(win_, info.IsName("Win") ? 1.0f : 0.0f, dt, 0.3f);
  lose_ = Approach(lose_, info.IsName("Lose") ? 1.0f : 0.0f, dt, 0.6f);
  jump_ = Approach(jump_, info.IsName("Jump") ? 1.0f : 0.0f, dt, 0.12f);
  wall_ = Approach(wall_, wallLeft ? -1.0f : wallRight ? 1.0f : 0.0f, dt, 0.15f);
  if (info.IsName("Walk") || wallLeft || wallRight) phase_ = info.normalizedTime * kTwoPi;

  const platform::Transform& model = transform();
  const float swing = std::sin(phase_) * walk_;
  const float breath = std::sin(time_ * 2.2f) * 0.012f * (1.0f - walk_);

  // Torso and head: a slight lean into the walk, a slump on losing, a lift on winning.
  const float torsoPitch = 6.0f * walk_ + 38.0f * lose_ - 6.0f * win_ + 10.0f * jump_;
  // Along a wall the whole body leans toward it (a wall on the left rolls it left).
  if (parts_.torso)
    parts_.torso->SetLocalRotation(
        math::Euler(torsoPitch + 8.0f * std::abs(wall_), 0.0f, 24.0f * -wall_));
  if (parts_.head)
    parts_.head->SetLocalRotation(math::Euler(22.0f * lose_ - 10.0f * win_, 0.0f, 0.0f));

  // Legs swing in turn while walking, tuck while jumping.
  const float legSwing = 28.0f * swing;
  if (parts_.legL)
    parts_.legL->SetLocalRotation(math::Euler(-legSwing - 35.0f * jump_, 0.0f, -3.0f));
  if (parts_.legR) parts_.legR->SetLocalRotation(math::Euler(legSwing + 20.0f * jump_, 0.0f, 3.0f));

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
    const Quaternion hanging = math::Euler(-12.0f, 0.0f, 0.0f);
    parts_.grip->SetRotation(model.rotation() * math::Slerp(hanging, kAimCant, aim_));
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

#pragma once
// Poses the archer's figure from its animator each frame: arms, legs, torso and head for
// the idle, walk, draw, hold, shot, jump, win and lose clips, blended so that a change of
// clip never snaps. The arms reach for their hand targets (two-bone reach): at rest they
// hang, while aiming the bow hand holds the bow out toward the aim and the string hand
// follows the bow's string as it is drawn.

#include "platform/animation/animator.h"
#include "platform/scene/component.h"

namespace content {

class ArcherPose : public platform::Component {
 public:
  struct Parts {
    platform::Animator* animator = nullptr;
    platform::Transform* torso = nullptr;
    platform::Transform* head = nullptr;
    platform::Transform* shoulderL = nullptr;
    platform::Transform* elbowL = nullptr;
    platform::Transform* shoulderR = nullptr;
    platform::Transform* elbowR = nullptr;
    platform::Transform* legL = nullptr;
    platform::Transform* legR = nullptr;
    // Holds the bow; turned so that the bow stands upright, facing the way the body faces.
    platform::Transform* grip = nullptr;
    // The string's nocking point, which the drawing hand follows.
    platform::Transform* nock = nullptr;
  };
  void SetParts(const Parts& parts) { parts_ = parts; }

  static constexpr float kUpperArm = 0.33f;
  static constexpr float kForearm = 0.34f;

  // How far the pose has gone into aiming (0 at rest, 1 holding the bow up).
  float AimWeight() const { return aim_; }

  // The turn of an arm bone from hanging straight down to pointing along `to`: the same as
  // math::FromToRotation(down, to), bit for bit.
  static platform::Quaternion FromDown(const platform::Vector3& to);

 protected:
  void LateUpdate() override;

 private:
  // A bone's last local turn, from Euler angles in degrees.
  struct Turned {
    platform::Vector3 degrees{0.0f};
    platform::Quaternion local{1.0f, 0.0f, 0.0f, 0.0f};
    bool set = false;
  };
  void Reach(platform::Transform* shoulder, platform::Transform* elbow,
             const platform::Vector3& target, const platform::Vector3& pole) const;
  // Gives `bone` the local rotation of `degrees`, unless it holds it from last time.
  static void Turn(platform::Transform* bone, Turned& last, const platform::Vector3& degrees);

  Parts parts_;
  float aim_ = 0.0f;
  float walk_ = 0.0f;
  float win_ = 0.0f;
  float lose_ = 0.0f;
  float jump_ = 0.0f;
  // -1 running along a wall on the left, 1 on the right.
  float wall_ = 0.0f;
  float phase_ = 0.0f;
  float time_ = 0.0f;
  Turned torsoTurned_;
  Turned headTurned_;
  Turned legLTurned_;
  Turned legRTurned_;
  // The bow's tilt in the model's frame, for `bowTiltAim_`.
  platform::Quaternion bowTilt_{1.0f, 0.0f, 0.0f, 0.0f};
  float bowTiltAim_ = 0.0f;
  bool bowTiltSet_ = false;
};

}  // namespace content

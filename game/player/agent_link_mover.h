#pragma once
// Carries the archer across navigation-mesh links its agent stops at: a parabolic jump on
// jump links (area 2) and a curved run on the two wall-run areas (3 and 4), turned toward
// where it will face at the wave point it walks to; then hands it back to the agent.

#include "platform/animation/animation_curve.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/component.h"

class AgentLinkMover : public platform::Component {
 public:
  // How a crossing is shaped; authored per level, defaults suit the shipped archer.
  struct Curves {
    // Jump: progress along the link, and the factor on the parabola's height.
    platform::AnimationCurve animationCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::AnimationCurve yOffsetAnimationCurve = platform::AnimationCurve::Constant(0, 1, 1);
    // Jump and wall run: pitch in units of 14 degrees.
    platform::AnimationCurve rotateDownCurve = platform::AnimationCurve::Constant(0, 1, 0);
    // Wall run: progress along the link, and the height above it in scene units.
    platform::AnimationCurve animationCurveWall = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::AnimationCurve yOffsetAnimationCurveWall =
        platform::AnimationCurve::Constant(0, 1, 0);
  };
  void SetCurves(const Curves& curves);
  void SetJumpHeight(float height) { jumpHeight = height; }
  float JumpHeight() const { return jumpHeight; }

  platform::Event<> OnStartJump;
  platform::Event<> OnEndJump;
  platform::Event<> OnFullEndJump;

  bool IsJumpedOrWall() const { return isJumpedOrWall; }
  void SetTarget(platform::GameObject* target) { _target = target; }
  platform::GameObject* Target() const { return _target.get(); }

  // The crossing time of a link of `length` for an agent of `agentSpeed`, and whether the
  // area is one the archer crosses at all (the others leave it standing at the link).
  static float CrossingDuration(int area, float length, float agentSpeed);
  static bool CrossesArea(int area);

 protected:
  void Start() override;

 private:
  platform::Routine LinkLoop();
  platform::Routine ParabolaJump(platform::Ref<platform::NavMeshAgent> agent, float height,
                                 float duration);
  platform::Routine WallRunning(platform::Ref<platform::NavMeshAgent> agent, float duration,
                                float side);
  // One crossing: the jump (with its animation) or the wall run.
  platform::Routine Cross(platform::Ref<platform::NavMeshAgent> agent, float height, float duration,
                          bool jump);

  float jumpHeight = 5.6f;
  platform::AnimationCurve _animationCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  platform::AnimationCurve _rotateDownCurve = platform::AnimationCurve::Constant(0, 1, 0);
  platform::AnimationCurve _yOffsetAnimationCurve = platform::AnimationCurve::Constant(0, 1, 1);
  platform::AnimationCurve _animationCurveWall = platform::AnimationCurve::Linear(0, 0, 1, 1);
  platform::AnimationCurve _yOffsetAnimationCurveWall = platform::AnimationCurve::Constant(0, 1, 0);
  bool isJumpedOrWall = false;
  platform::Ref<platform::GameObject> _target;
  platform::Ref<platform::NavMeshAgent> _agent;
};

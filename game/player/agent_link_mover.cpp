/*
 * Runs one long routine, LinkLoop, that polls the agent each frame and, when it waits on a jump or
 * wall-run link, moves the transform by hand from one end to the other. ParabolaJump and
 * WallRunning choose the arguments and the wall-run triggers, while Cross does the motion for
 * both, sampling the curves with a progress t that runs from 0 to 1. The events and isJumpedOrWall
 * tell listeners how far a crossing has come. The link is completed only after Cross returns,
 * which gives the walk back to the agent.
 */
#include "game/player/agent_link_mover.h"

#include "game/player/player.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace math = platform::math;
using platform::Quaternion;
using platform::Vector3;

void AgentLinkMover::SetCurves(const Curves& curves) {
  _animationCurve = curves.animationCurve;
  _rotateDownCurve = curves.rotateDownCurve;
  _yOffsetAnimationCurve = curves.yOffsetAnimationCurve;
  _animationCurveWall = curves.animationCurveWall;
  _yOffsetAnimationCurveWall = curves.yOffsetAnimationCurveWall;
}

bool AgentLinkMover::CrossesArea(int area) {
  return area == platform::nav_area::kJump || area == platform::nav_area::kWallRunLeft ||
         area == platform::nav_area::kWallRunRight;
}

float AgentLinkMover::CrossingDuration(int area, float length, float agentSpeed) {
  // Every jump takes 1.4 s whatever its length; a wall run as long as walking it.
  if (area == platform::nav_area::kJump)
    return length > 0.0f ? length * 0.05f * (28.0f / length) : 1.4f;
  // A link of 6 units at speed 3 takes 2 s. A speed of zero gives 0, which Cross treats as a
  // single pass.
  return agentSpeed > 0.0f ? length / agentSpeed : 0.0f;
}

void AgentLinkMover::Start() {
  StartRoutine(LinkLoop());
}

platform::Routine AgentLinkMover::LinkLoop() {
  _agent = GetComponent<platform::NavMeshAgent>();
  if (platform::NavMeshAgent* agent = _agent.get()) {
    // Without this the agent would cross links by itself and compete with Cross for the position.
    // Rotation is likewise left to the game's own code.
    agent->SetAutoTraverseOffMeshLink(false);
    agent->SetUpdateRotation(false);
  }
  for (;;) {
    platform::NavMeshAgent* agent = _agent.get();
    if (!agent) co_return;
    if (!agent->isActiveAndEnabled() || !agent->isOnOffMeshLink()) {
      co_await platform::NextFrame();
      continue;
    }
    const platform::OffMeshLinkData& link = agent->currentOffMeshLinkData();
    const platform::NavMeshLink* owner = link.owner.get();
    // -1 stands for a link without an owner and matches no area that CrossesArea accepts.
    const int area = owner ? owner->area() : -1;
    if (!CrossesArea(area)) {
      // Not a link the archer crosses: it stands at it.
      co_await platform::NextFrame();
      continue;
    }
    const float d = math::Distance(link.startPos, link.endPos);
    const float duration = CrossingDuration(area, d, agent->speed());
    if (area == platform::nav_area::kJump) {
      co_await ParabolaJump(_agent, jumpHeight, duration);
    } else {
      co_await WallRunning(_agent, duration,
                           area == platform::nav_area::kWallRunLeft ? -1.0f : 1.0f);
    }
    // The agent is fetched again because it may have gone during the crossing.
    if (platform::NavMeshAgent* a = _agent.get()) a->CompleteOffMeshLink();
    co_await platform::NextFrame();
  }
}

platform::Routine AgentLinkMover::ParabolaJump(platform::Ref<platform::NavMeshAgent> agent,
                                               float height, float duration) {
  co_await Cross(std::move(agent), height, duration, true);
}

platform::Routine AgentLinkMover::WallRunning(platform::Ref<platform::NavMeshAgent> agent,
                                              float duration, float side) {
  platform::Animator* animator = nullptr;
  if (const Player* player = GetComponent<Player>()) animator = player->Animator();
  // The run's own clip: the archer leans into the wall on its side.
  if (animator) animator->SetTrigger(side < 0.0f ? "WallRunLeft" : "WallRunRight");
  co_await Cross(std::move(agent), 0.0f, duration, false);
  if (animator) animator->SetTrigger("EndWallRun");
}

platform::Routine AgentLinkMover::Cross(platform::Ref<platform::NavMeshAgent> agentRef,
                                        float height, float duration, bool jump) {
  platform::NavMeshAgent* agent = agentRef.get();
  if (!agent) co_return;
  platform::Transform& self = transform();
  const Vector3 start = self.position();
  // The link's end lies on the mesh, while the agent's transform rides baseOffset above it.
  const Vector3 end = agent->currentOffMeshLinkData().endPos + math::kUp * agent->baseOffset();
  float t = 0.0f;
  bool landed = false;
  platform::Animator* animator = nullptr;
  if (const Player* player = GetComponent<Player>()) animator = player->Animator();
  if (jump && animator) animator->SetTrigger("Jump");
  platform::SoundEmitter::PlayOn(&gameObject(), jump ? "jump" : "wall_run");
  OnStartJump.Raise();
  isJumpedOrWall = true;
  while (t < 1.0f) {
    if (const platform::GameObject* target = _target.get()) {
      // The target's negated up axis is its fighting direction, as in NavMeshPlayer::RotateLoop,
      // so the archer turns toward a spot ten units out that way.
      const Vector3 facing = target->transform().position() - 10.0f * target->transform().up();
      Vector3 toFacing = facing - self.position();
      toFacing.y = 0.0f;
      // Skips the turn when the flattened direction is almost zero and would give no usable
      // rotation.
      if (math::SqrMagnitude(toFacing) > 1e-8f) {
        const Quaternion look = math::LookRotation(toFacing, math::kUp);
        self.SetRotation(math::Slerp(self.rotation(), look, 5.0f * platform::Time::deltaTime()));
      }
    }
    // For a jump, 4 * (t - t * t) is 0 at both ends and 1 at t = 0.5, so with the default curve of
    // 1 the peak is the full height, 5.6 units unless set otherwise.
    const float y = jump ? _yOffsetAnimationCurve.Evaluate(t) * 4.0f * height * (t - t * t)
                         : _yOffsetAnimationCurveWall.Evaluate(t);
    const float s =
        math::Clamp((jump ? _animationCurve : _animationCurveWall).Evaluate(t), 0.0f, 1.0f);
    // Computed from the fixed start each frame rather than added to the last position, so errors
    // do not build up.
    self.SetPosition(start + (end - start) * s + math::kUp * y);
    // Only the yaw of the turn above is kept; pitch comes from the curve and roll is cleared.
    const float yaw = math::ToEuler(self.rotation()).y;
    self.SetRotation(math::Euler(_rotateDownCurve.Evaluate(t) * 14.0f, yaw, 0.0f));
    // A duration of zero jumps straight to 1, ending the loop without a division by zero.
    t += duration > 0.0f ? platform::Time::deltaTime() / duration : 1.0f;
    // Landing is announced once, past 70 percent of the crossing: about 0.98 s into a 1.4 s jump,
    // while the archer is still moving.
    if (!landed && t > 0.7f) {
      if (jump && animator) animator->SetTrigger("EndFall");
      if (jump) platform::SoundEmitter::PlayOn(&gameObject(), "land");
      OnEndJump.Raise();
      landed = true;
    }
    co_await platform::NextFrame();
  }
  // Cleared before the event, so that its listeners already see the crossing as over.
  isJumpedOrWall = false;
  if (!jump) platform::SoundEmitter::StopOn(&gameObject(), "wall_run");
  OnFullEndJump.Raise();
}

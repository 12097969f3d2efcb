/*
 * Moves the archer from wave to wave through a few cooperating routines. The game's start event
 * leads to StartWalk, which activates the current wave in place; the next-wave event leads to
 * MoveToNextWave, which starts WalkLoop afresh. WalkLoop turns damage off, steers the agent to the
 * wave point, activates the wave on approach, then shuts the agent off and starts RotateLoop. That
 * last routine keeps turning the archer until StopRotateLoop ends it, so it has to be stopped
 * before a new walk.
 */
#include "game/player/nav_mesh_player.h"

#include <cmath>

#include "game/core/extensions.h"
#include "game/core/game_loop.h"
#include "game/core/wave.h"
#include "game/core/wave_controller.h"
#include "game/core/wave_point.h"
#include "game/player/agent_link_mover.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/scene/world.h"

namespace math = platform::math;
using platform::NavMeshPathStatus;
using platform::Quaternion;
using platform::Vector3;

void NavMeshPlayer::Awake() {
  Player::Awake();
  _agentLinkMover = GetComponent<AgentLinkMover>();
  _navMeshAgent = GetComponent<platform::NavMeshAgent>();
  _rotateTemp = world().CreateGameObject("tempRotate");
  if (GameLoop* loop = GameLoop::Instance())
    loop->OnStartGame.Subscribe(this, &NavMeshPlayer::StartWalk);
  if (WaveController* controller = WaveController::Instance())
    controller->OnNextWave.Subscribe(this, &NavMeshPlayer::MoveToNextWave);
  // The agent stays off while the archer stands and fights; WalkLoop enables it for the walk.
  if (platform::NavMeshAgent* agent = _navMeshAgent.get()) agent->SetEnabled(false);
  // Kept in the archer's own frame, so that the body turns back to the way the archer
  // faces at each wave point rather than to the way it faced at the start.
  if (platform::GameObject* body = _playerBody.get())
    startBodyRotation = math::Inverse(transform().rotation()) * body->transform().rotation();
}

void NavMeshPlayer::OnDestroy() {
  // The helper object belongs to the archer; it goes with it.
  if (platform::GameObject* temp = _rotateTemp.get()) world().Destroy(temp);
}

void NavMeshPlayer::StopRotateLoop() {
  if (_rotateLoop) StopRoutine(_rotateLoop);
  // Clearing the handle also makes HoldsWavePointDirection report false.
  _rotateLoop.Reset();
}

void NavMeshPlayer::JumpAnimation() {
  StopRotateLoop();
}

void NavMeshPlayer::TryDisableWavePointRotation() {
  StopRotateLoop();
}

// A step heard every stride of ground walked (not while a link carries the archer).
void NavMeshPlayer::Footstep() {
  const Vector3 now = transform().position();
  Vector3 moved = now - _lastStepAt;
  // Height is ignored, so only ground distance uses up the stride.
  moved.y = 0.0f;
  // The count begins at 0.55, so the first step sounds after half a stride and later ones after
  // 1.1 units.
  _strideLeft -= std::sqrt(moved.x * moved.x + moved.z * moved.z);
  _lastStepAt = now;
  if (_strideLeft > 0.0f) return;
  // Set afresh rather than added to, so a long frame gives one step and its excess is dropped.
  _strideLeft = kStride;
  platform::SoundEmitter::PlayOn(&gameObject(), "step");
}

void NavMeshPlayer::StartWalk() {
  if (_isDead) return;
  StartRoutine(StartWalkDelay());
}

platform::Routine NavMeshPlayer::StartWalkDelay() {
  // The frame's wait lets the other handlers of the start event finish before the current wave is
  // read.
  co_await platform::NextFrame();
  WaveController* controller = WaveController::Instance();
  Wave* wave = controller ? controller->GetCurrentWave() : nullptr;
  _currentWave = wave;
  if (wave) wave->ActiveWave();
}

void NavMeshPlayer::MoveToNextWave() {
  if (_isDead) return;
  Wave* current = _currentWave.get();
  platform::DebugLog::Log("[NavMeshPlayer] current wave: " +
                          (current ? current->gameObject().name() : std::string("none")));
  // A wave not yet activated is still being walked to, so a repeated event does not restart that
  // walk. With no current wave the walk goes ahead.
  if (current && !current->AlreadyActivated()) return;
  StopRotateLoop();
  if (walkLoop) StopRoutine(walkLoop);
  walkLoop.Reset();
  walkLoop = StartRoutine(WalkLoop());
}

platform::Routine NavMeshPlayer::WalkLoop() {
  bool waveStarted = false;
  // Damage stays off through the wait and the walk, and comes back on arrival.
  DisableTakeDamage();
  PrepareForMoving();
  WaveController* controller = WaveController::Instance();
  Wave* wave = controller ? controller->GetCurrentWave() : nullptr;
  _currentWave = wave;
  ::WavePoint* point = wave ? wave->WavePoint() : nullptr;
  if (!wave || !point) {
    // Nothing left to walk to (the level is being won): stand where the archer is.
    EnableTakeDamage();
    StopMoving();
    co_return;
  }
  // Held as a reference because the point may be destroyed while this routine is suspended.
  platform::Ref<platform::GameObject> pointObject = &point->gameObject();

  co_await platform::WaitForSeconds(waitTime);

  platform::NavMeshAgent* agent = _navMeshAgent.get();
  if (!agent) {
    // Without an agent there is no walk: the archer stays, vulnerable, where it is.
    platform::DebugLog::LogError("[NavMeshPlayer] the archer has no navigation agent");
    EnableTakeDamage();
    StopMoving();
    co_return;
  }
  StartMoving();
  _lastStepAt = transform().position();
  if (_rotateToStartDirection) StopRoutine(_rotateToStartDirection);
  _rotateToStartDirection = StartRoutine(RotateToStartDirection());
  agent->SetEnabled(true);
  agent->SetStopped(false);
  if (_rotateLoop) StopRotateLoop();
  if (AgentLinkMover* mover = _agentLinkMover.get()) mover->SetTarget(pointObject.get());

  platform::NavMeshPath path;
  // Reads the point's position at each call, so a moving point is followed; if the point is gone,
  // the archer's own position stands in.
  auto target = [&]() -> Vector3 {
    platform::GameObject* p = pointObject.get();
    return p ? p->transform().position() : transform().position();
  };
  agent->CalculatePath(target(), path);
  agent->SetPath(path);

  for (;;) {
    agent = _navMeshAgent.get();
    if (!agent) co_return;
    // AgentLinkMover is carrying the archer here, so the path is left alone until the link is
    // completed.
    if (agent->isOnOffMeshLink()) {
      co_await platform::NextFrame();
      continue;
    }
    agent->CalculatePath(target(), path);
    agent->SetPath(path);
    co_await platform::NextFrame();
    agent = _navMeshAgent.get();
    if (!agent) co_return;
    // Judges the path requested before the wait. A partial or invalid one skips the tests below
    // and is tried again, so the archer does not count as arrived on a route that falls short of
    // the point.
    if (agent->pathPending() || path.status() == NavMeshPathStatus::PathPartial ||
        agent->isOnOffMeshLink() || path.status() == NavMeshPathStatus::PathInvalid) {
      co_await platform::NextFrame();
      continue;
    }
    agent->CalculatePath(target(), path);
    agent->SetPath(path);
    // Measured in a straight line, 7 units by default, so the wave starts while the archer is
    // still walking. The flag limits this to once per walk.
    if (!waveStarted && math::Distance(agent->nextPosition(), target()) < _distanceToStartWave) {
      waveStarted = true;
      if (Wave* approached = _currentWave.get()) approached->ActiveWave();
      if (controller) controller->DespawnPreviousWave();
    }
    // Tested after the wave start, so a walk that begins right at the point still activates its
    // wave before leaving the loop.
    if (Vantorel::Utils::Extensions::GetPathRemainingDistance(*agent) < 0.05f) break;
    Footstep();
    co_await platform::NextFrame();
  }

  EnableTakeDamage();
  StopMoving();
  // The body's easing belongs to the walk and ends with it, even if the body has not fully turned.
  if (_rotateToStartDirection) StopRoutine(_rotateToStartDirection);
  _rotateToStartDirection.Reset();
  agent->SetStopped(true);
  agent->SetEnabled(false);
  StopRotateLoop();
  _rotateLoop = StartRoutine(RotateLoop(pointObject));
}

platform::Routine NavMeshPlayer::RotateLoop(platform::Ref<platform::GameObject> wavePoint) {
  platform::GameObject* temp = _rotateTemp.get();
  platform::GameObject* point = wavePoint.get();
  if (!temp || !point) co_return;
  // The direction is read once and stored in the helper object, so the loop no longer needs the
  // point.
  const Vector3 facing = -point->transform().up();
  temp->transform().SetRotation(math::LookRotation(facing, math::kUp));
  for (;;) {
    temp = _rotateTemp.get();
    if (!temp) co_return;
    // Each frame covers a share of the remaining turn, about 3 percent at 60 frames per second, so
    // the turn slows as it closes in. The clamp prevents overshooting on frames longer than half a
    // second.
    const float t = math::Clamp(2.0f * platform::Time::deltaTime(), 0.0f, 1.0f);
    transform().SetRotation(math::Nlerp(transform().rotation(), temp->transform().rotation(), t));
    co_await platform::NextFrame();
  }
}

platform::Routine NavMeshPlayer::RotateToStartDirection() {
  for (;;) {
    platform::GameObject* body = _playerBody.get();
    if (!body) co_return;
    platform::Transform& t = body->transform();
    // Worked out again each frame because the archer itself may be turning while its body eases
    // back.
    const Quaternion start = transform().rotation() * startBodyRotation;
    if (math::Angle(t.rotation(), start) <= 0.1f) co_return;
    const Vector3 goal = start * math::kForward;
    // The step grows with frame time, which keeps the turning speed independent of the frame rate.
    const Vector3 forward =
        math::RotateTowards(t.forward(), goal, platform::Time::deltaTime() * 1.0f, 0.0f);
    t.SetRotation(math::LookRotation(forward, math::kUp));
    co_await platform::NextFrame();
  }
}

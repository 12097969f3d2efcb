#pragma once
// The archer of a level: fights the first wave where it starts, and after each cleared
// wave walks the navigation mesh to the next wave's point (links are crossed by its
// AgentLinkMover), starts that wave on the way once close enough, and then holds the
// point's fighting direction.

#include "game/core/wave.h"
#include "game/player/agent_link_mover.h"
#include "game/player/player.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_agent.h"

class NavMeshPlayer : public Player {
 public:
  void SetDistanceToStartWave(float distance) { _distanceToStartWave = distance; }
  float DistanceToStartWave() const { return _distanceToStartWave; }
  void SetWaitTime(float seconds) { waitTime = seconds; }
  float WaitTime() const { return waitTime; }
  Wave* CurrentWave() const { return _currentWave.get(); }
  platform::NavMeshAgent* NavMeshAgent() const { return _navMeshAgent.get(); }
  // Whether the archer is easing into (or holding) a wave point's direction.
  bool HoldsWavePointDirection() const { return static_cast<bool>(_rotateLoop); }

  void JumpAnimation() override;
  void StartWalk();
  void MoveToNextWave();
  void TryDisableWavePointRotation();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine StartWalkDelay();
  platform::Routine WalkLoop();
  platform::Routine RotateLoop(platform::Ref<platform::GameObject> wavePoint);
  platform::Routine RotateToStartDirection();
  void StopRotateLoop();
  void Footstep();

  static constexpr float kStride = 1.1f;
  float _strideLeft = kStride * 0.5f;
  platform::Vector3 _lastStepAt{0.0f};

  float _distanceToStartWave = 7.0f;
  platform::Ref<platform::NavMeshAgent> _navMeshAgent;
  platform::Ref<AgentLinkMover> _agentLinkMover;
  platform::RoutineHandle _rotateLoop;
  platform::Ref<Wave> _currentWave;
  platform::Ref<platform::GameObject> _rotateTemp;
  // The body's rotation at creation in the archer's frame.
  platform::Quaternion startBodyRotation = platform::math::Identity();
  platform::RoutineHandle _rotateToStartDirection;
  float waitTime = 1.0f;
};

#pragma once
// A navigation agent: keeps its object on the navigation mesh and walks it along a path
// with its speed and acceleration, braking to a stop at the destination.
//
//   agent->SetDestination(target);            // plan and walk
//   NavMeshPath path;
//   agent->CalculatePath(target, path);       // plan only ...
//   agent->SetPath(path);                     // ... and walk that
//   if (agent->remainingDistance() < 0.05f) { /* arrived */ }
//
// Off-mesh links: with autoTraverseOffMeshLink on, the agent crosses a link by itself in
// a straight line. With it off, the agent stops at the link's start and reports
// isOnOffMeshLink() with currentOffMeshLinkData() until the game moves it across and
// calls CompleteOffMeshLink(); it then walks on from the link's end.
//
// The position the agent works with is its object's position minus baseOffset along up.

#include <vector>

#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/navigation/off_mesh_link_data.h"
#include "platform/scene/component.h"

namespace platform {

class NavigationSystem;

class NavMeshAgent : public Component {
 public:
  // --- steering values ---
  float speed() const { return speed_; }
  void SetSpeed(float speed);
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  // Degrees per second.
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  bool autoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool on) { autoBraking_ = on; }
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  float baseOffset() const { return baseOffset_; }
  void SetBaseOffset(float offset);
  uint32_t areaMask() const { return areaMask_; }
  void SetAreaMask(uint32_t mask) { areaMask_ = mask; }

  // --- switches ---
  bool autoTraverseOffMeshLink() const { return autoTraverse_; }
  void SetAutoTraverseOffMeshLink(bool on) { autoTraverse_ = on; }
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool on);
  bool isStopped() const { return isStopped_; }
  void SetStopped(bool stopped) { isStopped_ = stopped; }

  // --- paths ---
  // Plans from the agent to `target` and follows the result (also when partial). False
  // when the agent is off the mesh or no path exists.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return destination_; }
  // Plans without following. True when a complete or partial path was found.
  bool CalculatePath(const Vector3& target, NavMeshPath& path);
  // Follows `path` from the agent's position. False (and no path) for an invalid one.
  bool SetPath(const NavMeshPath& path);
  void ResetPath();
  // The current path: the agent's position followed by the corners still ahead.
  NavMeshPath path() const;
  bool hasPath() const { return hasPath_; }
  // Planning happens at once, so a path is never pending after a call returns.
  bool pathPending() const { return false; }
  NavMeshPathStatus pathStatus() const { return status_; }
  // Distance along the corners still ahead (0 without a path).
  float remainingDistance() const;
  // The corner the agent is heading for.
  Vector3 steeringTarget() const;
  // Where the agent's simulation has it (its object's position when updatePosition).
  Vector3 nextPosition() const;
  Vector3 velocity() const { return velocity_; }

  // --- placement ---
  bool isOnNavMesh() const { return onMesh_; }
  // Moves the agent to the mesh point nearest `position` and drops its path.
  bool Warp(const Vector3& position);

  // --- links ---
  bool isOnOffMeshLink() const { return onLink_; }
  const OffMeshLinkData& currentOffMeshLinkData() const { return link_; }
  // Finishes the current link: the agent stands at its end and walks on.
  void CompleteOffMeshLink();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  // One frame of movement (called by the navigation system after Update).
  void Tick(float dt);
  // Finds the agent's place on the mesh from its object's position.
  bool Place(bool logFailure);
  void FollowFrom(const NavMeshPath& path);
  void MoveTo(const Vector3& target);
  void WriteTransform(float dt);
  float DistanceToStop() const;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;
  uint32_t areaMask_ = 0xFFFFFFFFu;
  bool autoTraverse_ = true;
  bool updateRotation_ = true;
  bool updatePosition_ = true;
  bool isStopped_ = false;

  NavigationSystem* system_ = nullptr;
  Vector3 position_{0.0f};
  uint64_t polyRef_ = 0;
  uint32_t meshGeneration_ = 0;
  bool onMesh_ = false;
  bool placeLogged_ = false;
  uint32_t writtenVersion_ = 0;
  Vector3 velocity_{0.0f};
  float currentSpeed_ = 0.0f;

  bool hasPath_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  Vector3 destination_{0.0f};
  std::vector<Vector3> corners_;
  std::vector<uint8_t> cornerFlags_;
  std::vector<uint64_t> cornerRefs_;
  size_t next_ = 0;

  bool onLink_ = false;
  OffMeshLinkData link_;
  size_t linkEndIndex_ = 0;
  float linkProgress_ = 0.0f;
};

}  // namespace platform

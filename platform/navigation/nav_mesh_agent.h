#pragma once
// Moves its object over the navmesh: finds paths, follows their corners with its speed
// and acceleration, brakes to a stop at the destination, turns toward its motion and
// crosses links (by itself, or by waiting at the link's start until the game has moved
// the object across and called CompleteOffMeshLink).

#include <DetourNavMesh.h>

#include <array>
#include <limits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/navigation/straight_path_memo.h"
#include "platform/navigation/surface_step.h"
#include "platform/scene/component.h"

class dtNavMeshQuery;

namespace platform {

class Navigation;
class NavMeshLink;

// The link an agent stands on.
struct OffMeshLinkData {
  bool valid = false;
  // In the direction the agent crosses.
  Vector3 startPos{0.0f};
  Vector3 endPos{0.0f};
  // The link component the connection was built from (null if it was destroyed).
  Ref<NavMeshLink> owner;
  int area = 0;
};

class NavMeshAgent : public Component {
 public:
  NavMeshAgent();

  // --- placement -----------------------------------------------------------------------
  // Whether the agent stands on the navmesh (it is placed at its object's position when
  // enabled; off the mesh it logs once and stays where it is).
  bool isOnNavMesh();
  // Moves the agent to the mesh point nearest `position`; drops the path.
  bool Warp(const Vector3& position);

  // --- paths ---------------------------------------------------------------------------
  // Asks for a path to `target`; it is computed at the agent's next step (pathPending
  // until then). False when the agent is not on the mesh.
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return destination_; }
  // Computes a path from the agent to `target` now. False when the path is invalid.
  bool CalculatePath(const Vector3& target, NavMeshPath& path);
  // Follows a computed path; false (and no path) when it is invalid or outdated.
  bool SetPath(const NavMeshPath& path);
  void ResetPath();
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return pathPending_; }
  NavMeshPathStatus pathStatus() const { return status_; }
  // The current path from the agent's position: corners, first the agent's position.
  const NavMeshPath& path();
  // Distance along the corners to the end of the path; 0 without a path, infinity while
  // a path is pending.
  float remainingDistance();
  // The corner the agent heads for.
  Vector3 steeringTarget();
  // Where the agent is (its object's position when updatePosition is on).
  Vector3 nextPosition() const;
  Vector3 velocity() const { return velocity_; }

  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }

  // --- links ---------------------------------------------------------------------------
  bool isOnOffMeshLink() const { return onLink_; }
  const OffMeshLinkData& currentOffMeshLinkData() const { return link_; }
  // Ends the current crossing: the agent stands at the link's end and walks on.
  void CompleteOffMeshLink();

  // --- tuning --------------------------------------------------------------------------
  float speed() const { return speed_; }
  void SetSpeed(float v);
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float v);
  // Degrees per second.
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float v);
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float v);
  // The agent's size, for game code; the mesh itself is carved for the radius and
  // height in the navigation build settings.
  float radius() const { return radius_; }
  void SetRadius(float v);
  float height() const { return height_; }
  void SetHeight(float v);
  // Height of the object's origin above the mesh.
  float baseOffset() const { return baseOffset_; }
  void SetBaseOffset(float v);
  bool autoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool on) { autoBraking_ = on; }
  bool autoTraverseOffMeshLink() const { return autoTraverse_; }
  void SetAutoTraverseOffMeshLink(bool on) { autoTraverse_ = on; }
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool on) { updatePosition_ = on; }
  // Steering around other agents that are as important or more (lower numbers matter
  // more, 0..99).
  bool obstacleAvoidance() const { return obstacleAvoidance_; }
  void SetObstacleAvoidance(bool on) { obstacleAvoidance_ = on; }
  int avoidancePriority() const { return avoidancePriority_; }
  void SetAvoidancePriority(int priority);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  static constexpr int kMaxCorners = 8;

  void Step(float dt);
  // Follows rebuilds of the mesh and (re)places the agent when needed.
  void Refresh();
  bool Place(const Vector3& position);
  void ReportOffMesh(const char* operation);
  void ClearPath();
  void ResolvePendingPath();
  bool AdoptPath(const NavMeshPath& path);
  bool SyncFromTransform();
  void MoveTo(const Vector3& target);
  int FindCorners();
  // Every change of the corridor goes through here, so that a kept straight path is never
  // taken for the new corridor's.
  void CorridorChanged() { ++corridorVersion_; }
  StraightPathMemo::Key StraightKey(const Vector3& from) const;
  // Leaves in `straight_` the straight path from `from` with room for `room` corners, pulled
  // from Detour unless the memo already holds it.
  void PullStraight(dtNavMeshQuery& q, const Vector3& from, int room);
  void StartLink(dtPolyRef connection);
  bool StartLinkUnderfoot(int cornerCount);
  bool LinkUnderfoot(int cornerCount) const;
  void TraverseLink(float dt);
  void WriteTransform(float dt, const Vector3& heading);
  dtPolyRef currentPoly() const { return corridorCount_ > 0 ? corridor_[0] : poly_; }

  Navigation* nav_ = nullptr;
  // Tuning.
  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;
  bool autoBraking_ = true;
  bool autoTraverse_ = true;
  bool updateRotation_ = true;
  bool updatePosition_ = true;
  bool stopped_ = false;
  bool obstacleAvoidance_ = true;
  int avoidancePriority_ = 50;

  // Placement.
  int generation_ = -1;
  bool placed_ = false;
  bool reportedOffMesh_ = false;
  uint32_t triedVersion_ = 0;
  uint32_t writtenVersion_ = 0;
  bool versionKnown_ = false;
  dtPolyRef poly_ = 0;
  Vector3 pos_{0.0f};

  // Path.
  bool hasPath_ = false;
  bool pathPending_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  Vector3 destination_{0.0f};
  Vector3 target_{0.0f};
  std::vector<dtPolyRef> corridor_;
  int corridorCount_ = 0;
  uint64_t corridorVersion_ = 0;
  float currentSpeed_ = 0.0f;
  Vector3 velocity_{0.0f};

  // Scratch for corner queries and moves.
  std::array<float, kMaxCorners * 3> cornerVerts_{};
  std::array<unsigned char, kMaxCorners> cornerFlags_{};
  std::array<dtPolyRef, kMaxCorners> cornerRefs_{};
  std::vector<dtPolyRef> visited_;
  NavMeshPath pathView_;
  NavMeshPath scratchPath_;
  NavMeshPath rejoinPath_;
  StraightPathMemo straight_;
  // Its steps over the surface, with the height under the last one.
  SurfaceStep surface_;
  bool pathViewValid_ = false;

  // Link crossing.
  bool onLink_ = false;
  OffMeshLinkData link_;
  Vector3 linkFrom_{0.0f};
  float linkProgress_ = 0.0f;
  int underfootFrames_ = 0;
};

}  // namespace platform

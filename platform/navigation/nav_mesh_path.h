#pragma once
// A path over the navmesh: its corner points (start first, end last), its status and
// the polygon corridor it follows, which an agent can take over with SetPath.

#include <DetourNavMesh.h>

#include <vector>

#include "platform/math/math.h"

namespace platform {

enum class NavMeshPathStatus {
  // Reaches the requested point.
  PathComplete,
  // Ends at the reachable point nearest to the requested one.
  PathPartial,
  // No path: the start or the requested point is off the mesh, or there is no mesh.
  PathInvalid,
};

class NavMeshPath {
 public:
  NavMeshPathStatus status() const { return status_; }
  const std::vector<Vector3>& corners() const { return corners_; }
  // Sum of the distances between consecutive corners.
  float Length() const;
  void ClearCorners();

 private:
  friend class Navigation;
  friend class NavMeshAgent;

  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners_;
  std::vector<dtPolyRef> polys_;
  Vector3 requested_{0.0f};
  Vector3 end_{0.0f};
  int generation_ = -1;
  // How the corners were pulled along polys_ (from start_ to end_, with room for
  // cornerRoom_ of them), and each corner's Detour flags and polygon: an agent that takes
  // the path over from where it was computed keeps them as its own straight path.
  Vector3 start_{0.0f};
  int cornerRoom_ = 0;
  std::vector<unsigned char> cornerFlags_;
  std::vector<dtPolyRef> cornerRefs_;
};

}  // namespace platform

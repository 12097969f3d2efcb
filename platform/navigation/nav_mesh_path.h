#pragma once
// A path over the navigation mesh: its corner points from start to end and whether it
// reaches the requested target (complete), stops at the nearest reachable point
// (partial) or could not be found (invalid).

#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace platform {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshPath {
 public:
  NavMeshPathStatus status() const { return status_; }
  const std::vector<Vector3>& corners() const { return corners_; }
  // Sum of the straight distances between consecutive corners.
  float Length() const;
  void ClearCorners();

 private:
  friend class NavigationSystem;
  friend class NavMeshAgent;

  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners_;
  // Per corner: whether it starts an off-mesh link, and the mesh polygon it belongs to.
  std::vector<uint8_t> flags_;
  std::vector<uint64_t> refs_;
};

}  // namespace platform

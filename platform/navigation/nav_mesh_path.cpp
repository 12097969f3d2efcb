/*
 * Measures a path along its corners and resets one to an empty, invalid state, leaving its
 * requested point and generation alone.
 */
#include "platform/navigation/nav_mesh_path.h"

namespace platform {

float NavMeshPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners_.size(); ++i)
    total += glm::distance(corners_[i - 1], corners_[i]);
  return total;
}

void NavMeshPath::ClearCorners() {
  corners_.clear();
  polys_.clear();
  cornerFlags_.clear();
  cornerRefs_.clear();
  cornerRoom_ = 0;
  status_ = NavMeshPathStatus::PathInvalid;
}

}  // namespace platform

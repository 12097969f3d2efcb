#pragma once
// The off-mesh link an agent stands on: where it starts and ends in the direction of
// travel, the link component that made it and its area type.

#include "platform/math/math.h"

namespace platform {

class NavMeshLink;

struct OffMeshLinkData {
  bool valid = false;
  Vector3 startPos{0.0f};
  Vector3 endPos{0.0f};
  NavMeshLink* owner = nullptr;
  int area = 0;
};

}  // namespace platform

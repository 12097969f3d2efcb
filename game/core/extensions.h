#pragma once
// Path-length helpers over a navigation agent's current path.

#include <vector>

#include "platform/math/math.h"

namespace platform {
class NavMeshAgent;
}

namespace Vantorel::Utils {

// What the path helpers read of a navigation agent: whether its path is still being
// computed, whether the path is invalid, and the path's corner points (also usable for a
// path that is not an agent's).
struct NavigationPathView {
  bool pathPending = false;
  bool invalid = false;
  std::vector<platform::Vector3> corners;
};

struct Extensions {
  // Length along the corners of the agent's current path; -1 while its path is pending,
  // when it is invalid or when it has no corners.
  static float GetPathRemainingDistance(platform::NavMeshAgent& agent);
  // Straight-line distance from the agent's object to `targetPoint`.
  static float GetPathRemainingDistance(platform::NavMeshAgent& agent,
                                        const platform::Vector3& targetPoint);

  // Length along the corners of the agent's path; -1 while the path is pending, when it
  // is invalid or when it has no corners.
  static float GetPathRemainingDistance(const NavigationPathView& agent);
  // Straight-line distance from the agent's position to `targetPoint`.
  static float GetPathRemainingDistance(const platform::Vector3& agentPosition,
                                        const platform::Vector3& targetPoint);
};

}  // namespace Vantorel::Utils

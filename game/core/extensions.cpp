/*
 * Offers two measures under one name, chosen by the arguments: without a target point the length
 * is summed along the path's corners, and with one it is the straight line, which ignores the
 * path.
 */
#include "game/core/extensions.h"

#include "platform/navigation/nav_mesh_agent.h"

namespace Vantorel::Utils {

namespace {

float CornerLength(bool pathPending, bool invalid, const std::vector<platform::Vector3>& corners) {
  // The answer -1 means no usable path, which callers must tell apart from 0, the length of a path
  // with a single corner.
  if (pathPending || invalid || corners.empty()) return -1.0f;
  float distance = 0.0f;
  // Corners (0,0,0), (3,0,0) and (3,0,4) add 3 and 4 to give 7.
  for (size_t i = 1; i < corners.size(); ++i)
    distance += glm::distance(corners[i - 1], corners[i]);
  return distance;
}

}  // namespace

float Extensions::GetPathRemainingDistance(platform::NavMeshAgent& agent) {
  // Read in place: the walk asks every frame, and a copy of the corners would cost more
  // than the sum.
  const bool pending = agent.pathPending();
  const platform::NavMeshPath& path = agent.path();
  const bool invalid = agent.pathStatus() == platform::NavMeshPathStatus::PathInvalid;
  return CornerLength(pending, invalid, path.corners());
}

float Extensions::GetPathRemainingDistance(platform::NavMeshAgent& agent,
                                           const platform::Vector3& targetPoint) {
  return GetPathRemainingDistance(agent.transform().position(), targetPoint);
}

float Extensions::GetPathRemainingDistance(const NavigationPathView& agent) {
  return CornerLength(agent.pathPending, agent.invalid, agent.corners);
}

float Extensions::GetPathRemainingDistance(const platform::Vector3& agentPosition,
                                           const platform::Vector3& targetPoint) {
  return glm::distance(agentPosition, targetPoint);
}

}  // namespace Vantorel::Utils

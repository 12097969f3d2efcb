#include "game/core/extensions.h"

#include "platform/navigation/nav_mesh_agent.h"

namespace Vantorel::Utils {

float Extensions::GetPathRemainingDistance(platform::NavMeshAgent& agent) {
  NavigationPathView view;
  view.pathPending = agent.pathPending();
  const platform::NavMeshPath& path = agent.path();
  view.invalid = agent.pathStatus() == platform::NavMeshPathStatus::PathInvalid;
  view.corners = path.corners();
  return GetPathRemainingDistance(view);
}

float Extensions::GetPathRemainingDistance(platform::NavMeshAgent& agent,
                                           const platform::Vector3& targetPoint) {
  return GetPathRemainingDistance(agent.transform().position(), targetPoint);
}

float Extensions::GetPathRemainingDistance(const NavigationPathView& agent) {
  if (agent.pathPending || agent.invalid || agent.corners.empty()) return -1.0f;
  float distance = 0.0f;
  for (size_t i = 1; i < agent.corners.size(); ++i)
    distance += glm::distance(agent.corners[i - 1], agent.corners[i]);
  return distance;
}

float Extensions::GetPathRemainingDistance(const platform::Vector3& agentPosition,
                                           const platform::Vector3& targetPoint) {
  return glm::distance(agentPosition, targetPoint);
}

}  // namespace Vantorel::Utils

/*
 * Forwards the static navigation calls to the NavigationSystem of the current World. The system is
 * looked up on each call and not kept, so after a change of the current world the next call
 * reaches the new world's system.
 */
#include "platform/navigation/nav_mesh.h"

#include "platform/scene/world.h"

namespace platform {

NavigationSystem& NavMesh::System() {
  return World::Current().GetSystem<NavigationSystem>();
}

bool NavMesh::Build() {
  return System().Build();
}

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
  // The settings go in first, so that the build started next can use them.
  System().SetSettings(settings);
  return System().Build();
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, uint32_t areaMask,
                            NavMeshPath& path) {
  return System().CalculatePath(source, target, areaMask, path);
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                             uint32_t areaMask) {
  return System().SamplePosition(source, hit, maxDistance, areaMask);
}

void NavMesh::SetAreaCost(int area, float cost) {
  System().SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
  return System().areaCost(area);
}

}  // namespace platform

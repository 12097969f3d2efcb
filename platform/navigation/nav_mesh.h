#pragma once
// Game-facing navigation API.
//
//   NavMesh::Build();                                   // normally automatic at level load
//   NavMeshPath path;
//   NavMesh::CalculatePath(from, to, NavMesh::kAllAreas, path);
//   NavMeshHit hit;
//   if (NavMesh::SamplePosition(p, hit, 2.0f)) { hit.position ... }
//
// Components: NavMeshSource (walkable or blocking geometry), NavMeshLink (off-mesh links
// with an area type) and NavMeshAgent. Areas are 0..31: 0 is plain ground, links carry
// the area the game gives them (2 for jumps, for example).

#include <cstdint>

#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/navigation/navigation_system.h"

namespace platform {

class NavMesh {
 public:
  static constexpr uint32_t kAllAreas = 0xFFFFFFFFu;
  static constexpr int kWalkableArea = 0;

  static bool Build();
  static bool Build(const NavMeshBuildSettings& settings);
  static bool CalculatePath(const Vector3& source, const Vector3& target, uint32_t areaMask,
                            NavMeshPath& path);
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                             uint32_t areaMask = kAllAreas);
  static void SetAreaCost(int area, float cost);
  static float GetAreaCost(int area);

 private:
  static NavigationSystem& System();
};

}  // namespace platform

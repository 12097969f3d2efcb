#pragma once
// The world's navigation system: builds the Detour navigation mesh from the scene's
// NavMeshSource geometry and NavMeshLink links with Recast, answers path and position
// queries and moves the NavMeshAgent components every frame after Update.
// The mesh is built when a scene has loaded, or on first use after the geometry changed;
// links added later are joined without re-rasterising.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/navigation/off_mesh_link_data.h"
#include "platform/scene/object.h"
#include "platform/scene/world_system.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

class World;
class NavMeshSource;
class NavMeshLink;
class NavMeshAgent;
struct NavMeshGeometry;

// Where a position query landed on the mesh.
struct NavMeshHit {
  Vector3 position{0.0f};
  float distance = 0.0f;
  int area = 0;
  bool hit = false;
};

class NavigationSystem : public WorldSystem {
 public:
  static constexpr uint32_t kAllAreas = 0xFFFFFFFFu;

  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  void OnAfterUpdate(float deltaTime) override;
  void OnSceneLoaded(Scene& scene) override;

  const NavMeshBuildSettings& settings() const { return settings_; }
  // New settings take effect at the next build.
  void SetSettings(const NavMeshBuildSettings& settings);
  // Rasterises every enabled NavMeshSource now. Returns false (logged) when there is no
  // walkable geometry or the build failed; the previous mesh is then dropped.
  bool Build();
  bool isBuilt() const { return navMesh_ != nullptr; }
  int polygonCount() const;
  int linkCount() const { return static_cast<int>(builtLinks_.size()); }

  bool CalculatePath(const Vector3& source, const Vector3& target, uint32_t areaMask,
                     NavMeshPath& path);
  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                      uint32_t areaMask = kAllAreas);
  float areaCost(int area) const;
  void SetAreaCost(int area, float cost);

  // Half size of the box searched around a point to find the mesh under it.
  Vector3 searchExtents() const;
  // The Detour mesh itself, for tools and comparisons (null when not built).
  const dtNavMesh* detourMesh() const { return navMesh_; }

 private:
  friend class NavMeshSource;
  friend class NavMeshLink;
  friend class NavMeshAgent;

  void Register(NavMeshSource* s);
  void Unregister(NavMeshSource* s);
  void Register(NavMeshLink* l);
  void Unregister(NavMeshLink* l);
  void LinksChanged() { linksDirty_ = true; }
  void SourcesChanged() { sourcesDirty_ = true; }
  void Register(NavMeshAgent* a);
  void Unregister(NavMeshAgent* a);

  // Builds or re-links when something changed; false when there is no mesh.
  bool EnsureBuilt();
  bool CreateDetourMesh();
  void PrepareFilter(uint32_t areaMask);
  // Nearest mesh point within the search box; 0 when there is none.
  uint64_t FindNearest(const Vector3& p, Vector3& onMesh);
  bool PathBetween(uint64_t startRef, const Vector3& start, const Vector3& target,
                   NavMeshPath& path);
  // Data of the off-mesh connection polygon `ref` crossed from `from` to `to`.
  OffMeshLinkData LinkData(uint64_t ref, const Vector3& from, const Vector3& to) const;
  bool ValidRef(uint64_t ref) const;
  // Moves from `from` toward `to` over the surface of the mesh.
  uint64_t MoveAlongSurface(uint64_t ref, const Vector3& from, const Vector3& to, Vector3& out);

  World& world_;
  NavMeshBuildSettings settings_;
  std::vector<NavMeshSource*> sources_;
  std::vector<NavMeshLink*> links_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<Ref<NavMeshLink>> builtLinks_;
  std::unique_ptr<NavMeshGeometry> geometry_;
  dtNavMesh* navMesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::array<float, 64> areaCosts_{};
  bool sourcesDirty_ = false;
  bool linksDirty_ = false;
  bool buildFailed_ = false;
  uint32_t generation_ = 0;
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace platform

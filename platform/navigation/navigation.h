#pragma once
// The world's navigation: collects walkable sources, obstacles and links, builds the
// navmesh with Recast (at scene load, when something changed, or on demand), answers
// path and position queries with Detour and moves the agents each frame after the
// updates and routines.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/navigation/agent_grid.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/navigation/nav_mesh_settings.h"
#include "platform/scene/world_system.h"

namespace platform {

class World;
class NavMeshSource;
class NavMeshLink;
class NavMeshAgent;

struct NavMeshHit {
  Vector3 position{0.0f};
  float distance = 0.0f;
  int area = 0;
  bool hit = false;
};

class Navigation : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kNavigation; }
  explicit Navigation(World& world);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  const NavMeshBuildSettings& settings() const { return settings_; }
  // Out-of-range values fall back to defaults (logged); the mesh is rebuilt.
  void SetSettings(const NavMeshBuildSettings& settings);
  // When on (the default), a change of the sources rebuilds at the next frame start.
  bool autoBuild() const { return autoBuild_; }
  void SetAutoBuild(bool on) { autoBuild_ = on; }

  // Builds now from the enabled sources and links. Returns false (logged) on failure,
  // leaving no mesh.
  bool Build();
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Builds if something changed since the last build; returns whether a mesh exists.
  bool EnsureBuilt();
  bool hasNavMesh() const { return mesh_ != nullptr; }
  // Incremented by every build; paths of an older build are refused.
  int generation() const { return generation_; }
  int polygonCount() const { return polygonCount_; }
  const std::string& lastBuildError() const { return lastError_; }

  // The nearest mesh point within maxDistance of `point`.
  bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
  // A path between two points; false when it is invalid.
  bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
  // The link component behind an off-mesh connection polygon of the current mesh.
  NavMeshLink* FindLinkOwner(dtPolyRef connection) const;
  // The connection of the current mesh that runs from `start` to `end` (each within
  // `tolerance` of its ends as attached to the mesh, either way for a two-way link): after a
  // rebuild, the link an agent was crossing. Fills `owner` and `area`; false when none.
  bool FindConnection(const Vector3& start, const Vector3& end, float tolerance,
                      NavMeshLink*& owner, int& area) const;
  int builtLinkCount() const { return static_cast<int>(builtLinks_.size()); }

  // Direct Detour access (tools and benchmarks).
  const dtNavMesh* detourNavMesh() const { return mesh_.get(); }
  dtNavMeshQuery* detourQuery() { return mesh_ ? query_ : nullptr; }
  const dtQueryFilter& queryFilter() const { return filter_; }
  // Half extents of the box searched around a point to find the mesh under it.
  Vector3 searchExtents() const;

  // Called by the components as they are enabled and disabled.
  void Register(NavMeshSource* source);
  void Unregister(NavMeshSource* source);
  void Register(NavMeshLink* link);
  void Unregister(NavMeshLink* link);
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  const std::vector<NavMeshAgent*>& agents() const { return agents_; }

  // Moves every enabled agent by dt (normally done by the frame loop).
  void StepAgents(float deltaTime);

  void OnFrameStart() override;
  void OnAfterUpdate(float deltaTime) override;
  void OnSceneLoaded(Scene& scene) override;

 private:
  friend class NavMeshAgent;

  bool FindNearest(const Vector3& point, dtPolyRef& ref, Vector3& onMesh);
  // The same for the end of a path: walks ask for the same end frame after frame, so the
  // last few answers are kept (for the mesh and search box they were found with).
  bool FindPathEnd(const Vector3& point, dtPolyRef& ref, Vector3& onMesh);
  bool QueryNearest(const Vector3& point, const Vector3& extents, dtPolyRef& ref, Vector3& onMesh);
  // A mesh is there (built if it has to be) and the point is a real one.
  bool CanSearchFrom(const Vector3& point);
  // The velocity closest to `desired` that keeps `self` clear of the agents around it;
  // `desired` itself when nobody is near.
  Vector3 AvoidAgents(const NavMeshAgent& self, const Vector3& desired, float maxSpeed);
  // Copies what avoidance reads of agent i (or of every agent) into crowd_.
  void Snapshot(size_t i);
  void SnapshotAll();
  // A path from a known start polygon; fills `path`, returns false when invalid.
  bool ComputePath(dtPolyRef startRef, const Vector3& start, const Vector3& to, NavMeshPath& path);
  void CheckLinkEnds(const std::vector<NavLinkInput>& inputs);
  void DropMesh();

  World& world_;
  NavMeshBuildSettings settings_;
  bool autoBuild_ = true;
  bool dirty_ = true;
  int generation_ = 0;
  int polygonCount_ = 0;
  std::string lastError_;
  bool reportedNoMesh_ = false;

  NavMeshPtr mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  std::vector<dtPolyRef> pathScratch_;
  std::vector<float> straightScratch_;
  std::vector<unsigned char> straightFlags_;
  std::vector<dtPolyRef> straightRefs_;
  struct PathEnd {
    bool valid = false;
    Vector3 point{0.0f};
    Vector3 extents{0.0f};
    const dtNavMesh* mesh = nullptr;
    int generation = -1;
    bool found = false;
    dtPolyRef ref = 0;
    Vector3 onMesh{0.0f};
  };
  std::array<PathEnd, 4> pathEnds_;
  size_t nextPathEnd_ = 0;
  NavGeometry geometry_;
  struct AvoidanceDeleter {
    void operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }
  };
  std::unique_ptr<dtObstacleAvoidanceQuery, AvoidanceDeleter> avoidance_;
  std::vector<std::pair<float, size_t>> neighbours_;
  // What avoidance reads of each agent, in registration order: one small record per agent
  // instead of a walk through each agent's object.
  struct CrowdEntry {
    Vector3 pos{0.0f};
    Vector3 velocity{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int priority = 0;
    bool avoidable = false;  // on the mesh and not crossing a link
  };
  std::vector<CrowdEntry> crowd_;
  bool stepping_ = false;
  // Where the agents are while they step, so that each looks only at those near it.
  AgentGrid grid_;
  bool gridActive_ = false;

  std::vector<NavMeshSource*> sources_;
  std::vector<NavMeshLink*> links_;
  std::vector<Ref<NavMeshLink>> builtLinks_;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace platform

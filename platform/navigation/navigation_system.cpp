/*
 * Turns registered sources and links into a single-tile Detour mesh, searches it for positions and
 * paths, and ticks the agents. Building has two stages: Build rasterises the sources into
 * geometry_, then CreateDetourMesh combines that with the links into navMesh_ and query_, so a
 * changed link repeats only the second stage. Changes merely set dirty flags, and EnsureBuilt acts
 * on them at scene load, before a path or position query and before agents tick. Searches share
 * one filter_ and one scratch_: PrepareFilter sets the filter they run with, and results must be
 * copied out before the next search.
 */
#include "platform/navigation/navigation_system.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 16;
// Size of the A* node pool. A search that runs out of nodes still returns its best route so far,
// which PathBetween reports as partial.
constexpr int kQueryNodes = 4096;
}  // namespace

// Output buffers for PathBetween and MoveAlongSurface, allocated once per system. Contents last
// only until the next of those calls. Defining the struct here keeps Detour's types out of the
// header.
struct NavigationSystem::Scratch {
  dtPolyRef polys[kMaxPathPolys];
  float straight[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  dtPolyRef visited[kMaxVisited];
};

NavigationSystem::NavigationSystem(World& world)
    : world_(world),
      filter_(std::make_unique<dtQueryFilter>()),
      scratch_(std::make_unique<Scratch>()) {
  // The header zero-fills this array, and a zero cost would make all routes look equally cheap; 1
  // makes cost equal distance.
  areaCosts_.fill(1.0f);
}

NavigationSystem::~NavigationSystem() {
  // Components may outlive the system, so their back pointers are cleared rather than left
  // dangling.
  for (NavMeshAgent* a : agents_)
    a->system_ = nullptr;
  for (NavMeshSource* s : sources_)
    s->system_ = nullptr;
  for (NavMeshLink* l : links_)
    l->system_ = nullptr;
  // The query keeps a pointer to the mesh, so it is freed first here and wherever the mesh is
  // replaced. Both calls accept null.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(navMesh_);
}

void NavigationSystem::SetSettings(const NavMeshBuildSettings& settings) {
  settings_ = settings;
  sourcesDirty_ = true;
}

// --- registration ------------------------------------------------------------------------

void NavigationSystem::Register(NavMeshSource* s) {
  s->system_ = this;
  sources_.push_back(s);
  sourcesDirty_ = true;
}

void NavigationSystem::Unregister(NavMeshSource* s) {
  // Register doesn't check for duplicates, but this removes each occurrence of s.
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
  s->system_ = nullptr;
  sourcesDirty_ = true;
}

void NavigationSystem::Register(NavMeshLink* l) {
  l->system_ = this;
  links_.push_back(l);
  linksDirty_ = true;
}

void NavigationSystem::Unregister(NavMeshLink* l) {
  links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end());
  l->system_ = nullptr;
  linksDirty_ = true;
}

void NavigationSystem::Register(NavMeshAgent* a) {
  a->system_ = this;
  // No dirty flag here: agents use the mesh but don't shape it.
  agents_.push_back(a);
}

void NavigationSystem::Unregister(NavMeshAgent* a) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
  a->system_ = nullptr;
}

// --- building ----------------------------------------------------------------------------

bool NavigationSystem::Build() {
  // Cleared before the attempt, so a failed build isn't repeated and logged every frame.
  // EnsureBuilt tries again only after the sources or settings change.
  sourcesDirty_ = false;
  buildFailed_ = false;
  std::vector<NavMeshBuildInput> inputs;
  inputs.reserve(sources_.size());
  for (NavMeshSource* s : sources_) {
    NavMeshBuildInput in;
    in.triangles = s->WorldTriangles();
    in.walkable = s->walkable();
    in.area = s->area();
    s->DescribeVolume(in);
    if (!in.triangles.empty()) inputs.push_back(std::move(in));
  }
  std::string error;
  std::unique_ptr<NavMeshGeometry> geometry = NavMeshBuilder::Rasterize(inputs, settings_, error);
  if (!geometry) {
    DebugLog::LogError("Navigation mesh couldn't be built: " + error);
    geometry_.reset();
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(navMesh_);
    query_ = nullptr;
    navMesh_ = nullptr;
    buildFailed_ = true;
    ++generation_;
    return false;
  }
  // Kept after the build so that CreateDetourMesh can run again on its own when only links change.
  geometry_ = std::move(geometry);
  return CreateDetourMesh();
}

bool NavigationSystem::CreateDetourMesh() {
  linksDirty_ = false;
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(navMesh_);
  query_ = nullptr;
  navMesh_ = nullptr;
  // Polygon refs belong to the mesh that issued them; the new count lets a holder notice that its
  // refs are out of date.
  ++generation_;
  if (!geometry_) return false;
  std::vector<NavMeshLinkInput> links;
  builtLinks_.clear();
  for (NavMeshLink* l : links_) {
    // With no width, an agent radius of 0.6 and a cell size of 0.2 give a join radius of 1.4; 0.3
    // and 0.1 give 0.7, which is raised to 1.
    NavMeshLinkInput in;
    in.start = l->worldStart();
    in.end = l->worldEnd();
    // Link ends are usually placed at a ledge, which the mesh stops short of by the
    // agent's radius; they join the nearest ground within this distance.
    in.radius = l->width() > 0.0f
                    ? l->width()
                    : std::max(1.0f, settings_.agentRadius * 2.0f + settings_.cellSize);
    in.bidirectional = l->bidirectional();
    in.area = l->area();
    // The index this link is about to get in builtLinks_. LinkData uses it to get from a Detour
    // connection back to the component, so both must grow in step.
    in.userId = static_cast<unsigned int>(builtLinks_.size());
    links.push_back(in);
    builtLinks_.emplace_back(l);
  }
  unsigned char* data = nullptr;
  int size = 0;
  std::string error;
  if (!NavMeshBuilder::CreateTileData(*geometry_, links, &data, &size, error)) {
    DebugLog::LogError("Navigation mesh couldn't be built: " + error);
    builtLinks_.clear();
    return false;
  }
  navMesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  // DT_TILE_FREE_DATA hands the tile buffer to the mesh, which then frees it on destruction; it
  // must not be freed here after a successful init.
  if (!navMesh_ || !query_ || dtStatusFailed(navMesh_->init(data, size, DT_TILE_FREE_DATA)) ||
      dtStatusFailed(query_->init(navMesh_, kQueryNodes))) {
    DebugLog::LogError("Navigation mesh couldn't be built: Detour refused the data");
    if (!navMesh_) dtFree(data);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(navMesh_);
    query_ = nullptr;
    navMesh_ = nullptr;
    builtLinks_.clear();
    return false;
  }
  return true;
}

bool NavigationSystem::EnsureBuilt() {
  // Sources are checked first because a successful Build also joins the links, leaving nothing for
  // the second branch to do.
  if (sourcesDirty_) {
    if (!sources_.empty()) {
      Build();
    } else {
      // The level that had the geometry is gone; so is its mesh.
      sourcesDirty_ = false;
      linksDirty_ = false;
      geometry_.reset();
      builtLinks_.clear();
      dtFreeNavMeshQuery(query_);
      dtFreeNavMesh(navMesh_);
      query_ = nullptr;
      navMesh_ = nullptr;
      ++generation_;
    }
  } else if (linksDirty_ && geometry_) {
    CreateDetourMesh();
  }
  return navMesh_ != nullptr;
}

int NavigationSystem::polygonCount() const {
  if (!navMesh_) return 0;
  const dtNavMesh* mesh = navMesh_;
  // The mesh is initialised from one data block, so tile 0 is the whole of it. Its count includes
  // the polygons Detour adds for off-mesh connections.
  const dtMeshTile* tile = mesh->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

void NavigationSystem::OnSceneLoaded(Scene& /*scene*/) {
  if (sourcesDirty_ || linksDirty_) EnsureBuilt();
}

// --- queries -----------------------------------------------------------------------------

Vector3 NavigationSystem::searchExtents() const {
  // Sideways the box reaches at least 1: an agent radius of 0.3 gives 1, and 0.8 gives 1.6.
  // Vertically it reaches one agent height up and down.
  return Vector3(std::max(1.0f, settings_.agentRadius * 2.0f), settings_.agentHeight,
                 std::max(1.0f, settings_.agentRadius * 2.0f));
}

void NavigationSystem::PrepareFilter(uint32_t areaMask) {
  // Detour polygon flags are 16 bits wide, so only the low half of the mask counts; kAllAreas
  // becomes 0xFFFF. The filter keeps these values for later searches until it is prepared again.
  filter_->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
  filter_->setExcludeFlags(0);
  for (int i = 0; i < 32; ++i)
    filter_->setAreaCost(i, areaCosts_[static_cast<size_t>(i)]);
}

float NavigationSystem::areaCost(int area) const {
  return area >= 0 && area < 64 ? areaCosts_[static_cast<size_t>(area)] : 1.0f;
}

void NavigationSystem::SetAreaCost(int area, float cost) {
  // Written as a negated comparison so that NaN is refused too. Detour's search estimates the
  // remaining cost by distance, and costs below 1 could make that estimate too high and the route
  // not the cheapest.
  if (area < 0 || area > 31 || !(cost >= 1.0f)) {
    DebugLog::LogError("NavMesh.SetAreaCost: area must be 0..31 and the cost at least 1");
    return;
  }
  areaCosts_[static_cast<size_t>(area)] = cost;
}

uint64_t NavigationSystem::FindNearest(const Vector3& p, Vector3& onMesh) {
  if (!query_) return 0;
  const Vector3 ext = searchExtents();
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a zero ref when the box holds no matching polygon, hence the
  // second test. onMesh is left untouched on failure. Passing &p.x relies on x, y and z being
  // adjacent floats.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &ext.x, filter_.get(), &ref, nearest)) || !ref) {
    return 0;
  }
  onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
  return ref;
}

bool NavigationSystem::ValidRef(uint64_t ref) const {
  return navMesh_ && ref && navMesh_->isValidPolyRef(static_cast<dtPolyRef>(ref));
}

// Expects start to lie on the mesh in startRef64 already; only the target is snapped here.
bool NavigationSystem::PathBetween(uint64_t startRef64, const Vector3& start, const Vector3& target,
                                   NavMeshPath& path) {
  path.ClearCorners();
  Vector3 end;
  const dtPolyRef endRef = static_cast<dtPolyRef>(FindNearest(target, end));
  const dtPolyRef startRef = static_cast<dtPolyRef>(startRef64);
  // FindNearest returns 0 without a query, so getting past this line also means query_ is set.
  if (!startRef || !endRef) return false;
  Scratch& s = *scratch_;
  int count = 0;
  const dtStatus status = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(),
                                           s.polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  // Detour still succeeds when the target can't be reached or the corridor outgrows the buffer; a
  // last polygon other than endRef reveals both cases.
  const bool partial = s.polys[count - 1] != endRef;
  if (partial) {
    // The nearest point the agent can actually reach.
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(s.polys[count - 1], &end.x, closest, nullptr))) {
      end = Vector3(closest[0], closest[1], closest[2]);
    }
  }
  int corners = 0;
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, s.polys, count, s.straight, s.flags,
                                              s.refs, &corners, kMaxCorners)) ||
      corners == 0) {
    return false;
  }
  path.corners_.reserve(static_cast<size_t>(corners));
  // Corners are packed as three floats, so corner 2 is at straight[6] to straight[8]. corners_,
  // flags_ and refs_ stay parallel, one entry each per corner.
  for (int i = 0; i < corners; ++i) {
    path.corners_.emplace_back(s.straight[i * 3], s.straight[i * 3 + 1], s.straight[i * 3 + 2]);
    path.flags_.push_back(s.flags[i]);
    path.refs_.push_back(s.refs[i]);
  }
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavigationSystem::CalculatePath(const Vector3& source, const Vector3& target,
                                     uint32_t areaMask, NavMeshPath& path) {
  // Cleared before anything can fail, so a false return never leaves the corners of an earlier
  // path.
  path.ClearCorners();
  if (!EnsureBuilt()) return false;
  PrepareFilter(areaMask);
  Vector3 start;
  const uint64_t startRef = FindNearest(source, start);
  if (!startRef) return false;
  return PathBetween(startRef, start, target, path);
}

bool NavigationSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                      uint32_t areaMask) {
  hit = NavMeshHit{};
  if (!(maxDistance > 0.0f) || !EnsureBuilt()) return false;
  PrepareFilter(areaMask);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&source.x, ext, filter_.get(), &ref, nearest)) ||
      !ref) {
    return false;
  }
  const Vector3 p(nearest[0], nearest[1], nearest[2]);
  const float d = glm::distance(p, source);
  // The search box is a cube whose corners lie beyond maxDistance. With a limit of 2, a point 1.5
  // away on both x and z is inside the box but about 2.12 away, so it is rejected.
  if (d > maxDistance) return false;
  unsigned char area = 0;
  navMesh_->getPolyArea(ref, &area);
  hit.position = p;
  hit.distance = d;
  hit.area = area;
  hit.hit = true;
  return true;
}

OffMeshLinkData NavigationSystem::LinkData(uint64_t ref, const Vector3& from,
                                           const Vector3& to) const {
  OffMeshLinkData data;
  data.startPos = from;
  data.endPos = to;
  data.valid = true;
  if (!navMesh_) return data;
  // Null when ref is an ordinary polygon; owner then keeps its default while the positions are
  // still returned.
  if (const dtOffMeshConnection* con =
          navMesh_->getOffMeshConnectionByRef(static_cast<dtPolyRef>(ref))) {
    if (con->userId < builtLinks_.size()) data.owner = builtLinks_[con->userId].get();
  }
  unsigned char area = 0;
  if (dtStatusSucceed(navMesh_->getPolyArea(static_cast<dtPolyRef>(ref), &area))) data.area = area;
  return data;
}

uint64_t NavigationSystem::MoveAlongSurface(uint64_t ref, const Vector3& from, const Vector3& to,
                                            Vector3& out) {
  // Stays the unconstrained target when there is no mesh or polygon (returns 0) or when Detour
  // fails (returns ref unchanged).
  out = to;
  if (!query_ || !ref) return 0;
  Scratch& s = *scratch_;
  float result[3];
  int visited = 0;
  if (dtStatusFailed(query_->moveAlongSurface(static_cast<dtPolyRef>(ref), &from.x, &to.x,
                                              filter_.get(), result, s.visited, &visited,
                                              kMaxVisited)) ||
      visited == 0) {
    return ref;
  }
  // The visited polygons are listed in the order crossed, so the last one becomes the position's
  // new polygon.
  const dtPolyRef last = s.visited[visited - 1];
  float h = result[1];
  // moveAlongSurface doesn't project its result onto the surface, so the height is looked up
  // separately; if that fails, the unprojected height stays.
  if (dtStatusSucceed(query_->getPolyHeight(last, result, &h))) result[1] = h;
  out = Vector3(result[0], result[1], result[2]);
  return last;
}

// --- agents ------------------------------------------------------------------------------

void NavigationSystem::OnAfterUpdate(float deltaTime) {
  if (agents_.empty()) return;
  // The result is ignored because agents tick even without a mesh.
  EnsureBuilt();
  // Indexing and re-reading the size keep the loop valid if a Tick registers an agent and agents_
  // reallocates; the newcomer is ticked in the same pass.
  for (size_t i = 0; i < agents_.size(); ++i)
    agents_[i]->Tick(deltaTime);
}

}  // namespace platform

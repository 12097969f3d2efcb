/*
 * Keeps a world's navmesh up to date, answers position and path queries on it and steps the
 * agents. Changes to sources, links or settings only set dirty_; the next frame start, scene load
 * or query then runs Build, which gathers the geometry and takes a baked mesh from the cache or
 * makes one. A path query snaps both ends to polygons, finds the polygon corridor between them and
 * pulls it into corners. Queries share query_ and the scratch buffers, so they must run one at a
 * time. During StepAgents, avoidance reads compact copies of the agents, which are refreshed after
 * each step.
 */
#include "platform/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/cost_meter.h"
#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// Build asks for two nodes per polygon, held between these limits: 1000 polygons get 4096 nodes,
// 3000 get 6000.
constexpr int kMinQueryNodes = 4096;
// Detour keeps node indices in 16 bits and refuses a larger pool.
constexpr int kMaxQueryNodes = 65535;
// A corridor cut off at this length ends short of the goal polygon, so ComputePath reports the
// path as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxStraight = 256;
constexpr int kMaxNeighbours = 6;
// Seconds ahead that agents look for each other.
constexpr float kAvoidHorizon = 2.5f;
// From this many agents on, their neighbours are found on a grid rather than by a scan.
constexpr size_t kGridFromAgents = 16;

std::string Describe(const Vector3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return buf;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

Navigation::Navigation(World& world)
    : world_(world),
      pathScratch_(kMaxPathPolys),
      straightScratch_(kMaxStraight * 3),
      straightFlags_(kMaxStraight),
      straightRefs_(kMaxStraight) {
  query_ = dtAllocNavMeshQuery();
  avoidance_.reset(dtAllocObstacleAvoidanceQuery());
  // Agents are added as circles only, hence no room for segments. If the allocation failed,
  // AvoidAgents returns the desired velocity unchanged.
  if (avoidance_) avoidance_->init(kMaxNeighbours, 0);
}

Navigation::~Navigation() {
  // The destructor body runs before the members are destroyed, so the query goes before the mesh
  // it points to.
  dtFreeNavMeshQuery(query_);
}

void Navigation::SetSettings(const NavMeshBuildSettings& settings) {
  settings_ = NavMeshBuilder::Sanitize(settings);
  dirty_ = true;
}

// These are half sizes of the search box. A radius of 0.5 and a height of 2 give (1, 2, 1), and
// the floor of 0.5 keeps the box usable for tiny agents.
Vector3 Navigation::searchExtents() const {
  const float horizontal = std::max(settings_.agentRadius * 2.0f, 0.5f);
  return Vector3(horizontal, std::max(settings_.agentHeight, 0.5f), horizontal);
}

// The query still refers to the released mesh until its next init, so code that uses query_ must
// first know that mesh_ is set.
void Navigation::DropMesh() {
  mesh_.reset();
  builtLinks_.clear();
  polygonCount_ = 0;
}

bool Navigation::Build() {
  // Cleared before the work starts, so a failed build is not repeated by every query but waits for
  // the next change.
  dirty_ = false;
  // Raised even when the build then fails, which makes remembered path ends from the previous mesh
  // stale.
  ++generation_;
  DropMesh();
  geometry_.Clear();
  bool anyWalkable = false;
  for (NavMeshSource* s : sources_) {
    // The count before and after shows what this source added; a walkable source that adds no
    // triangles does not count as ground.
    const int before = geometry_.triangleCount();
    s->AppendTriangles(geometry_);
    if (!s->walkable()) continue;
    anyWalkable = anyWalkable || geometry_.triangleCount() > before;
    if (s->shape() != NavMeshSourceShape::Mesh) continue;
    // A walkable mesh with no face pointing up is almost always wound the wrong way.
    int up = 0, down = 0;
    for (int t = before; t < geometry_.triangleCount(); ++t) {
      const float* v = geometry_.vertices.data();
      const int* i = &geometry_.indices[static_cast<size_t>(t) * 3];
      const Vector3 a(v[i[0] * 3], v[i[0] * 3 + 1], v[i[0] * 3 + 2]);
      const Vector3 b(v[i[1] * 3], v[i[1] * 3 + 1], v[i[1] * 3 + 2]);
      const Vector3 c(v[i[2] * 3], v[i[2] * 3 + 1], v[i[2] * 3 + 2]);
      // The sign of the normal's y tells the facing. For a = (0,0,0), b = (0,0,1), c = (1,0,0) it
      // is 1, so the face points up; vertical faces count as neither.
      const float ny = glm::cross(b - a, c - a).y;
      up += ny > 0.0f;
      down += ny < 0.0f;
    }
    if (up == 0 && down > 0) {
      DebugLog::LogWarning("NavMeshSource on '" + s->gameObject().name() +
                           "': every triangle faces down, so none is walkable; wind upward faces "
                           "so that cross(v1 - v0, v2 - v0) points up");
    }
  }

  std::vector<NavLinkInput> inputs;
  for (NavMeshLink* l : links_) {
    // With a radius of 0.5 and cells of 0.2, a link of width 0 attaches within 0.5 * 1.5 + 0.2 * 2
    // = 1.15 units.
    NavLinkInput in;
    in.start = l->worldStartPoint();
    in.end = l->worldEndPoint();
    // By default an end attaches to ground up to the eroded border plus a few cells away.
    in.radius = l->width() > 0.0f ? l->width() * 0.5f
                                  : settings_.agentRadius * 1.5f + settings_.cellSize * 2.0f;
    in.area = l->area();
    in.bidirectional = l->bidirectional();
    // The id is the link's position in builtLinks_, which grows in step with inputs.
    // CheckLinkEnds, FindLinkOwner and FindConnection use it to get back from a Detour connection
    // to its link, so the two lists must keep the same order.
    in.userId = static_cast<unsigned int>(builtLinks_.size());
    inputs.push_back(in);
    builtLinks_.emplace_back(l);
  }

  if (!anyWalkable) {
    lastError_ = "no walkable geometry";
    builtLinks_.clear();
    // Scenes without navigation are fine; only agents that need a mesh are told.
    if (!agents_.empty() && !reportedNoMesh_) {
      DebugLog::LogWarning(
          "Navigation: no walkable NavMeshSource in the scene; there is no navmesh for the agents");
      // Stays set until a build succeeds, so repeated rebuilds of a scene without ground warn only
      // once.
      reportedNoMesh_ = true;
    }
    return false;
  }
  // A level loaded again (or checked before) finds its mesh already baked.
  const std::string key = NavMeshCache::Key(geometry_, inputs, settings_);
  NavBuildResult result;
  if (!NavMeshCache::Shared().Find(key, result)) {
    result = NavMeshBuilder::Build(geometry_, inputs, settings_);
    NavMeshCache::Shared().Store(key, result);
  }
  if (!result.mesh) {
    lastError_ = result.error;
    builtLinks_.clear();
    DebugLog::LogError("Navigation: navmesh build failed: " + result.error);
    return false;
  }
  // Enough search nodes for every polygon, so that long paths are not cut short.
  const int nodes = std::clamp(result.polygonCount * 2, kMinQueryNodes, kMaxQueryNodes);
  if (dtStatusFailed(query_->init(result.mesh.get(), nodes))) {
    lastError_ = "query init failed";
    builtLinks_.clear();
    DebugLog::LogError("Navigation: could not set up navmesh queries");
    return false;
  }
  // Ownership is taken only after the query accepted the mesh, so a failed init leaves mesh_ null.
  // The move does not change the mesh's address, which the query has just stored.
  mesh_ = std::move(result.mesh);
  polygonCount_ = result.polygonCount;
  lastError_.clear();
  reportedNoMesh_ = false;
  CheckLinkEnds(inputs);
  return true;
}

// Only reports links that did not attach; it changes nothing in the mesh. It must run while
// builtLinks_ still matches inputs index for index.
void Navigation::CheckLinkEnds(const std::vector<NavLinkInput>& inputs) {
  const dtNavMesh& mesh = *mesh_;
  std::vector<bool> startOk(inputs.size(), false), endOk(inputs.size(), false);
  std::vector<bool> stored(inputs.size(), false);
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
      const dtOffMeshConnection& con = tile->offMeshCons[i];
      if (con.userId >= inputs.size()) continue;
      stored[con.userId] = true;
      const dtPoly& poly = tile->polys[con.poly];
      // Detour gives a connection's polygon a link with edge 0 to the ground at its start and one
      // with edge 1 to the ground at its end. A missing edge therefore tells which end found no
      // polygon.
      for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        if (tile->links[k].edge == 0) startOk[con.userId] = true;
        if (tile->links[k].edge == 1) endOk[con.userId] = true;
      }
    }
  }
  for (size_t i = 0; i < inputs.size(); ++i) {
    NavMeshLink* link = builtLinks_[i].get();
    const std::string name = link ? link->gameObject().name() : std::string("?");
    if (!stored[i] || !startOk[i]) {
      DebugLog::LogWarning("NavMeshLink on '" + name + "': start point " +
                           Describe(inputs[i].start) +
                           " is not on the navmesh; the link is unused");
    } else if (!endOk[i]) {
      DebugLog::LogWarning("NavMeshLink on '" + name + "': end point " + Describe(inputs[i].end) +
                           " is not on the navmesh; the link is unused");
    }
  }
}

// A query made right after a change rebuilds on the spot, whatever autoBuild_ says, so a single
// call can cost a whole build.
bool Navigation::EnsureBuilt() {
  if (dirty_) Build();
  return mesh_ != nullptr;
}

// On failure ref is 0 and onMesh keeps its old value.
bool Navigation::FindNearest(const Vector3& point, dtPolyRef& ref, Vector3& onMesh) {
  ref = 0;
  if (!CanSearchFrom(point)) return false;
  return QueryNearest(point, searchExtents(), ref, onMesh);
}

// Gives the same answer as FindNearest, but looks first in a small ring of recent answers, so many
// paths to one goal search for its polygon once.
bool Navigation::FindPathEnd(const Vector3& point, dtPolyRef& ref, Vector3& onMesh) {
  ref = 0;
  if (!CanSearchFrom(point)) return false;
  const Vector3 ext = searchExtents();
  // Bit for bit: the query is a function of exactly these.
  auto same = [](const Vector3& a, const Vector3& b) {
    // Comparing bytes treats 0.0 and -0.0 as different, which merely costs another search.
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
  };
  const PathEnd* answer = nullptr;
  for (const PathEnd& e : pathEnds_) {
    // The address alone would not do, because a rebuilt mesh can be allocated where the old one
    // was; the generation tells them apart.
    if (e.valid && e.generation == generation_ && e.mesh == mesh_.get() && same(e.point, point) &&
        same(e.extents, ext)) {
      answer = &e;
      break;
    }
  }
  if (!answer) {
    // The slots are reused in turn, so the oldest answer is the one overwritten.
    PathEnd& kept = pathEnds_[nextPathEnd_];
    nextPathEnd_ = (nextPathEnd_ + 1) % pathEnds_.size();
    kept = PathEnd{};
    // A failed search is kept as well, so asking again for a point off the mesh does not search
    // again.
    kept.found = QueryNearest(point, ext, kept.ref, kept.onMesh);
    kept.valid = true;
    kept.point = point;
    kept.extents = ext;
    kept.mesh = mesh_.get();
    kept.generation = generation_;
    answer = &kept;
  }
  if (!answer->found) return false;
  ref = answer->ref;
  onMesh = answer->onMesh;
  return true;
}

// May rebuild the mesh, so callers must read mesh_ and generation_ after this call, not before it.
bool Navigation::CanSearchFrom(const Vector3& point) {
  return EnsureBuilt() && std::isfinite(point.x) && std::isfinite(point.y) &&
         std::isfinite(point.z);
}

bool Navigation::QueryNearest(const Vector3& point, const Vector3& extents, dtPolyRef& ref,
                              Vector3& onMesh) {
  float nearest[3];
  const CostMeter::Scope detour(CostMeter::kDetour);
  // Detour reports success with a zero ref when the box holds no polygon, so both the status and
  // the ref are tested.
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &extents.x, &filter_, &ref, nearest)) ||
      !ref) {
    ref = 0;
    return false;
  }
  onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
  return true;
}

bool Navigation::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
  hit = NavMeshHit{};
  // Written as a negated comparison so that NaN is refused along with zero and negative distances.
  if (!EnsureBuilt() || !(maxDistance > 0.0f)) return false;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  const CostMeter::Scope detour(CostMeter::kDetour);
  if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, &filter_, &ref, nearest)) || !ref) {
    return false;
  }
  const Vector3 p(nearest[0], nearest[1], nearest[2]);
  const float d = glm::distance(p, point);
  // The search volume is a box, whose corners lie farther away than maxDistance. With a distance
  // of 1, a hit offset by (0.9, 0, 0.9) is inside the box but about 1.27 away, and is refused
  // here.
  if (d > maxDistance) return false;
  unsigned char area = 0;
  mesh_->getPolyArea(ref, &area);
  hit = NavMeshHit{p, d, area, true};
  return true;
}

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
  dtPolyRef startRef = 0;
  Vector3 start(0.0f);
  if (!FindNearest(from, startRef, start)) {
    path.ClearCorners();
    // ClearCorners leaves these two fields alone, so they are set here; even a failed path records
    // its goal and the generation it was tried on.
    path.requested_ = to;
    path.generation_ = generation_;
    return false;
  }
  return ComputePath(startRef, start, to, path);
}

// The caller supplies a start point lying on startRef, and that ref must belong to the current
// mesh. The path is emptied and marked invalid first, so every early return leaves an invalid path
// without corners.
bool Navigation::ComputePath(dtPolyRef startRef, const Vector3& start, const Vector3& to,
                             NavMeshPath& path) {
  path.corners_.clear();
  path.polys_.clear();
  path.cornerFlags_.clear();
  path.cornerRefs_.clear();
  path.cornerRoom_ = 0;
  path.requested_ = to;
  path.generation_ = generation_;
  path.status_ = NavMeshPathStatus::PathInvalid;
  dtPolyRef endRef = 0;
  Vector3 end(0.0f);
  if (!startRef || !FindPathEnd(to, endRef, end)) return false;

  const CostMeter::Scope detour(CostMeter::kDetour);
  int count = 0;
  const dtStatus st = query_->findPath(startRef, endRef, &start.x, &end.x, &filter_,
                                       pathScratch_.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(st) || count == 0) return false;
  // When the goal cannot be reached, findPath still succeeds with a corridor to the polygon it
  // found nearest to the goal. A last polygon other than endRef is what gives that away.
  const bool partial = pathScratch_[static_cast<size_t>(count - 1)] != endRef;
  if (partial) {
    float closest[3];
    // The goal lies outside a partial corridor, so the end is moved to the closest point on the
    // last polygon before the corners are pulled.
    if (dtStatusSucceed(query_->closestPointOnPoly(pathScratch_[static_cast<size_t>(count - 1)],
                                                   &end.x, closest, nullptr))) {
      end = Vector3(closest[0], closest[1], closest[2]);
    }
  }
  int ncorners = 0;
  // Pulls the corridor tight into straight stretches. The flags and refs come out in parallel with
  // the corners, three floats per corner in straightScratch_.
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, pathScratch_.data(), count,
                                              straightScratch_.data(), straightFlags_.data(),
                                              straightRefs_.data(), &ncorners, kMaxStraight)) ||
      ncorners == 0) {
    return false;
  }
  const auto corners = static_cast<size_t>(ncorners);
  path.corners_.resize(corners);
  for (size_t i = 0; i < corners; ++i) {
    const float* v = &straightScratch_[i * 3];
    path.corners_[i] = Vector3(v[0], v[1], v[2]);
  }
  path.cornerFlags_.assign(straightFlags_.begin(), straightFlags_.begin() + ncorners);
  path.cornerRefs_.assign(straightRefs_.begin(), straightRefs_.begin() + ncorners);
  path.cornerRoom_ = kMaxStraight;
  path.start_ = start;
  path.polys_.assign(pathScratch_.begin(), pathScratch_.begin() + count);
  path.end_ = end;
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

// Returns null for a polygon that is not an off-mesh connection, and also when the link behind it
// is no longer there.
NavMeshLink* Navigation::FindLinkOwner(dtPolyRef connection) const {
  if (!mesh_) return nullptr;
  const dtOffMeshConnection* con = mesh_->getOffMeshConnectionByRef(connection);
  if (!con || con->userId >= builtLinks_.size()) return nullptr;
  return builtLinks_[con->userId].get();
}

// Looks for a connection whose two ends lie within tolerance of the given points. The owner may be
// null even when this returns true; on false, owner and area are left untouched.
bool Navigation::FindConnection(const Vector3& start, const Vector3& end, float tolerance,
                                NavMeshLink*& owner, int& area) const {
  if (!mesh_) return false;
  const dtNavMesh& mesh = *mesh_;
  // Distances are compared squared, which saves a square root per end.
  const float near = tolerance * tolerance;
  auto close = [near](const float* v, const Vector3& p) {
    const float dx = v[0] - p.x, dy = v[1] - p.y, dz = v[2] - p.z;
    return dx * dx + dy * dy + dz * dz <= near;
  };
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
      const dtOffMeshConnection& con = tile->offMeshCons[i];
      const dtPoly& poly = tile->polys[con.poly];
      // Detour moves these vertices onto the ground when it attaches a connection, so they are
      // where an agent really enters and leaves, unlike the positions the link was given.
      const float* a = &tile->verts[poly.verts[0] * 3];
      const float* b = &tile->verts[poly.verts[1] * 3];
      const bool forward = close(a, start) && close(b, end);
      // The swapped match counts only for two-way connections; a one-way link must not be found
      // from its far end.
      const bool back = (con.flags & DT_OFFMESH_CON_BIDIR) && close(b, start) && close(a, end);
      if (!forward && !back) continue;
      owner = con.userId < builtLinks_.size() ? builtLinks_[con.userId].get() : nullptr;
      area = poly.getArea();
      return true;
    }
  }
  return false;
}

// Agents that are not placed yet or are crossing a link are copied as not avoidable, so the others
// walk as if they were absent.
void Navigation::Snapshot(size_t i) {
  const NavMeshAgent& a = *agents_[i];
  crowd_[i] = CrowdEntry{a.pos_,    a.velocity_,          a.radius_,
                         a.height_, a.avoidancePriority_, a.placed_ && !a.onLink_};
}

void Navigation::SnapshotAll() {
  crowd_.resize(agents_.size());
  for (size_t i = 0; i < agents_.size(); ++i)
    Snapshot(i);
}

// Returns the desired velocity untouched unless some neighbour is on course to touch this agent
// soon; only then are other velocities sampled. Positions and velocities come from crowd_, whose
// indices match agents_.
Vector3 Navigation::AvoidAgents(const NavMeshAgent& self, const Vector3& desired, float maxSpeed) {
  if (!avoidance_ || agents_.size() < 2) return desired;
  // Outside the agents' steps nobody keeps the copies current.
  if (!stepping_ || crowd_.size() != agents_.size()) SnapshotAll();
  const Vector3 here = self.pos_;
  // An agent of radius 0.5 looks 6 units ahead. StepAgents uses the same factor of 12 for the
  // grid's cell size, so the two must change together.
  const float range = self.radius_ * 12.0f;
  neighbours_.clear();
  bool threat = false;
  auto consider = [&](size_t i) {
    const CrowdEntry& other = crowd_[i];
    if (agents_[i] == &self || !other.avoidable) return;
    // Less important agents (higher numbers) are not avoided.
    if (other.priority > self.avoidancePriority_) return;
    const Vector3 d = other.pos - here;
    // Agents on different floors are skipped: two agents of height 2 ignore each other once their
    // positions are more than 2 apart vertically.
    if (std::abs(d.y) > (self.height_ + other.height) * 0.5f) return;
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    if (dist > range + other.radius) return;
    neighbours_.emplace_back(dist, i);
    // Heading for a touch within the horizon (or touching already)?
    const float reach = self.radius_ + other.radius;
    const Vector2 p(d.x, d.z);
    const Vector2 v(desired.x - other.velocity.x, desired.z - other.velocity.z);
    // Contact happens when |p - v * t| equals reach, which gives a * t^2 - 2 * b * t + c = 0. A c
    // of zero or less means they touch now. For p = (4, 0), v = (2, 0) and reach 1: c = 15, a = 4,
    // b = 8, disc = 4, so the first contact is at (8 - 2) / 4 = 1.5 seconds, within the horizon.
    const float c = glm::dot(p, p) - reach * reach;
    if (c <= 0.0f) {
      threat = true;
      return;
    }
    const float a = glm::dot(v, v);
    const float b = glm::dot(p, v);
    // A positive b means the two are closing in; the test on a avoids dividing by almost zero when
    // they move alike.
    if (a > 1e-8f && b > 0.0f) {
      const float disc = b * b - a * c;
      if (disc >= 0.0f && (b - std::sqrt(disc)) / a <= kAvoidHorizon) threat = true;
    }
  };
  if (gridActive_) {
    // The grid's cells are as wide as the farthest reach, so the cells around this agent
    // hold everyone it could see. The order they come in does not matter: the neighbours
    // are sorted below and the threat test looks at each on its own.
    grid_.ForEachNear(here.x, here.z, consider);
  } else {
    for (size_t i = 0; i < agents_.size(); ++i)
      consider(i);
  }
  if (!threat) return desired;
  // Nearest first; ties by registration order, so the choice never depends on chance.
  std::sort(neighbours_.begin(), neighbours_.end());
  // The sampler is shared by all agents, so the circles of the previous call must go first.
  avoidance_->reset();
  for (size_t k = 0; k < neighbours_.size() && k < static_cast<size_t>(kMaxNeighbours); ++k) {
    const CrowdEntry& other = crowd_[neighbours_[k].second];
    // The copies hold no desired velocity, so the actual one is passed for both.
    avoidance_->addCircle(&other.pos.x, other.radius, &other.velocity.x, &other.velocity.x);
  }
  dtObstacleAvoidanceParams params{};
  params.velBias = 0.4f;
  params.weightDesVel = 2.0f;
  params.weightCurVel = 0.75f;
  params.weightSide = 0.75f;
  params.weightToi = 2.5f;
  params.horizTime = kAvoidHorizon;
  params.gridSize = 33;
  // Each round tries a centre and 7 directions on 2 rings, 15 velocities at most, and the next
  // round narrows in around the best. Three rounds make up to 45 samples, which is the cost per
  // avoiding agent.
  params.adaptiveDivs = 7;
  params.adaptiveRings = 2;
  params.adaptiveDepth = 3;
  Vector3 result(0.0f);
  const CostMeter::Scope detour(CostMeter::kDetour);
  avoidance_->sampleVelocityAdaptive(&here.x, self.radius_, maxSpeed, &self.velocity_.x, &desired.x,
                                     &result.x, &params, nullptr);
  // Avoidance works in the ground plane, so the vertical part is dropped.
  return Vector3(result.x, 0.0f, result.z);
}

// Registering twice keeps a single entry, which would otherwise add the same triangles twice, but
// still marks the mesh dirty.
void Navigation::Register(NavMeshSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
  dirty_ = true;
}

void Navigation::Unregister(NavMeshSource* source) {
  EraseValue(sources_, source);
  dirty_ = true;
}

void Navigation::Register(NavMeshLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
  dirty_ = true;
}

void Navigation::Unregister(NavMeshLink* link) {
  EraseValue(links_, link);
  dirty_ = true;
}

void Navigation::Register(NavMeshAgent* agent) {
  // Agents are not part of the mesh, so joining or leaving does not mark it dirty.
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void Navigation::Unregister(NavMeshAgent* agent) {
  EraseValue(agents_, agent);
}

// Agents step in registration order, so each one sees the new positions of those before it and the
// old positions of those after it.
void Navigation::StepAgents(float deltaTime) {
  if (agents_.empty()) return;
  // What avoidance reads of every agent, side by side, kept current as each one steps.
  SnapshotAll();
  stepping_ = true;
  // A crowd is put on the grid; every agent that steps moves its cell with it.
  gridActive_ = avoidance_ && agents_.size() >= kGridFromAgents;
  if (gridActive_) {
    float reach = 0.0f, widest = 0.0f;
    for (const CrowdEntry& a : crowd_) {
      reach = std::max(reach, a.radius * 12.0f);
      widest = std::max(widest, a.radius);
    }
    // AvoidAgents accepts a neighbour up to its own range plus the other's radius. With all radii
    // at 0.5 that is 6 + 0.5 = 6.5, and narrower cells could miss agents that the plain scan
    // finds.
    grid_.Reset(agents_.size(), reach + widest);
    for (size_t i = 0; i < agents_.size(); ++i)
      grid_.Place(static_cast<uint32_t>(i), crowd_[i].pos.x, crowd_[i].pos.z);
  }
  // Index loop: an agent is never added or removed by another agent's step.
  for (size_t i = 0; i < agents_.size(); ++i) {
    agents_[i]->Step(deltaTime);
    if (i >= crowd_.size()) continue;
    // Copied again straight after the step, so that agents later in the loop avoid where this one
    // is now.
    Snapshot(i);
    if (gridActive_) grid_.Place(static_cast<uint32_t>(i), crowd_[i].pos.x, crowd_[i].pos.z);
  }
  // With both flags off, an AvoidAgents call outside the steps takes fresh copies and scans them
  // instead of using an outdated grid.
  gridActive_ = false;
  stepping_ = false;
}

void Navigation::OnFrameStart() {
  // When the last source is gone but a mesh remains, Build still runs, and that is what removes
  // the old mesh. With neither, dirty_ stays set and nothing is done.
  if (dirty_ && autoBuild_ && (!sources_.empty() || mesh_)) Build();
}

void Navigation::OnAfterUpdate(float deltaTime) {
  StepAgents(deltaTime);
}

void Navigation::OnSceneLoaded(Scene& /*scene*/) {
  // Builds as soon as the scene is loaded instead of waiting for the next frame start, which then
  // finds dirty_ already cleared.
  if (dirty_ && autoBuild_ && (!sources_.empty() || mesh_)) Build();
}

}  // namespace platform

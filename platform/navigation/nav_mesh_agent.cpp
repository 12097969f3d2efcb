/*
 * Moves one agent over a Detour navmesh. The agent keeps its surface point, its polygon and a
 * corridor of polygons to the target; Step turns the corridor into corners, walks along them and
 * writes the result to the transform. SetDestination only leaves a request, which Step resolves
 * after Refresh has replaced references made stale by a rebuild. On an off-mesh link StartLink
 * cuts the corridor down to the landing side, TraverseLink moves in a straight line and
 * CompleteOffMeshLink returns to surface walking. The corridor and the polygon must stay in step,
 * and corridor edits must be signalled through CorridorChanged, or a kept straight path could be
 * taken for current.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/cost_meter.h"
#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// Polygons the corridor buffer can hold; AdoptPath cuts longer paths to this.
constexpr int kMaxCorridor = 1024;
// Room for the polygons that one MoveTo reports as crossed.
constexpr int kMaxVisited = 16;
// Corner room for the path() view; steering asks for kMaxCorners instead.
constexpr int kMaxStraight = 256;
// Corners closer than this to the agent count as reached.
constexpr float kCornerReach = 0.01f;
// Frames an agent stands on a link's start that its corners do not show before it takes
// the link from there.
constexpr int kUnderfootFrames = 30;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// How near a rebuilt mesh's link must come to the ends of the one being crossed to be it.
constexpr float kSameLinkDistance = 0.25f;

std::string Describe(const Vector3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return buf;
}

// NaN, infinities and values below lo give back the fallback. The setters pass their current value
// as fallback, so a rejected call leaves the setting as it was.
float Checked(float v, float lo, const char* what, float fallback) {
  if (std::isfinite(v) && v >= lo) return v;
  DebugLog::LogWarning(std::string("NavMeshAgent: ") + what + " must be a finite number >= " +
                       std::to_string(lo) + "; keeping " + std::to_string(fallback));
  return fallback;
}

// Measures on the ground plane only. `a` points at packed x, y, z, hence index 2 for z.
float Dist2D(const float* a, const Vector3& b) {
  const float dx = a[0] - b.x, dz = a[2] - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Both buffers get their full size once and are then handed to Detour as raw arrays. How much of
// the corridor is in use is told by corridorCount_, not by the vector's size.
NavMeshAgent::NavMeshAgent() : corridor_(kMaxCorridor), visited_(kMaxVisited) {}

// --- tuning ------------------------------------------------------------------------------

void NavMeshAgent::SetSpeed(float v) {
  speed_ = Checked(v, 0.0f, "speed", speed_);
}
void NavMeshAgent::SetAcceleration(float v) {
  acceleration_ = Checked(v, 0.0f, "acceleration", acceleration_);
}
void NavMeshAgent::SetAngularSpeed(float v) {
  angularSpeed_ = Checked(v, 0.0f, "angularSpeed", angularSpeed_);
}
void NavMeshAgent::SetStoppingDistance(float v) {
  stoppingDistance_ = Checked(v, 0.0f, "stoppingDistance", stoppingDistance_);
}
void NavMeshAgent::SetRadius(float v) {
  radius_ = Checked(v, 0.0f, "radius", radius_);
}
void NavMeshAgent::SetHeight(float v) {
  height_ = Checked(v, 0.0f, "height", height_);
}
void NavMeshAgent::SetAvoidancePriority(int priority) {
  // Unlike the other setters, a bad value is moved to the nearest limit: 120 becomes 99.
  if (priority < 0 || priority > 99) {
    DebugLog::LogWarning("NavMeshAgent: avoidancePriority " + std::to_string(priority) +
                         " is outside 0..99; clamped");
  }
  avoidancePriority_ = std::clamp(priority, 0, 99);
}

void NavMeshAgent::SetBaseOffset(float v) {
  if (std::isfinite(v)) {
    baseOffset_ = v;
  } else {
    DebugLog::LogWarning("NavMeshAgent: baseOffset must be finite; keeping the old value");
  }
}

// --- life cycle --------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
  nav_ = &world().GetSystem<Navigation>();
  nav_->Register(this);
  // -1 marks that no mesh has been seen yet. The agent is not placed here but in the next Refresh.
  generation_ = -1;
  placed_ = false;
  reportedOffMesh_ = false;
  // Until the first WriteTransform there is no written version to compare with, so
  // SyncFromTransform must not take the transform for moved.
  versionKnown_ = false;
  ClearPath();
  pathPending_ = false;
  onLink_ = false;
  link_ = OffMeshLinkData{};
}

void NavMeshAgent::OnDisable() {
  // The system may be absent here, so it is looked up again and tested for null.
  if (auto* nav = world().FindSystem<Navigation>()) nav->Unregister(this);
  nav_ = nullptr;
  placed_ = false;
  ClearPath();
  pathPending_ = false;
  onLink_ = false;
  link_ = OffMeshLinkData{};
}

// --- placement ---------------------------------------------------------------------------

void NavMeshAgent::Refresh() {
  if (!nav_) return;
  // This has to come before the comparison below, as a build may change the generation.
  nav_->EnsureBuilt();
  if (generation_ == nav_->generation()) {
    // Off the mesh: try again once the object has been moved.
    if (!placed_ && nav_->hasNavMesh() && transform().version() != triedVersion_) {
      // A failed search is repeated only after the transform's version has changed, so a stranded
      // agent does not search in every step. The offset is taken off because the mesh is searched
      // at the agent's foot, not at the object's origin.
      Place(transform().position() - math::kUp * baseOffset_);
    }
    return;
  }
  // First use, or the mesh was rebuilt: polygon references are stale.
  const bool wasPlaced = placed_ && generation_ >= 0;
  // Saved before the fields are reset. Old polygon references cannot be carried over, so a wanted
  // path is asked for again from destination_ at the end of this method.
  const bool wantedPath = hasPath_ || pathPending_;
  const bool wasCrossing = wasPlaced && onLink_;
  const OffMeshLinkData crossing = link_;
  generation_ = nav_->generation();
  placed_ = false;
  poly_ = 0;
  corridorCount_ = 0;
  CorridorChanged();
  hasPath_ = false;
  pathViewValid_ = false;
  onLink_ = false;
  link_ = OffMeshLinkData{};
  if (!nav_->hasNavMesh()) {
    // Without a mesh the request is dropped, not held for a later build.
    pathPending_ = false;
    return;
  }
  NavMeshLink* owner = nullptr;
  int area = 0;
  if (wasCrossing &&
      nav_->FindConnection(crossing.startPos, crossing.endPos, kSameLinkDistance, owner, area) &&
      Place(crossing.endPos)) {
    // Half way over a link that the new mesh has too (the level was made again around it):
    // the crossing goes on to its end, and the agent walks on from there.
    onLink_ = true;
    link_ = crossing;
    // The end points stay those of the old link, because linkFrom_ and linkProgress_ were measured
    // against them. Only the owner and the area are taken from the new mesh.
    link_.owner = owner;
    link_.area = area;
  } else {
    // An agent that was on the old mesh continues from its own point, which can differ from the
    // transform when updatePosition_ is off.
    Place(wasPlaced ? pos_ : transform().position() - math::kUp * baseOffset_);
  }
  pathPending_ = placed_ && wantedPath;
}

bool NavMeshAgent::Place(const Vector3& position) {
  // Noted before the search, so that a failure also counts as tried for this version.
  triedVersion_ = transform().version();
  dtPolyRef ref = 0;
  Vector3 onMesh(0.0f);
  if (!nav_ || !nav_->FindNearest(position, ref, onMesh)) {
    placed_ = false;
    // One warning covers the whole time off the mesh; a successful placement arms it again.
    if (!reportedOffMesh_) {
      DebugLog::LogWarning("NavMeshAgent on '" + gameObject().name() + "': position " +
                           Describe(position) +
                           " is not on the navmesh; the agent stays where it is until it is "
                           "moved or warped onto the mesh");
      reportedOffMesh_ = true;
    }
    return false;
  }
  placed_ = true;
  reportedOffMesh_ = false;
  poly_ = ref;
  pos_ = onMesh;
  // The old corridor began at another polygon and cannot serve the new place.
  corridorCount_ = 0;
  CorridorChanged();
  pathViewValid_ = false;
  return true;
}

void NavMeshAgent::ReportOffMesh(const char* operation) {
  // Shares its flag with Place, so a caller that retries in every frame is reported once.
  if (reportedOffMesh_) return;
  reportedOffMesh_ = true;
  DebugLog::LogWarning("NavMeshAgent on '" + gameObject().name() + "': " + operation +
                       " needs an enabled agent on the navmesh");
}

bool NavMeshAgent::isOnNavMesh() {
  Refresh();
  return placed_;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!isActiveAndEnabled() || !nav_) {
    DebugLog::LogWarning("NavMeshAgent on '" + gameObject().name() + "': Warp on a disabled agent");
    return false;
  }
  // Brings the generation up to date first; otherwise the next Refresh would treat the mesh as new
  // and place the agent over again.
  Refresh();
  // Lets a failed warp give its own warning even if an earlier one was already logged.
  reportedOffMesh_ = false;
  ClearPath();
  pathPending_ = false;
  onLink_ = false;
  link_ = OffMeshLinkData{};
  if (!Place(position)) return false;
  // A zero heading keeps the rotation. The write also records the transform's version, so the next
  // Step does not mistake the warp for an outside move.
  WriteTransform(0.0f, Vector3(0.0f));
  return true;
}

// --- paths -------------------------------------------------------------------------------

void NavMeshAgent::ClearPath() {
  // Leaves pathPending_ and status_ alone: callers that also give up the request, or mark the path
  // invalid, do so themselves.
  hasPath_ = false;
  corridorCount_ = 0;
  CorridorChanged();
  currentSpeed_ = 0.0f;
  velocity_ = Vector3(0.0f);
  pathViewValid_ = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled() || !nav_) {
    DebugLog::LogWarning("NavMeshAgent on '" + gameObject().name() +
                         "': SetDestination on a disabled agent is ignored");
    return false;
  }
  Refresh();
  if (!placed_) {
    ReportOffMesh("SetDestination");
    return false;
  }
  destination_ = target;
  // Only notes the request; true means accepted, not reachable. A path already being followed
  // stays until the next Step resolves this, and remainingDistance() is infinite until then.
  pathPending_ = true;
  return true;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) {
  Refresh();
  if (!placed_ || !nav_) {
    path.ClearCorners();
    // A failed call still hands back the requested target, with the corners emptied.
    path.requested_ = target;
    ReportOffMesh("CalculatePath");
    return false;
  }
  // From the link's end while crossing: that is where the agent walks on.
  if (onLink_) return nav_->ComputePath(currentPoly(), link_.endPos, target, path);
  return nav_->ComputePath(currentPoly(), pos_, target, path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  Refresh();
  if (!placed_ || !nav_) {
    ReportOffMesh("SetPath");
    return false;
  }
  // A request still waiting is dropped even if the given path is then refused.
  pathPending_ = false;
  // Polygon references hold for one generation of the mesh only, so a path computed before a
  // rebuild is refused.
  if (path.generation_ != nav_->generation() || path.status_ == NavMeshPathStatus::PathInvalid ||
      path.polys_.empty()) {
    ClearPath();
    status_ = NavMeshPathStatus::PathInvalid;
    return false;
  }
  return AdoptPath(path);
}

bool NavMeshAgent::AdoptPath(const NavMeshPath& path) {
  // Of a path with 1500 polygons the first 1024 are kept, while target_ is still the path's own
  // end.
  const int n = std::min(static_cast<int>(path.polys_.size()), kMaxCorridor);
  std::copy(path.polys_.begin(), path.polys_.begin() + n, corridor_.begin());
  corridorCount_ = n;
  CorridorChanged();
  target_ = path.end_;
  // Taking over the requested point lets Refresh ask for the same path again after a rebuild, also
  // for a path that came through SetPath.
  destination_ = path.requested_;
  status_ = path.status_;
  hasPath_ = true;
  pathViewValid_ = false;
  // While crossing, pos_ is not on the surface, so there is nothing to join. A path from
  // ResolvePendingPath already starts at the link's end.
  if (onLink_) return true;
  // The path may start where the agent was when it was computed: join it to where the
  // agent stands now.
  const dtPolyRef here = poly_;
  auto it = std::find(corridor_.begin(), corridor_.begin() + corridorCount_, here);
  if (it != corridor_.begin() + corridorCount_) {
    const int skip = static_cast<int>(it - corridor_.begin());
    if (skip == 0) {
      // The corridor is the path's own: its corners are the straight path from where it
      // was computed.
      const auto& corners = path.corners_;
      const int count = static_cast<int>(corners.size());
      // The path's corners are reused only if no polygon was cut off and the three corner arrays
      // agree in length and fit the room they were computed with. Otherwise the corners are pulled
      // when they are next needed.
      if (n == static_cast<int>(path.polys_.size()) && path.cornerRoom_ > 0 &&
          count <= path.cornerRoom_ && path.cornerFlags_.size() == corners.size() &&
          path.cornerRefs_.size() == corners.size()) {
        // Stored under the path's start, not pos_: if the agent has moved since, the keys differ
        // and the corners are pulled again.
        straight_.Copy(StraightKey(path.start_), path.cornerRoom_, count, corners.data(),
                       path.cornerFlags_.data(), path.cornerRefs_.data());
      }
      return true;
    }
    // Drops the polygons already behind the agent: with A, B, C and the agent on C, skip is 2 and
    // only C remains.
    std::copy(corridor_.begin() + skip, corridor_.begin() + corridorCount_, corridor_.begin());
    corridorCount_ -= skip;
    CorridorChanged();
    return true;
  }
  // Computed from somewhere else: the same request from where the agent stands.
  if (&path != &rejoinPath_ && nav_->ComputePath(poly_, pos_, path.requested_, rejoinPath_)) {
    // The address test allows a single retry. The nested call is given rejoinPath_ itself, so if
    // that cannot be joined either it falls through to the failure below instead of recursing.
    return AdoptPath(rejoinPath_);
  }
  ClearPath();
  status_ = NavMeshPathStatus::PathInvalid;
  return false;
}

void NavMeshAgent::ResetPath() {
  ClearPath();
  pathPending_ = false;
}

void NavMeshAgent::ResolvePendingPath() {
  // Cleared before the search, so a request that fails is not tried again in the next step.
  pathPending_ = false;
  const Vector3 from = onLink_ ? link_.endPos : pos_;
  if (!nav_->ComputePath(currentPoly(), from, destination_, scratchPath_)) {
    ClearPath();
    status_ = NavMeshPathStatus::PathInvalid;
    return;
  }
  const float keepSpeed = currentSpeed_;
  AdoptPath(scratchPath_);
  currentSpeed_ = keepSpeed;
}

const NavMeshPath& NavMeshAgent::path() {
  Refresh();
  if (pathViewValid_) return pathView_;
  // Set before the early returns, so an empty view is kept too. Moves and path changes clear the
  // flag, which makes repeated reads between them cheap. The reference returned is to this one
  // view, which a later call may refill.
  pathViewValid_ = true;
  pathView_.corners_.clear();
  pathView_.polys_.clear();
  pathView_.status_ = status_;
  pathView_.generation_ = nav_ ? nav_->generation() : -1;
  pathView_.requested_ = destination_;
  pathView_.end_ = target_;
  if (!hasPath_ || !placed_ || !nav_ || corridorCount_ == 0) return pathView_;
  dtNavMeshQuery* q = nav_->detourQuery();
  if (!q) return pathView_;
  const Vector3 from = onLink_ ? link_.endPos : pos_;
  PullStraight(*q, from, kMaxStraight);
  const float* verts = straight_.verts();
  // The corners start at the landing point here, so the agent's own position goes in front to make
  // the length include the rest of the crossing.
  if (onLink_) pathView_.corners_.push_back(pos_);
  for (int i = 0; i < straight_.count(); ++i)
    pathView_.corners_.emplace_back(verts[static_cast<size_t>(i) * 3],
                                    verts[static_cast<size_t>(i) * 3 + 1],
                                    verts[static_cast<size_t>(i) * 3 + 2]);
  pathView_.polys_.assign(corridor_.begin(), corridor_.begin() + corridorCount_);
  return pathView_;
}

float NavMeshAgent::remainingDistance() {
  // A request not yet resolved must not look like an arrival, which the 0 returned for having no
  // path would do.
  if (pathPending_) return kInfinity;
  if (!hasPath_) return 0.0f;
  return path().Length();
}

Vector3 NavMeshAgent::steeringTarget() {
  Refresh();
  if (onLink_) return link_.endPos;
  if (!hasPath_ || !placed_) return pos_;
  const int n = FindCorners();
  // No corner is left when all lie within reach of the agent.
  if (n == 0) return target_;
  return Vector3(cornerVerts_[0], cornerVerts_[1], cornerVerts_[2]);
}

Vector3 NavMeshAgent::nextPosition() const {
  return pos_ + math::kUp * baseOffset_;
}

StraightPathMemo::Key NavMeshAgent::StraightKey(const Vector3& from) const {
  // The key holds what the straight path depends on. The generation is part of it because a
  // rebuilt mesh could lie at the same address as the old one.
  StraightPathMemo::Key key;
  key.from = from;
  key.to = target_;
  key.corridor = corridorVersion_;
  key.mesh = nav_ ? nav_->detourNavMesh() : nullptr;
  key.generation = nav_ ? nav_->generation() : -1;
  return key;
}

void NavMeshAgent::PullStraight(dtNavMeshQuery& q, const Vector3& from, int room) {
  const StraightPathMemo::Key key = StraightKey(from);
  // Step, steeringTarget() and path() share this memo, so a straight path already kept for the
  // same key need not be pulled again.
  if (straight_.Answers(key, room)) return;
  const CostMeter::Scope detour(CostMeter::kDetour);
  int n = 0;
  // The vectors are passed as pointers to three consecutive floats. If the query fails, n is 0 and
  // that empty answer is kept as well.
  q.findStraightPath(&from.x, &target_.x, corridor_.data(), corridorCount_, straight_.verts(room),
                     straight_.flags(room), straight_.refs(room), &n, room);
  straight_.Keep(key, room, n);
}

int NavMeshAgent::FindCorners() {
  dtNavMeshQuery* q = nav_ ? nav_->detourQuery() : nullptr;
  if (!q || corridorCount_ == 0) return 0;
  PullStraight(*q, pos_, kMaxCorners);
  // A kept answer may have more corners than the steering arrays can take.
  int n = std::min(straight_.count(), kMaxCorners);
  // Works on copies, because the corners are shifted below and the memo has to stay intact.
  std::copy_n(straight_.verts(), static_cast<size_t>(n) * 3, cornerVerts_.data());
  std::copy_n(straight_.flags(), static_cast<size_t>(n), cornerFlags_.data());
  std::copy_n(straight_.refs(), static_cast<size_t>(n), cornerRefs_.data());
  // Drop corners the agent already stands on (the first is its own position).
  int first = 0;
  // A link's start is kept even when the agent stands on it, since Step needs its flag to start
  // the link. With plain corners 0, 0.005 and 3 away, the first two are dropped and the third
  // moves to index 0.
  while (first < n &&
         !(cornerFlags_[static_cast<size_t>(first)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
         Dist2D(&cornerVerts_[static_cast<size_t>(first) * 3], pos_) < kCornerReach) {
    ++first;
  }
  if (first > 0) {
    for (int i = first; i < n; ++i) {
      const auto src = static_cast<size_t>(i), dst = static_cast<size_t>(i - first);
      std::copy_n(&cornerVerts_[src * 3], 3, &cornerVerts_[dst * 3]);
      cornerFlags_[dst] = cornerFlags_[src];
      cornerRefs_[dst] = cornerRefs_[src];
    }
    n -= first;
  }
  // Nothing beyond a link's start is steered for until the link is crossed.
  for (int i = 0; i < n; ++i) {
    if (cornerFlags_[static_cast<size_t>(i)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
      n = i + 1;
      break;
    }
  }
  return n;
}

// --- motion ------------------------------------------------------------------------------

void NavMeshAgent::MoveTo(const Vector3& target) {
  dtNavMeshQuery* q = nav_ ? nav_->detourQuery() : nullptr;
  const dtPolyRef start = currentPoly();
  // A zero reference means the agent has no polygon to start from.
  if (!q || !start) return;
  float result[3];
  int nvisited = 0;
  if (!SurfaceStep::Move(*q, nav_->queryFilter(), start, &pos_.x, &target.x, result,
                         visited_.data(), nvisited, kMaxVisited))
    return;
  if (corridorCount_ > 0) {
    const CostMeter::Scope detour(CostMeter::kDetour);
    // A move that stays on the corridor's first polygon, with the corridor as long as before,
    // is merged by putting that polygon back where it was: the corridor is the same, and a
    // straight path kept for it still holds (the agent has to stand where it was too).
    const int before = corridorCount_;
    const bool stayed = nvisited == 1 && visited_[0] == corridor_[0];
    // The crossed polygons are merged into the front of the corridor. From A, B, C, a step from A
    // into B leaves B, C; a sidestep from A into X outside it gives X, A, B, C, which leads back.
    corridorCount_ = dtMergeCorridorStartMoved(corridor_.data(), corridorCount_, kMaxCorridor,
                                               visited_.data(), nvisited);
    if (!stayed || corridorCount_ != before) CorridorChanged();
    poly_ = corridor_[0];
  } else {
    // Without a corridor, the last polygon visited is where the step ended.
    poly_ = visited_[static_cast<size_t>(nvisited - 1)];
  }
  float h = result[1];
  // If no surface height is found, the y from the step itself is kept.
  if (surface_.Height(*q, nav_->generation(), poly_, result, h)) result[1] = h;
  pos_ = Vector3(result[0], result[1], result[2]);
  pathViewValid_ = false;
}

bool NavMeshAgent::SyncFromTransform() {
  // With updatePosition_ off the object may be elsewhere on purpose, so its transform is not
  // followed.
  if (!updatePosition_ || !versionKnown_) return false;
  if (transform().version() == writtenVersion_) return false;
  // Something else moved the object: follow it over the surface.
  MoveTo(transform().position() - math::kUp * baseOffset_);
  // Marks this change as followed, so it is not applied twice.
  writtenVersion_ = transform().version();
  return true;
}

void NavMeshAgent::WriteTransform(float dt, const Vector3& heading) {
  Transform& t = transform();
  if (updatePosition_) t.SetPosition(pos_ + math::kUp * baseOffset_);
  // Without the height part the agent stays upright on slopes. A heading too short to give a
  // direction leaves the rotation alone.
  const Vector3 flat(heading.x, 0.0f, heading.z);
  if (updateRotation_ && glm::dot(flat, flat) > 1e-8f) {
    const Quaternion want = math::LookRotation(glm::normalize(flat), math::kUp);
    // At 120 degrees per second and dt = 0.02 the turn is at most 2.4 degrees; a dt of 0 turns at
    // once.
    t.SetRotation(dt > 0.0f ? math::RotateTowards(t.rotation(), want, angularSpeed_ * dt) : want);
  }
  // Read after both writes, so that neither looks like an outside move later.
  writtenVersion_ = t.version();
  versionKnown_ = true;
}

void NavMeshAgent::Step(float dt) {
  Refresh();
  if (!placed_ || !nav_ || !nav_->hasNavMesh()) return;
  if (onLink_) {
    // A new request is answered from the link's end; the crossing itself is not broken off.
    if (pathPending_) ResolvePendingPath();
    // With autoTraverse_ off the agent waits here until CompleteOffMeshLink is called.
    if (autoTraverse_) TraverseLink(dt);
    return;
  }
  // Comes before the request is resolved, so that the new path starts where the object was put.
  const bool moved = SyncFromTransform();
  if (pathPending_) ResolvePendingPath();
  if (!hasPath_) {
    velocity_ = Vector3(0.0f);
    currentSpeed_ = 0.0f;
    // Keeps the object on the mesh where the agent stands.
    if (moved || !versionKnown_) WriteTransform(dt, Vector3(0.0f));
    return;
  }

  const int n = FindCorners();
  if (StartLinkUnderfoot(n)) {
    velocity_ = Vector3(0.0f);
    WriteTransform(dt, Vector3(0.0f));
    return;
  }
  // The length left is known only if the last corner found is the path's end: from the origin
  // through (0, 0, 3) to (4, 0, 3) it is 7. Otherwise it stays infinite, which switches off the
  // arrival test and the braking.
  float toEnd = kInfinity;
  if (n > 0 && (cornerFlags_[static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END)) {
    toEnd = 0.0f;
    Vector3 from = pos_;
    for (int i = 0; i < n; ++i) {
      const Vector3 c(cornerVerts_[static_cast<size_t>(i) * 3],
                      cornerVerts_[static_cast<size_t>(i) * 3 + 1],
                      cornerVerts_[static_cast<size_t>(i) * 3 + 2]);
      toEnd += glm::distance(from, c);
      from = c;
    }
  } else if (n == 0) {
    toEnd = 0.0f;
  }
  if (toEnd <= stoppingDistance_ + 1e-4f) {
    // Arrived (or close enough): stand still and keep the path for the distance query.
    currentSpeed_ = 0.0f;
    velocity_ = Vector3(0.0f);
    WriteTransform(dt, Vector3(0.0f));
    return;
  }

  float desired = stopped_ ? 0.0f : speed_;
  // With acceleration 8 and 1 unit left before the stopping distance, the limit is sqrt(2 * 8 * 1)
  // = 4.
  if (autoBraking_ && std::isfinite(toEnd)) {
    // The highest speed from which the agent can still stop at the end.
    desired = std::min(desired,
                       std::sqrt(2.0f * acceleration_ * std::max(toEnd - stoppingDistance_, 0.0f)));
  }
  currentSpeed_ = math::MoveTowards(currentSpeed_, desired, acceleration_ * dt);
  float budget = currentSpeed_ * dt;
  // Keeps the last step from running past the stopping distance, whatever the speed.
  if (std::isfinite(toEnd)) budget = std::min(budget, toEnd - stoppingDistance_);

  if (obstacleAvoidance_ && n > 0 && currentSpeed_ > 1e-4f) {
    Vector3 toCorner = Vector3(cornerVerts_[0], cornerVerts_[1], cornerVerts_[2]) - pos_;
    toCorner.y = 0.0f;
    const float len = glm::length(toCorner);
    if (len > 1e-5f) {
      const Vector3 wanted = toCorner / len * currentSpeed_;
      const Vector3 avoid = nav_->AvoidAgents(*this, wanted, currentSpeed_);
      // An unchanged velocity means that no sidestep is called for, and the corner walk below goes
      // on. A sidestep returns early, so it cannot start a link in the same step.
      if (avoid != wanted) {
        // Sidestep this frame; the corridor follows and the next frames walk on.
        MoveTo(pos_ + avoid * dt);
        velocity_ = avoid;
        currentSpeed_ = glm::length(avoid);
        WriteTransform(dt, avoid);
        return;
      }
    }
  }

  // Walk the budget along the corners so that no corner is cut.
  Vector3 at = pos_;
  Vector3 heading(0.0f);
  dtPolyRef reachedLink = 0;
  // With a budget of 1.5 and a corner 1 unit away, 1 is spent to reach it and 0.5 goes along the
  // next segment.
  for (int i = 0; i < n && budget > 0.0f; ++i) {
    const Vector3 c(cornerVerts_[static_cast<size_t>(i) * 3],
                    cornerVerts_[static_cast<size_t>(i) * 3 + 1],
                    cornerVerts_[static_cast<size_t>(i) * 3 + 2]);
    const Vector3 seg = c - at;
    const float len = glm::length(seg);
    // A corner at the current point keeps the previous heading and avoids a division by zero.
    if (len > 1e-6f) heading = seg / len;
    const bool isLink =
        (cornerFlags_[static_cast<size_t>(i)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    if (len <= budget) {
      at = c;
      budget -= len;
      if (isLink) {
        reachedLink = cornerRefs_[static_cast<size_t>(i)];
        // What is left of the budget is not spent, as the ground walk ends at the link's start.
        break;
      }
    } else {
      at += heading * budget;
      budget = 0.0f;
    }
  }
  // Must come before StartLink, which takes pos_ as the start of the crossing and searches the
  // corridor as this move leaves it.
  MoveTo(at);
  velocity_ = heading * currentSpeed_;
  // StartLink sets the velocity and speed just computed back to zero.
  if (reachedLink) StartLink(reachedLink);
  WriteTransform(dt, heading);
}

// An agent that has come to rest on a link's very start (a step that ended a hair short of
// it, a sidestep) may no longer see the link among its corners: the straight path from
// there folds the link's start into its own start, and the agent would stand there for
// good. Once it has stood so for a moment, the link is started where it stands.
bool NavMeshAgent::StartLinkUnderfoot(int cornerCount) {
  if (!LinkUnderfoot(cornerCount)) {
    underfootFrames_ = 0;
    return false;
  }
  // Only an unbroken run counts, since the test above resets it. The first 29 steps go on as usual
  // and the 30th starts the link.
  if (++underfootFrames_ < kUnderfootFrames) return false;
  underfootFrames_ = 0;
  StartLink(corridor_[1]);
  // StartLink can return without having started, so the flag is what tells.
  return onLink_;
}

bool NavMeshAgent::LinkUnderfoot(int cornerCount) const {
  // The least that can be crossed is three polygons: the ground, the link and the landing.
  if (corridorCount_ < 3) return false;
  for (int i = 0; i < cornerCount; ++i) {
    if (cornerFlags_[static_cast<size_t>(i)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) return false;
  }
  const dtNavMesh* mesh = nav_ ? nav_->detourNavMesh() : nullptr;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (!mesh || dtStatusFailed(mesh->getTileAndPolyByRef(corridor_[1], &tile, &poly)) || !poly ||
      poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION) {
    return false;
  }
  float start[3], end[3];
  if (dtStatusFailed(
          mesh->getOffMeshConnectionPolyEndPoints(corridor_[0], corridor_[1], start, end)))
    return false;
  // Dist2D ignores height, so it is tested apart; otherwise a link on the floor above or below
  // could match.
  return Dist2D(start, pos_) < kCornerReach && std::abs(start[1] - pos_.y) <= 0.5f;
}

void NavMeshAgent::StartLink(dtPolyRef connection) {
  const dtNavMesh* mesh = nav_->detourNavMesh();
  int index = -1;
  // Begins at 1 because the polygon before the link is needed below: it tells from which side the
  // link is entered, and so which end is the start.
  for (int i = 1; i < corridorCount_; ++i) {
    if (corridor_[static_cast<size_t>(i)] == connection) {
      index = i;
      break;
    }
  }
  // A link that closes the corridor has no landing polygon to continue from.
  if (!mesh || index < 1 || index + 1 >= corridorCount_) return;
  float start[3], end[3];
  if (dtStatusFailed(mesh->getOffMeshConnectionPolyEndPoints(
          corridor_[static_cast<size_t>(index - 1)], connection, start, end))) {
    return;
  }
  unsigned char area = 0;
  mesh->getPolyArea(connection, &area);
  // The corridor continues from the polygon the link lands on.
  std::copy(corridor_.begin() + index + 1, corridor_.begin() + corridorCount_, corridor_.begin());
  // From A, B, L, C, D with the link L at index 2, three entries go and C, D remain.
  corridorCount_ -= index + 1;
  CorridorChanged();
  // From here poly_ is the landing polygon while pos_ is still on the near side, so path queries
  // during the crossing start at link_.endPos.
  poly_ = corridor_[0];
  onLink_ = true;
  link_.valid = true;
  link_.startPos = Vector3(start[0], start[1], start[2]);
  link_.endPos = Vector3(end[0], end[1], end[2]);
  link_.owner = nav_->FindLinkOwner(connection);
  link_.area = area;
  // The crossing is measured from where the agent really stands, so it does not jump to the link's
  // start first.
  linkFrom_ = pos_;
  linkProgress_ = 0.0f;
  currentSpeed_ = 0.0f;
  velocity_ = Vector3(0.0f);
  pathViewValid_ = false;
}

void NavMeshAgent::TraverseLink(float dt) {
  const float length = glm::distance(linkFrom_, link_.endPos);
  // Progress is a fraction of the length: speed 3, dt 0.1 and a length of 6 add 0.05. A link of
  // almost no length is finished at once.
  linkProgress_ = length > 1e-4f ? std::min(1.0f, linkProgress_ + speed_ * dt / length) : 1.0f;
  if (linkProgress_ >= 1.0f) {
    CompleteOffMeshLink();
    return;
  }
  // A straight crossing at the agent's speed; pos_ follows so that nextPosition does.
  const Vector3 heading = link_.endPos - linkFrom_;
  pos_ = math::Lerp(linkFrom_, link_.endPos, linkProgress_);
  velocity_ = heading / std::max(length, 1e-4f) * speed_;
  WriteTransform(dt, heading);
}

void NavMeshAgent::CompleteOffMeshLink() {
  // Makes a call outside a crossing harmless.
  if (!onLink_) return;
  onLink_ = false;
  Vector3 landing = link_.endPos;
  dtNavMeshQuery* q = nav_ ? nav_->detourQuery() : nullptr;
  // A link's end may lie slightly off the landing polygon, so it is moved to the nearest point on
  // it. If that query fails, the end itself is used.
  if (q && poly_) {
    float closest[3];
    if (dtStatusSucceed(q->closestPointOnPoly(poly_, &landing.x, closest, nullptr))) {
      landing = Vector3(closest[0], closest[1], closest[2]);
    }
  }
  pos_ = landing;
  link_ = OffMeshLinkData{};
  velocity_ = Vector3(0.0f);
  currentSpeed_ = 0.0f;
  pathViewValid_ = false;
  // Writes the landing point without turning the agent. Path and corridor are kept, so the next
  // Step walks on from the landing polygon.
  WriteTransform(0.0f, Vector3(0.0f));
}

}  // namespace platform

#include "platform/navigation/nav_mesh_agent.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool StartsLink(uint8_t flags) {
  return (flags & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
}

// Corners closer than this are the same place.
constexpr float kSamePlace = 1e-3f;

}  // namespace

// --- settings ----------------------------------------------------------------------------

void NavMeshAgent::SetSpeed(float speed) {
  if (speed >= 0.0f && std::isfinite(speed)) speed_ = speed;
}

void NavMeshAgent::SetAcceleration(float acceleration) {
  if (acceleration >= 0.0f && std::isfinite(acceleration)) acceleration_ = acceleration;
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  if (degreesPerSecond >= 0.0f && std::isfinite(degreesPerSecond)) angularSpeed_ = degreesPerSecond;
}

void NavMeshAgent::SetStoppingDistance(float distance) {
  if (distance >= 0.0f && std::isfinite(distance)) stoppingDistance_ = distance;
}

void NavMeshAgent::SetRadius(float radius) {
  if (radius >= 0.0f && std::isfinite(radius)) radius_ = radius;
}

void NavMeshAgent::SetHeight(float height) {
  if (height >= 0.0f && std::isfinite(height)) height_ = height;
}

void NavMeshAgent::SetBaseOffset(float offset) {
  if (std::isfinite(offset)) baseOffset_ = offset;
}

void NavMeshAgent::SetUpdatePosition(bool on) {
  if (updatePosition_ == on) return;
  updatePosition_ = on;
  // Handing the object back to the agent puts it where the agent is.
  if (on && onMesh_) WriteTransform(0.0f);
}

// --- life cycle --------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
  auto& system = world().GetSystem<NavigationSystem>();
  system.Register(this);
  onMesh_ = false;
  polyRef_ = 0;
  // Placed on the first tick, once the level's mesh exists.
  meshGeneration_ = system.generation_ + 1;
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(this);
  ResetPath();
  onLink_ = false;
  link_ = {};
  onMesh_ = false;
  velocity_ = Vector3(0.0f);
  currentSpeed_ = 0.0f;
}

bool NavMeshAgent::Place(bool logFailure) {
  onMesh_ = false;
  polyRef_ = 0;
  if (!system_ || !system_->EnsureBuilt()) return false;
  meshGeneration_ = system_->generation_;
  system_->PrepareFilter(areaMask_);
  Vector3 onMesh;
  const uint64_t ref =
      system_->FindNearest(transform().position() - math::kUp * baseOffset_, onMesh);
  writtenVersion_ = transform().version();
  if (!ref) {
    if (logFailure && !placeLogged_) {
      placeLogged_ = true;
      DebugLog::LogWarning("NavMeshAgent on '" + gameObject().name() +
                           "' is not close enough to the navigation mesh; it stays where it is");
    }
    return false;
  }
  placeLogged_ = false;
  onMesh_ = true;
  polyRef_ = ref;
  position_ = onMesh;
  return true;
}

// --- paths -------------------------------------------------------------------------------

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) {
  path.ClearCorners();
  if (!system_ || !Finite(target) || !system_->EnsureBuilt()) return false;
  if (meshGeneration_ != system_->generation_ || !onMesh_ || !system_->ValidRef(polyRef_)) {
    if (!Place(true)) return false;
  }
  system_->PrepareFilter(areaMask_);
  return system_->PathBetween(polyRef_, position_, target, path);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!system_ || !Finite(target)) {
    DebugLog::LogError("NavMeshAgent on '" + gameObject().name() +
                       "': SetDestination needs an enabled agent and a finite target");
    return false;
  }
  if (onLink_) {
    // Planned from the link's end once the link is completed.
    destination_ = target;
    return true;
  }
  NavMeshPath p;
  if (!CalculatePath(target, p)) {
    if (!onMesh_) {
      DebugLog::LogError("NavMeshAgent on '" + gameObject().name() +
                         "': SetDestination needs an agent on the navigation mesh");
    }
    ResetPath();
    return false;
  }
  FollowFrom(p);
  destination_ = target;
  return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  if (!system_ || path.status_ == NavMeshPathStatus::PathInvalid || path.corners_.empty()) {
    ResetPath();
    return false;
  }
  if (onLink_) {
    destination_ = path.corners_.back();
    status_ = path.status_;
    return true;
  }
  FollowFrom(path);
  return true;
}

void NavMeshAgent::FollowFrom(const NavMeshPath& path) {
  corners_ = path.corners_;
  cornerFlags_ = path.flags_;
  cornerRefs_ = path.refs_;
  status_ = path.status_;
  hasPath_ = true;
  destination_ = corners_.back();
  // Skip the start corner when the agent already stands there.
  const bool atStart = glm::distance(corners_[0], position_) < 0.05f;
  next_ = atStart && !StartsLink(cornerFlags_[0]) ? 1 : 0;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  status_ = NavMeshPathStatus::PathInvalid;
  corners_.clear();
  cornerFlags_.clear();
  cornerRefs_.clear();
  next_ = 0;
}

NavMeshPath NavMeshAgent::path() const {
  NavMeshPath p;
  p.status_ = hasPath_ ? status_ : NavMeshPathStatus::PathInvalid;
  if (!hasPath_) return p;
  p.corners_.push_back(position_);
  p.flags_.push_back(0);
  p.refs_.push_back(polyRef_);
  const size_t from = onLink_ ? linkEndIndex_ : next_;
  for (size_t i = from; i < corners_.size(); ++i) {
    p.corners_.push_back(corners_[i]);
    p.flags_.push_back(cornerFlags_[i]);
    p.refs_.push_back(cornerRefs_[i]);
  }
  return p;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  float total = 0.0f;
  Vector3 prev = position_;
  for (size_t i = onLink_ ? linkEndIndex_ : next_; i < corners_.size(); ++i) {
    total += glm::distance(prev, corners_[i]);
    prev = corners_[i];
  }
  return total;
}

Vector3 NavMeshAgent::steeringTarget() const {
  if (onLink_) return link_.endPos;
  if (!hasPath_ || next_ >= corners_.size()) return position_;
  return corners_[next_];
}

Vector3 NavMeshAgent::nextPosition() const {
  return position_ + math::kUp * baseOffset_;
}

float NavMeshAgent::DistanceToStop() const {
  float total = 0.0f;
  Vector3 prev = position_;
  for (size_t i = next_; i < corners_.size(); ++i) {
    total += glm::distance(prev, corners_[i]);
    prev = corners_[i];
    if (!autoTraverse_ && StartsLink(cornerFlags_[i]) && i + 1 < corners_.size()) break;
  }
  return total;
}

// --- placement and links -----------------------------------------------------------------

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!system_ || !Finite(position) || !system_->EnsureBuilt()) return false;
  meshGeneration_ = system_->generation_;
  system_->PrepareFilter(areaMask_);
  Vector3 onMesh;
  const uint64_t ref = system_->FindNearest(position, onMesh);
  if (!ref) {
    DebugLog::LogWarning("NavMeshAgent on '" + gameObject().name() +
                         "': Warp target is not near the navigation mesh");
    return false;
  }
  onMesh_ = true;
  polyRef_ = ref;
  position_ = onMesh;
  onLink_ = false;
  link_ = {};
  ResetPath();
  velocity_ = Vector3(0.0f);
  currentSpeed_ = 0.0f;
  WriteTransform(0.0f);
  return true;
}

void NavMeshAgent::CompleteOffMeshLink() {
  if (!onLink_ || !system_) return;
  onLink_ = false;
  const Vector3 end = link_.endPos;
  link_ = {};
  system_->PrepareFilter(areaMask_);
  Vector3 onMesh;
  const uint64_t ref = system_->FindNearest(end, onMesh);
  position_ = ref ? onMesh : end;
  if (ref) polyRef_ = ref;
  next_ = linkEndIndex_ + 1;
  velocity_ = Vector3(0.0f);
  currentSpeed_ = 0.0f;
  if (hasPath_) {
    // Walk on toward the destination from the link's end.
    NavMeshPath p;
    const Vector3 target = destination_;
    if (ref && system_->PathBetween(polyRef_, position_, target, p)) {
      FollowFrom(p);
      destination_ = target;
    }
  }
  WriteTransform(0.0f);
}

// --- movement ----------------------------------------------------------------------------

void NavMeshAgent::Tick(float dt) {
  if (!system_) return;
  if (meshGeneration_ != system_->generation_) {
    // First tick, or the mesh was rebuilt: find our place again and plan anew.
    const bool had = hasPath_;
    const Vector3 target = destination_;
    onLink_ = false;
    link_ = {};
    if (Place(true)) {
      WriteTransform(0.0f);
      if (had) SetDestination(target);
    } else {
      ResetPath();
    }
  }
  if (!onMesh_) {
    // Moved by the game since: look again.
    if (transform().version() == writtenVersion_ || !Place(true)) return;
    WriteTransform(0.0f);
  } else if (updatePosition_ && !onLink_ && transform().version() != writtenVersion_) {
    // The game moved the object: the agent follows it onto the mesh.
    const size_t keep = next_;
    if (!Place(true)) return;
    next_ = keep;
  }
  if (!(dt > 0.0f)) return;

  if (onLink_) {
    if (autoTraverse_) {
      const float length = glm::distance(link_.startPos, link_.endPos);
      linkProgress_ += speed_ * dt / std::max(length, 1e-3f);
      const Vector3 before = position_;
      position_ = math::Lerp(link_.startPos, link_.endPos, std::min(linkProgress_, 1.0f));
      velocity_ = (position_ - before) / dt;
      WriteTransform(dt);
      if (linkProgress_ >= 1.0f) CompleteOffMeshLink();
    } else {
      velocity_ = Vector3(0.0f);
    }
    return;
  }

  if (!hasPath_ || next_ >= corners_.size()) {
    velocity_ = Vector3(0.0f);
    currentSpeed_ = 0.0f;
    return;
  }

  // Speed: accelerate toward the top speed, brake to stop where the path ends (or at a link
  // the game crosses), stop early by the stopping distance.
  const float toStop = DistanceToStop();
  const bool finalStretch = toStop >= remainingDistance() - kSamePlace;
  const float stopMargin = finalStretch ? stoppingDistance_ : 0.0f;
  float wanted = isStopped_ ? 0.0f : speed_;
  if (finalStretch && remainingDistance() <= stoppingDistance_ && stoppingDistance_ > 0.0f)
    wanted = 0.0f;
  currentSpeed_ = math::MoveTowards(currentSpeed_, wanted, acceleration_ * dt);
  if ((autoBraking_ || !finalStretch) && acceleration_ > 0.0f && !isStopped_) {
    const float room = std::max(toStop - stopMargin, 0.0f);
    // Never crawl forever: the last bit is covered at a small minimum speed.
    const float brake = std::max(std::sqrt(2.0f * acceleration_ * room), 0.05f * speed_);
    currentSpeed_ = std::min(currentSpeed_, brake);
  }
  float step = currentSpeed_ * dt;
  const Vector3 before = position_;
  Vector3 goal = position_;
  bool reachedLink = false;
  while (step > 0.0f && next_ < corners_.size()) {
    const Vector3 corner = corners_[next_];
    const float d = glm::distance(goal, corner);
    if (d <= step) {
      goal = corner;
      step -= d;
      if (StartsLink(cornerFlags_[next_]) && next_ + 1 < corners_.size()) {
        reachedLink = true;
        break;
      }
      ++next_;
    } else {
      goal += (corner - goal) * (step / d);
      step = 0.0f;
    }
  }
  if (reachedLink) {
    position_ = goal;
  } else {
    Vector3 moved;
    polyRef_ = system_->MoveAlongSurface(polyRef_, position_, goal, moved);
    position_ = moved;
  }
  if (next_ >= corners_.size()) {
    position_ = corners_.back();
    currentSpeed_ = 0.0f;
  }
  velocity_ = (position_ - before) / dt;
  if (reachedLink) {
    onLink_ = true;
    linkEndIndex_ = next_ + 1;
    linkProgress_ = 0.0f;
    link_ = system_->LinkData(cornerRefs_[next_], corners_[next_], corners_[next_ + 1]);
    if (!autoTraverse_) currentSpeed_ = 0.0f;
  }
  WriteTransform(dt);
}

void NavMeshAgent::WriteTransform(float dt) {
  Transform& t = transform();
  if (updatePosition_) {
    const Vector3 want = position_ + math::kUp * baseOffset_;
    if (t.position() != want) t.SetPosition(want);
  }
  if (updateRotation_ && dt > 0.0f) {
    const Vector3 flat(velocity_.x, 0.0f, velocity_.z);
    if (glm::dot(flat, flat) > 1e-6f) {
      const Quaternion facing = math::LookRotation(flat, math::kUp);
      t.SetRotation(math::RotateTowards(t.rotation(), facing, angularSpeed_ * dt));
    }
  }
  writtenVersion_ = t.version();
}

}  // namespace platform

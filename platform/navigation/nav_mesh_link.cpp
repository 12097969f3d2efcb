/*
 * Holds the settings of one link and tells the world's Navigation system when they change.
 * Enabling the component registers it there and disabling it removes it. The setters store a
 * usable value, replacing bad input with a default and a warning, and then call Changed, which
 * marks the navigation dirty.
 */
#include "platform/navigation/nav_mesh_link.h"

#include <cmath>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

Vector3 Checked(const Vector3& p, const char* what) {
  if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) return p;
  DebugLog::LogWarning(std::string("NavMeshLink: ") + what + " is not finite; using the origin");
  return Vector3(0.0f);
}

}  // namespace

NavMeshLink::NavMeshLink(const Vector3& start, const Vector3& end, int area, bool bidirectional)
    : bidirectional_(bidirectional) {
  SetPoints(start, end);
  SetArea(area);
}

void NavMeshLink::SetStartPoint(const Vector3& p) {
  start_ = Checked(p, "start point");
  Changed();
}

void NavMeshLink::SetEndPoint(const Vector3& p) {
  end_ = Checked(p, "end point");
  Changed();
}

void NavMeshLink::SetPoints(const Vector3& start, const Vector3& end) {
  start_ = Checked(start, "start point");
  end_ = Checked(end, "end point");
  Changed();
}

// The stored points are not converted, only read in the other space from now on. With an
// unrotated, unscaled object at x = 5, a local (1, 0, 0) means world (6, 0, 0); after switching to
// world space it means (1, 0, 0).
void NavMeshLink::SetWorldSpace(bool worldSpace) {
  worldSpace_ = worldSpace;
  Changed();
}

Vector3 NavMeshLink::worldStartPoint() const {
  return worldSpace_ ? start_ : transform().TransformPoint(start_);
}

Vector3 NavMeshLink::worldEndPoint() const {
  return worldSpace_ ? end_ : transform().TransformPoint(end_);
}

void NavMeshLink::SetArea(int area) {
  if (area < 0 || area > nav_area::kMaxArea) {
    DebugLog::LogWarning("NavMeshLink: area " + std::to_string(area) +
                         " is outside 0..62; using 0");
    area = 0;
  }
  area_ = area;
  Changed();
}

void NavMeshLink::SetBidirectional(bool bidirectional) {
  bidirectional_ = bidirectional;
  Changed();
}

void NavMeshLink::SetWidth(float width) {
  // The negated test catches NaN as well as negative widths; infinity passes it and is stopped by
  // isfinite.
  if (!(width >= 0.0f) || !std::isfinite(width)) {
    DebugLog::LogWarning("NavMeshLink: width must be a finite number >= 0; using 0");
    width = 0.0f;
  }
  width_ = width;
  Changed();
}

void NavMeshLink::OnEnable() {
  world().GetSystem<Navigation>().Register(this);
}

void NavMeshLink::OnDisable() {
  if (auto* nav = world().FindSystem<Navigation>()) nav->Unregister(this);
}

void NavMeshLink::Changed() {
  // The constructor also calls setters, so this returns before world() is reached on a component
  // that is not awake.
  if (!awake()) return;
  if (auto* nav = world().FindSystem<Navigation>()) nav->MarkDirty();
}

}  // namespace platform

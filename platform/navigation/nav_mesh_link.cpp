#include "platform/navigation/nav_mesh_link.h"

#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/world.h"

namespace platform {

void NavMeshLink::OnEnable() {
  world().GetSystem<NavigationSystem>().Register(this);
}

void NavMeshLink::OnDisable() {
  if (system_) system_->Unregister(this);
}

void NavMeshLink::Changed() {
  if (system_) system_->LinksChanged();
}

void NavMeshLink::SetPoints(const Vector3& start, const Vector3& end) {
  if (!std::isfinite(start.x + start.y + start.z + end.x + end.y + end.z)) {
    DebugLog::LogError("NavMeshLink on '" + gameObject().name() + "': points must be finite");
    return;
  }
  start_ = start;
  end_ = end;
  Changed();
}

void NavMeshLink::SetArea(int area) {
  if (area < 0 || area > 31) {
    DebugLog::LogError("NavMeshLink on '" + gameObject().name() + "': area must be 0..31");
    return;
  }
  area_ = area;
  Changed();
}

void NavMeshLink::SetBidirectional(bool bidirectional) {
  bidirectional_ = bidirectional;
  Changed();
}

void NavMeshLink::SetWidth(float width) {
  if (!(width >= 0.0f) || !std::isfinite(width)) return;
  width_ = width;
  Changed();
}

Vector3 NavMeshLink::worldStart() const {
  return transform().TransformPoint(start_);
}
Vector3 NavMeshLink::worldEnd() const {
  return transform().TransformPoint(end_);
}

}  // namespace platform

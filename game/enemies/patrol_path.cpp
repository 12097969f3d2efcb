/*
 * Holds an index into the child points gathered at Awake. The getters read the point the index
 * stands on, and GetNextPatrolPoint moves it by looping or by bouncing between the ends.
 */
#include "game/enemies/patrol_path.h"

#include "game/enemies/point.h"
#include "platform/scene/game_object.h"

void PatrolPath::Awake() {
  _points.clear();
  for (Point* point : GetComponentsInChildren<Point>())
    _points.emplace_back(point);
}

const Point* PatrolPath::Current() const {
  // The range check covers the empty path, where index 0 is already out of range and the getters
  // fall back to 0 or false.
  if (destPoint < 0 || destPoint >= pointCount()) return nullptr;
  return _points[static_cast<size_t>(destPoint)].get();
}

platform::GameObject* PatrolPath::FirstPatrolPoint() const {
  const Point* first = _points.empty() ? nullptr : _points.front().get();
  return first ? &first->gameObject() : nullptr;
}

float PatrolPath::GetStayTime() const {
  const Point* p = Current();
  return p ? p->stayTime : 0.0f;
}

bool PatrolPath::GetNeedLookAtPlayer() const {
  const Point* p = Current();
  return p && p->lookAtPlayer;
}

platform::GameObject* PatrolPath::GetNextPatrolPoint() {
  const int n = pointCount();
  if (n == 0) return nullptr;
  if (_loop) {
    destPoint += 1;
    if (destPoint >= n) destPoint = 0;
  } else if (n == 1) {
    // Back and forth over a single point: nowhere else to go.
    destPoint = 0;
  } else {
    // The direction flips at an end before the step, so the initial -1 becomes +1 at index 0:
    // three points give 1, 2, 1, 0, 1.
    if (destPoint == 0 || destPoint == n - 1) dir = -dir;
    destPoint += dir;
  }
  const Point* p = Current();
  return p ? &p->gameObject() : nullptr;
}

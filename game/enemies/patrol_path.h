#pragma once
// A chain of patrol points (the Point components below it, in hierarchy order) walked as
// a loop or back and forth.

#include <vector>

#include "game/enemies/point.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

class PatrolPath : public platform::Component {
 public:
  void SetLoop(bool loop) { _loop = loop; }
  bool Loop() const { return _loop; }

  int pointCount() const { return static_cast<int>(_points.size()); }
  int DestPoint() const { return destPoint; }
  platform::GameObject* FirstPatrolPoint() const;
  float GetStayTime() const;
  bool GetNeedLookAtPlayer() const;
  // Advances to the next point and returns it (null on an empty path).
  platform::GameObject* GetNextPatrolPoint();

 protected:
  void Awake() override;

 private:
  const Point* Current() const;

  int destPoint = 0;
  std::vector<platform::Ref<Point>> _points;
  bool _loop = false;
  int dir = -1;
};

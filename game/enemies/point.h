#pragma once
// One point of a patrol path: how long a patrolling enemy stands there and whether it
// turns toward the archer meanwhile.

#include "platform/scene/component.h"

class Point : public platform::Component {
 public:
  Point() = default;
  Point(float stay, bool lookAtPlayerWhileStanding)
      : stayTime(stay), lookAtPlayer(lookAtPlayerWhileStanding) {}

  float stayTime = 0.0f;
  bool lookAtPlayer = false;
};

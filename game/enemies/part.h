#pragma once
// A hit collider of an enemy body part: which of the six parts it belongs to.

#include "game/enemies/enemy_part_type.h"
#include "platform/scene/component.h"

class Part : public platform::Component {
 public:
  Part() = default;
  explicit Part(EnemyPartType type) : _partType(type) {}
  EnemyPartType PartType() const { return _partType; }

 protected:
  EnemyPartType _partType = EnemyPartType::Body;
};

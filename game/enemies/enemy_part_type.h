#pragma once
// The six parts of an enemy's body.

enum class EnemyPartType {
  Body = 0,
  Head = 1,
  LeftHand = 2,
  RightHand = 3,
  LeftLeg = 4,
  RightLeg = 5
};

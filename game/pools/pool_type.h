#pragma once
// Keys of the object pools. The value is the registry key; the member name also names the
// pool's holder object in the scene ("Pool:EnemyBullet").

#include <string_view>

enum class PoolType : int {
  EnemyBodyPart = 0,
  EnemyHit = 1,
  EnemyHeadshot = 2,
  EnemyBullet = 3,
  EnemyArrow = 4,
  // Reserved: no pool is ever made for it, so every lookup of it fails.
  Smoke = 5,
  IceBox = 6,
  FireBox = 7,
  ExploseBox = 8,
  GunShoot = 9,
};

// The member name ("EnemyBullet"); "PoolType(<value>)" for a value outside the list.
std::string_view PoolTypeName(PoolType type);

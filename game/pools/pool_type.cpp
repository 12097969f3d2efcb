/*
 * Turns a pool key into text for holder names and failed lookups.
 */
#include "game/pools/pool_type.h"

std::string_view PoolTypeName(PoolType type) {
  // Without a default label, compilers that warn about unhandled enumerators can point out a new
  // member that has no name here.
  switch (type) {
    case PoolType::EnemyBodyPart:
      return "EnemyBodyPart";
    case PoolType::EnemyHit:
      return "EnemyHit";
    case PoolType::EnemyHeadshot:
      return "EnemyHeadshot";
    case PoolType::EnemyBullet:
      return "EnemyBullet";
    case PoolType::EnemyArrow:
      return "EnemyArrow";
    case PoolType::Smoke:
      return "Smoke";
    case PoolType::IceBox:
      return "IceBox";
    case PoolType::FireBox:
      return "FireBox";
    case PoolType::ExploseBox:
      return "ExploseBox";
    case PoolType::GunShoot:
      return "GunShoot";
  }
  return "PoolType(?)";
}

#pragma once
// The enemies' projectiles: a gun bullet (a glowing slug with a short trail; its shot shows
// a muzzle flash) and an enemy arrow (shaft, head and fletching). Both fly on a rigid body
// of mass 1 without gravity and carry no collider: the shooter has already decided what
// they hit, nothing on the way may change it.
//
//   EnemyBullet (Bullet, RigidBody, TrailRenderer)
//     Slug (MeshRenderer)
//   EnemyArrow (Bullet, RigidBody)
//     Shaft, Head, Fletching (MeshRenderer)

#include "platform/scene/prefab.h"

namespace content {

// Launch speeds, in units per second: below one unit per frame at 60 frames per second,
// so a hit is always caught within half a unit of its point.
inline constexpr float kEnemyBulletSpeed = 30.0f;
inline constexpr float kEnemyArrowSpeed = 20.0f;

const platform::Prefab& EnemyBulletPrefab();
const platform::Prefab& EnemyArrowPrefab();

}  // namespace content

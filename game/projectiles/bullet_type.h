#pragma once
// The two kinds of enemy projectile: gun bullets (with a muzzle flash) and enemy arrows.

enum class BulletType : int {
  Bullet = 0,
  Arrow = 1,
};

#pragma once
// The three bosses, each facing +z where it is placed.
//
//   BossGiant  the ordinary enemy's build at giant size (BossBigEnemy, BossBody, EnemyShoot,
//              NavMeshAgent) in dark plate: BossArmor helmet, breastplate and a tower shield
//              on the left arm; it fights where it stands.
//   BossCar (BossCar, BossShoot, BoxCollider: the chassis)
//     NormalModel / DestroyModel     an open jeep, intact and wrecked (paint flashes)
//     RollBar, Bonnet (BoxCollider, Vehicle)
//     Driver (Driver, Animator)      seated behind the wheel; six parts with DriverPart
//     Turret / Cannon (Animator, EnemyAnimationCallback, BoxCollider, Vehicle) / Muzzle
//     Smoke (ParticleSystem, off until the second hit)
//   BossHelicopter (BossHelicopter, HelicopterShoot)
//     FlyPosition, DestroyPosition   the hover point and the height it explodes below
//     Body (RigidBody kinematic until the fall, Helicopter on its colliders)
//       NormalModel / DestroyModel, MainRotor and TailRotor (HelicopterBlades), Gun / Muzzle,
//       Smoke, PassengerLeft and PassengerRight (gunmen without agents in the open doors)

#include "platform/scene/prefab.h"

namespace content {

enum class BossKind { Giant, Car, Helicopter };

struct BossSetup {
  BossKind kind = BossKind::Giant;
  // Seconds between shots of the boss's own gun.
  float reloadTime = 3.0f;
  float hitChance = 0.1f;
  int maxMissCount = 5;
  // The helicopter's hover point above where it is placed, and the height above its
  // placement below which the falling helicopter explodes.
  float hoverHeight = 7.0f;
  float destroyHeight = 1.0f;
  // Reload of the helicopter's passengers.
  float passengerReloadTime = 1.5f;
};

platform::Prefab BossPrefab(const BossSetup& setup);
const char* BossKindName(BossKind kind);
// The name the interface shows over the boss's hits bar.
const char* BossTitle(BossKind kind);

}  // namespace content

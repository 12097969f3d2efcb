#pragma once
// The ordinary enemies: a gunman (gun, bullets) and an archer (bow, enemy arrows), each in
// the outfits of content/variants.json (no armour; light: a helmet; heavy: a helmet and a
// breastplate; or any other helmet and breastplate health). Colours and flames come from the
// variants too; the layout of bones, joints and gear is this file's.
//
//   Enemy (Enemy, EnemyBody, EnemyShoot, NavMeshAgent; EnemyPatrolBehaviour when patrolling)
//     Body                      turned toward the run and the archer
//       Model (Animator, EnemyAnimationCallback, Ragdoll)
//         Torso, Head, ArmL, ArmR, LegL, LegR    ragdoll bones: RigidBody, collider,
//                                                EnemyPart, joint to the torso
//           <bone>Mesh (SkinnedMeshRenderer)     the part's visual
//         ArmR / Gun or Bow (Weapon, RigidBody, BoxCollider)
//           Muzzle                               where projectiles leave
//         Head / Helmet, Torso / Breastplate (Armor, RigidBody, BoxCollider)
//       Flames (ParticleSystem; off until the enemy burns)
//     FightPosition, FireRunSpot                 markers at offsets from the enemy
//
// Bones sit on kEnemyBoneLayer and worn gear on kEnemyGearLayer; the two never collide,
// so a helmet inside its head does not throw the falling body about.

#include <memory>
#include <optional>

#include "content/variants.h"
#include "game/enemies/armor_set_type.h"
#include "platform/animation/animator_controller.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/scene/prefab.h"

class Armor;
class Enemy;
class EnemyBody;

namespace content {

inline constexpr int kEnemyBoneLayer = 9;
inline constexpr int kEnemyGearLayer = 10;

enum class EnemyKind { Gunman, Archer };

struct EnemySetup {
  EnemyKind kind = EnemyKind::Gunman;
  // WithoutArmor, LightArmor or HeavyArmor (MediumArmor dresses like LightArmor).
  ArmorSetType outfit = ArmorSetType::WithoutArmor;
  // Markers in the enemy's own frame (x right, z forward).
  platform::Vector3 fightPositionOffset{0.0f};
  platform::Vector3 fireRunOffset{0.0f, 0.0f, -6.0f};
  float reloadTime = 1.0f;
  float hitChance = 0.1f;
  int maxMissCount = 5;
  // Running speed of the agent.
  float speed = 3.5f;
  // Walks a patrol path (an EnemyPatrolBehaviour on the root, given its path after the
  // enemy is placed) until its wave fights.
  bool patrol = false;
  // Its variants (content/variants.json), as a level file resolved them. Unset: the shipped
  // look of its kind, the shipped outfit named after `outfit` (the pieces worn and their
  // health; `outfit` stays the set the game scores) and the shipped flames.
  std::optional<EnemyLookVariant> look;
  std::optional<OutfitVariant> pieces;
  std::optional<FlameLookVariant> flames;
};

platform::Prefab EnemyPrefab(const EnemySetup& setup);

// The glint that lights at a shooter's muzzle or bow just before its shot (ShotTelegraph),
// switched off; the caller hands it to the shooter's telegraph.
inline constexpr float kShotGlintSize = 0.35f;
platform::GameObject* MakeShotGlint(platform::World& world, platform::GameObject& muzzle);

// Other classes on the ordinary enemy's build (the big boss, the helicopter's passengers).
// Unset makers add the ordinary classes.
struct EnemyClasses {
  Enemy* (*enemy)(platform::GameObject& root) = nullptr;
  EnemyBody* (*body)(platform::GameObject& root) = nullptr;
  Armor* (*armor)(platform::GameObject& piece) = nullptr;
  // Without one the enemy fights where it stands.
  bool agent = true;
  platform::MaterialPtr cloth;
  platform::MaterialPtr metal;
};
platform::GameObject* BuildEnemyOf(platform::World& world, const EnemySetup& setup,
                                   const EnemyClasses& classes);
// "Movement" (0 standing, 1 walking, 2 running, 3 burning run), triggers "Shoot" (its clip
// calls Shoot at the shot frame), "ShootOther", "Threat" (its clip calls EndReacting at its
// end) and "Fired".
std::shared_ptr<const platform::AnimatorController> EnemyAnimatorController();
// Seconds from the "Shoot" trigger to the shot frame.
inline constexpr float kEnemyShootClipLength = 0.5f;
inline constexpr float kEnemyShotFrame = 0.6f;

}  // namespace content

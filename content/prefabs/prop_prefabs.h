#pragma once
// The props a level places among its waves: the three arrow boxes, a crate and a barrel
// that break into flying pieces, dynamite, and a patch of flames. Each stands on the ground
// at its origin. Props sit on kPropLayer; the pieces of a broken prop on kDebrisLayer,
// which passes through props (the intact prop's collider stays where it was).
//
//   <Kind>ArrowBox (ArrowBox, BoxCollider)
//     Crate, Bands, Emblem, Arrows            (MeshRenderer)
//   Crate / Barrel (BreakableObject, collider)
//     Intact                                  the whole prop's look
//     Broken (Destruction; inactive)          the pieces: RigidBody, BoxCollider, mesh
//   Dynamite (Dynamite, BoxCollider)          blows up with ExploseWithAftermath
//     Sticks, Tape, Fuse (sparks)
//   Fire (Fire, kinematic RigidBody, trigger SphereCollider, flames, glow)

#include <string_view>

#include "game/projectiles/arrow_type.h"
#include "platform/scene/prefab.h"

namespace content {

inline constexpr int kPropLayer = 11;
inline constexpr int kDebrisLayer = 12;

// Blast of a dynamite.
inline constexpr int kDynamiteDamage = 5;
inline constexpr float kDynamiteRadius = 5.0f;
// Reach of a patch of flames: what it touches burns.
inline constexpr float kFireRadius = 0.6f;

// The box that hands over the arrow of `type` (Fire, Freeze or Explose; Default gives the
// ordinary arrow and shows no burst).
const platform::Prefab& ArrowBoxPrefab(ArrowType type);
const platform::Prefab& CratePrefab();
const platform::Prefab& BarrelPrefab();
const platform::Prefab& DynamitePrefab();
const platform::Prefab& FirePrefab();

// A prop template by its name ("FireArrowBox", "FreezeArrowBox", "ExploseArrowBox",
// "CommonArrowBox", "Crate", "Barrel", "Dynamite", "Fire"), for level files; null when
// there is none of that name.
const platform::Prefab* PropPrefabByName(std::string_view name);

}  // namespace content

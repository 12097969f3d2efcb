#pragma once
// The player's arrows, one template per kind. Each flies on a rigid body of mass 1 without
// gravity in the engine's continuous mode, so it goes straight to the aimed point and
// never passes through what it meets; its collider runs from the tip (the arrow's origin)
// back along the shaft.
//
//   <Kind>Arrow (Arrow or its kind, RigidBody, BoxCollider)
//     Flight                    hidden at impact; the trail draws from launch
//       (TrailRenderer, TrailClear)
//       Shaft, Head, Fletching  (MeshRenderer)
//       kind's extras           Fire: Flames + glow; Freeze: Frost + glow;
//                               Explose: Charge, Fuse sparks
//
// The four differ at a glance in flight: a pale trail and red fletching for the ordinary
// arrow, a burning head and orange trail for fire, an icy head and blue trail for the
// freezing arrow, a red charge behind the head and a smoky trail for the explosive one.

#include "game/projectiles/arrow_type.h"
#include "platform/scene/prefab.h"

namespace content {

// Launch speed of the player's arrows, in units per second (the same for every kind).
inline constexpr float kPlayerArrowSpeed = 30.0f;
// The fastest arrow the bow gives.
inline constexpr float kFastestArrowSpeed = kPlayerArrowSpeed;
// Length of the arrow's shaft, tip to nock.
inline constexpr float kArrowLength = 0.8f;
// Radius of the explosive arrow's blast and of the freezing arrow's burst.
inline constexpr float kExploseArrowRadius = 5.0f;
inline constexpr float kFreezeArrowRadius = 3.0f;

const platform::Prefab& CommonArrowPrefab();
const platform::Prefab& FireArrowPrefab();
const platform::Prefab& FreezeArrowPrefab();
const platform::Prefab& ExploseArrowPrefab();
// The template of a kind.
const platform::Prefab& ArrowPrefab(ArrowType type);

}  // namespace content

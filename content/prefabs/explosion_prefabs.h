#pragma once
// The blasts and the freezing burst made where something explodes. Each acts once when
// activated and removes itself when its effect has played (its duration plus 1 s).
//
//   Explose (Explose, ParticleSystem: fireball)        the explosive arrow's blast
//     Sparks (ParticleSystem)
//   ExploseWithAftermath (ExploseWithAftermath, ParticleSystem: fireball)   dynamite
//     Sparks (ParticleSystem)
//     Smoke (ParticleSystem, started as the blast begins to wait)
//   FreezeExplose (FreezeExplose, ParticleSystem: icy burst)   the freezing arrow's burst
//     Shards (ParticleSystem)

#include "platform/scene/prefab.h"

namespace content {

// Seconds the fireball, the smoke and the icy burst play.
inline constexpr float kExploseDuration = 1.0f;
inline constexpr float kAftermathDuration = 2.5f;
inline constexpr float kFreezeExploseDuration = 1.0f;

const platform::Prefab& ExplosePrefab();
const platform::Prefab& ExploseWithAftermathPrefab();
const platform::Prefab& FreezeExplosePrefab();

}  // namespace content

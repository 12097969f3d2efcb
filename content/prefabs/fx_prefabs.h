#pragma once
// The short effects the fights show, each a one-shot particle burst that plays when its
// object is switched on and stops by itself, with the FxPool component that brings it
// back to its pool (EnemyPartFxPool on the body-part burst):
//
//   EnemyBodyPartFx  pieces flying off a torn-off part, landing and lying a moment, with a
//                    bright pop (its caller sets size, material and the mesh it emits from)
//   EnemyHitFx       red pieces of an arrow striking flesh and a white pop
//   EnemyHeadshotFx  more and bigger pieces with a golden pop
//   IceBoxFx         icy shards from a shot ice box
//   FireBoxFx        flames rising from a shot fire box
//   ExploseBoxFx     fireball and smoke of a shot explosive box
//   GunShootFx       a gun's muzzle flash

#include "game/pools/fx_presenter.h"
#include "platform/scene/prefab.h"

namespace content {

const platform::Prefab& EnemyBodyPartFxPrefab();
const platform::Prefab& EnemyHitFxPrefab();
const platform::Prefab& EnemyHeadshotFxPrefab();
const platform::Prefab& IceBoxFxPrefab();
const platform::Prefab& FireBoxFxPrefab();
const platform::Prefab& ExploseBoxFxPrefab();
const platform::Prefab& GunShootFxPrefab();

// The seven effect templates with the start amounts a level uses.
FxPresenter::Records StandardFxRecords();

}  // namespace content

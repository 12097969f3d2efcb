#include "content/prefabs/explosion_prefabs.h"

#include "content/prefabs/prefab_kit.h"
#include "content/prefabs/sound_cues.h"
#include "game/pools/explose.h"
#include "game/pools/explose_with_aftermath.h"
#include "game/pools/freeze_explose.h"
#include "game/pools/light_flash.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::ParticleSystem;
using platform::World;

kit::ParticleLook Fireball() {
  kit::ParticleLook look;
  look.name = "ExploseFireball";
  look.from = Color(1.0f, 0.8f, 0.3f, 1.0f);
  look.to = Color(0.3f, 0.2f, 0.15f, 0.0f);
  look.burst = 90;
  look.duration = kExploseDuration;
  look.lifetimeMin = 0.45f;
  look.lifetimeMax = 0.95f;
  look.speedMin = 2.5f;
  look.speedMax = 7.0f;
  look.sizeMin = 0.5f;
  look.sizeMax = 1.1f;
  look.sizeEnd = 0.4f;
  look.gravity = -0.15f;
  look.radius = 0.6f;
  return look;
}

kit::ParticleLook Sparks() {
  kit::ParticleLook look;
  look.name = "ExploseSparks";
  look.from = Color(1.0f, 0.95f, 0.6f, 1.0f);
  look.to = Color(1.0f, 0.45f, 0.1f, 0.0f);
  look.burst = 50;
  look.duration = kExploseDuration;
  look.lifetimeMin = 0.4f;
  look.lifetimeMax = 0.9f;
  look.speedMin = 6.0f;
  look.speedMax = 12.0f;
  look.sizeMin = 0.05f;
  look.sizeMax = 0.1f;
  look.gravity = 1.0f;
  look.radius = 0.3f;
  look.streaks = true;
  return look;
}

// The bright moment a blast goes off: a big flash sprite at its heart and a light that
// lights up what stands around it, both gone in a third of a second.
void AddBlastFlash(World& world, GameObject& root, const Color& color) {
  GameObject* flash = world.CreateGameObject("Flash", &root.transform());
  kit::ParticleLook look;
  look.name = "ExploseFlash";
  look.from = color;
  look.to = color.WithAlpha(0.0f);
  look.burst = 1;
  look.duration = 0.05f;
  look.lifetimeMin = look.lifetimeMax = 0.22f;
  look.speedMin = look.speedMax = 0.0f;
  look.sizeMin = look.sizeMax = 5.0f;
  look.sizeEnd = 1.6f;
  look.radius = 0.0f;
  look.maxParticles = 1;
  kit::AddParticles(*flash, look);
  GameObject* light = world.CreateGameObject("FlashLight", &root.transform());
  light->transform().SetLocalPosition(platform::Vector3(0, 1.0f, 0));
  kit::AddGlow(*light, color, 0.0f, 14.0f);
  light->AddComponent<LightFlash>();
}

ParticleSystem* AddBlast(World& world, GameObject& root) {
  AddBlastFlash(world, root, Color(1.0f, 0.92f, 0.7f, 1.0f));
  ParticleSystem* fireball = kit::AddParticles(root, Fireball());
  GameObject* sparks = world.CreateGameObject("Sparks", &root.transform());
  kit::AddParticles(*sparks, Sparks());
  return fireball;
}

GameObject* BuildExplose(World& world) {
  GameObject* root = world.CreateGameObject("Explose");
  ParticleSystem* fireball = AddBlast(world, *root);
  root->AddComponent<Explose>(fireball);
  AddBlastSounds(*root, false);
  return root;
}

GameObject* BuildExploseWithAftermath(World& world) {
  GameObject* root = world.CreateGameObject("ExploseWithAftermath");
  ParticleSystem* fireball = AddBlast(world, *root);
  GameObject* smokeObject = world.CreateGameObject("Smoke", &root->transform());
  kit::ParticleLook smoke;
  smoke.name = "ExploseSmoke";
  smoke.from = Color(0.35f, 0.33f, 0.32f, 0.8f);
  smoke.to = Color(0.55f, 0.55f, 0.55f, 0.0f);
  smoke.rate = 28.0f;
  smoke.duration = kAftermathDuration;
  smoke.playOnEnable = false;
  smoke.lifetimeMin = 1.2f;
  smoke.lifetimeMax = 2.0f;
  smoke.speedMin = 0.4f;
  smoke.speedMax = 1.2f;
  smoke.sizeMin = 0.6f;
  smoke.sizeMax = 1.2f;
  smoke.sizeEnd = 2.0f;
  smoke.gravity = -0.12f;
  smoke.radius = 0.8f;
  ParticleSystem* aftermath = kit::AddParticles(*smokeObject, smoke);
  root->AddComponent<ExploseWithAftermath>(fireball, aftermath);
  return root;
}

GameObject* BuildFreezeExplose(World& world) {
  GameObject* root = world.CreateGameObject("FreezeExplose");
  kit::ParticleLook burst;
  burst.name = "FreezeExploseCloud";
  burst.from = Color(0.85f, 0.96f, 1.0f, 0.95f);
  burst.to = Color(0.4f, 0.7f, 1.0f, 0.0f);
  burst.burst = 80;
  burst.duration = kFreezeExploseDuration;
  burst.lifetimeMin = 0.5f;
  burst.lifetimeMax = 1.0f;
  burst.speedMin = 2.0f;
  burst.speedMax = 5.0f;
  burst.sizeMin = 0.35f;
  burst.sizeMax = 0.8f;
  burst.sizeEnd = 0.3f;
  burst.gravity = 0.1f;
  burst.radius = 0.5f;
  ParticleSystem* cloud = kit::AddParticles(*root, burst);
  AddBlastFlash(world, *root, Color(0.75f, 0.92f, 1.0f, 1.0f));
  GameObject* shardsObject = world.CreateGameObject("Shards", &root->transform());
  kit::ParticleLook shards;
  shards.name = "FreezeExploseShards";
  shards.from = Color(1.0f, 1.0f, 1.0f, 1.0f);
  shards.to = Color(0.55f, 0.85f, 1.0f, 0.0f);
  shards.burst = 40;
  shards.duration = kFreezeExploseDuration;
  shards.lifetimeMin = 0.4f;
  shards.lifetimeMax = 0.8f;
  shards.speedMin = 5.0f;
  shards.speedMax = 9.0f;
  shards.sizeMin = 0.05f;
  shards.sizeMax = 0.12f;
  shards.gravity = 0.8f;
  shards.radius = 0.2f;
  shards.streaks = true;
  kit::AddParticles(*shardsObject, shards);
  root->AddComponent<FreezeExplose>(cloud);
  AddBlastSounds(*root, true);
  return root;
}

}  // namespace

const platform::Prefab& ExplosePrefab() {
  static const platform::Prefab prefab{"Explose", BuildExplose};
  return prefab;
}

const platform::Prefab& ExploseWithAftermathPrefab() {
  static const platform::Prefab prefab{"ExploseWithAftermath", BuildExploseWithAftermath};
  return prefab;
}

const platform::Prefab& FreezeExplosePrefab() {
  static const platform::Prefab prefab{"FreezeExplose", BuildFreezeExplose};
  return prefab;
}

}  // namespace content

/*
 * Assembles three one-shot blasts: a fireball with sparks, the same with smoke that follows, and
 * an icy burst with shards. Each builder makes a root, adds particle systems with numbers from the
 * shipped variants and ends by giving the root's component the systems it works with. AddBlast is
 * the part the two fiery blasts share, and AddBlastFlash is common to all three. The prefab
 * functions keep one template each, whose builder runs anew for every instance.
 */
#include "content/prefabs/explosion_prefabs.h"

#include "content/prefabs/prefab_kit.h"
#include "content/prefabs/sound_cues.h"
#include "content/variants.h"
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

// A blast's particles as the variants file gives them, under the template's material name.
kit::ParticleLook Effect(const char* name, const EffectParticlesVariant& e, float duration) {
  // Fields not set here, such as playOnEnable and maxParticles, keep their defaults; a caller that
  // needs others must change the result before AddParticles, as the smoke does.
  kit::ParticleLook look;
  look.name = name;
  look.from = e.from;
  look.to = e.to;
  look.burst = e.burst;
  look.rate = e.rate;
  look.duration = duration;
  look.lifetimeMin = e.lifetimeMin;
  look.lifetimeMax = e.lifetimeMax;
  look.speedMin = e.speedMin;
  look.speedMax = e.speedMax;
  look.sizeMin = e.sizeMin;
  look.sizeMax = e.sizeMax;
  look.sizeEnd = e.sizeEnd;
  look.gravity = e.gravity;
  look.radius = e.radius;
  look.streaks = e.streaks;
  return look;
}

// The bright moment a blast goes off: a big flash sprite at its heart and a light that
// lights up what stands around it, both gone in a third of a second.
void AddBlastFlash(World& world, GameObject& root, const Color& color) {
  GameObject* flash = world.CreateGameObject("Flash", &root.transform());
  // One sprite without speed or spread, so it stays exactly at the heart of the blast.
  kit::ParticleLook look;
  look.name = "ExploseFlash";
  look.from = color;
  look.to = color.WithAlpha(0.0f);
  look.burst = 1;
  look.duration = 0.05f;
  // Longer than the 0.05 s duration, which limits the emitting and not the life of the sprite
  // already out.
  look.lifetimeMin = look.lifetimeMax = 0.22f;
  look.speedMin = look.speedMax = 0.0f;
  look.sizeMin = look.sizeMax = 5.0f;
  look.sizeEnd = 1.6f;
  look.radius = 0.0f;
  look.maxParticles = 1;
  kit::AddParticles(*flash, look);
  // An object of its own, so that the light can sit 1 unit above the blast and reach the tops of
  // things around it.
  GameObject* light = world.CreateGameObject("FlashLight", &root.transform());
  light->transform().SetLocalPosition(platform::Vector3(0, 1.0f, 0));
  kit::AddGlow(*light, color, 0.0f, 14.0f);
  light->AddComponent<LightFlash>();
}

// Only the fireball is returned, because the root's component needs it; flash and sparks play on
// their own as children.
ParticleSystem* AddBlast(World& world, GameObject& root) {
  const BlastLookVariant& blast = Variants::Shipped().blast;
  AddBlastFlash(world, root, blast.flash);
  ParticleSystem* fireball =
      kit::AddParticles(root, Effect("ExploseFireball", blast.fireball, kExploseDuration));
  GameObject* sparks = world.CreateGameObject("Sparks", &root.transform());
  kit::AddParticles(*sparks, Effect("ExploseSparks", blast.sparks, kExploseDuration));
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
  kit::ParticleLook smoke =
      Effect("ExploseSmoke", Variants::Shipped().blast.smoke, kAftermathDuration);
  // Otherwise the smoke would start together with the fireball. The component below gets both
  // systems, so it can start the smoke later.
  smoke.playOnEnable = false;
  ParticleSystem* aftermath = kit::AddParticles(*smokeObject, smoke);
  root->AddComponent<ExploseWithAftermath>(fireball, aftermath);
  return root;
}

// Here the main system is the cloud on the root; shards and flash are children that the component
// is not told about.
GameObject* BuildFreezeExplose(World& world) {
  GameObject* root = world.CreateGameObject("FreezeExplose");
  const FreezeBurstLookVariant& look = Variants::Shipped().freezeBurst;
  kit::ParticleLook burst = Effect("FreezeExploseCloud", look.cloud, kFreezeExploseDuration);
  ParticleSystem* cloud = kit::AddParticles(*root, burst);
  AddBlastFlash(world, *root, look.flash);
  GameObject* shardsObject = world.CreateGameObject("Shards", &root->transform());
  kit::AddParticles(*shardsObject,
                    Effect("FreezeExploseShards", look.shards, kFreezeExploseDuration));
  root->AddComponent<FreezeExplose>(cloud);
  AddBlastSounds(*root, true);
  return root;
}

}  // namespace

// The reference stays valid for the rest of the program, so callers may keep it.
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

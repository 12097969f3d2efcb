/*
 * Makes the short particle effects for hits, broken boxes and gun shots. A BurstLook, with a
 * FlashLook where a pop is wanted, goes through FxTemplate into a prefab; its build step, BuildFx,
 * puts the burst on the root, the flash on a child and a pool component beside the burst. The
 * templates refer to the looks and do not copy them, so looks have to be constants that outlive
 * them. StandardFxRecords gathers the seven prefabs for the presenter.
 */
#include "content/prefabs/fx_prefabs.h"

#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/prop_prefabs.h"
#include "game/pools/enemy_part_fx_pool.h"
#include "game/pools/fx_pool.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::Color;
using platform::Material;
using platform::ParticleSystem;

// What sets one burst apart from another.
struct BurstLook {
  const char* name;
  Color from;
  Color to;
  // Both the size of the single burst and the particle limit, so the whole burst always fits.
  int count;
  float lifetimeMin;
  float lifetimeMax;
  float speedMin;
  float speedMax;
  float sizeMin;
  float sizeMax;
  // A share of normal gravity; a negative value makes particles rise, as the fire box does with
  // -0.4.
  float gravity;
  float radius;
  // Has no effect when chunks is set, which is tested first.
  bool streaks;
  // Pieces: lit boxes that tumble, land on the floor under the effect, lie there and
  // shrink away over the last part of their lifetime.
  bool chunks = false;
  // Read only for chunks.
  float spin = 0.0f;
  // The share of its life a particle keeps its full size. At 0.7, a piece that lives 2 s begins to
  // shrink after 1.4 s.
  float holdSize = 0.0f;
  // A factor on the starting size: a 0.25 particle with 0.2 ends at 0.05, and 0 makes it vanish
  // completely.
  float sizeEnd = 0.2f;
};

// A quick bright pop at the centre of an effect, so that it reads on a phone screen even
// when its pieces are small there.
struct FlashLook {
  Color color;
  float size;
  float lifetime;
};

// Sets up one burst that fires as soon as the object is enabled, which suits pooled objects:
// switching one on again replays it.
ParticleSystem* AddBurst(platform::GameObject& go, const BurstLook& look) {
  auto* ps = go.AddComponent<ParticleSystem>();
  ps->main.loop = false;
  // Only needs to cover the burst at time 0; the particles live on for their own lifetimes.
  ps->main.duration = 0.1f;
  ps->main.playOnEnable = true;
  ps->main.startLifetimeMin = look.lifetimeMin;
  ps->main.startLifetimeMax = look.lifetimeMax;
  ps->main.startSpeedMin = look.speedMin;
  ps->main.startSpeedMax = look.speedMax;
  ps->main.startSizeMin = look.sizeMin;
  ps->main.startSizeMax = look.sizeMax;
  ps->main.startColor = look.from;
  ps->main.gravityModifier = look.gravity;
  ps->main.maxParticles = look.count;
  // Particles already thrown keep their course in the world even if the effect's object is moved.
  ps->main.simulationSpace = platform::ParticleSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, look.count}};
  ps->shape.type = platform::ParticleShapeType::Sphere;
  ps->shape.radius = look.radius;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = look.from;
  ps->colorOverLifetime.end = look.to;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.start = 1.0f;
  ps->sizeOverLifetime.end = look.sizeEnd;
  ps->sizeOverLifetime.from = look.holdSize;
  // Only pieces collide. The layers they may land on are not set here but on the pool component,
  // in BuildFx.
  if (look.chunks) {
    ps->main.startSpinMax = look.spin;
    ps->collision.enabled = true;
    ps->collision.bounce = 0.35f;
    ps->collision.friction = 0.35f;
  }
  auto material = Material::Create(std::string(look.name) + " Particles", Color::White());
  material->SetShader("particle");
  ps->render.material = material;
  // Chunks win over streaks, and plain billboards are what remains.
  ps->render.mode = look.chunks    ? platform::ParticleRenderMode::Chunk
                    : look.streaks ? platform::ParticleRenderMode::StretchedBillboard
                                   : platform::ParticleRenderMode::Billboard;
  return ps;
}

// A child object is needed because the burst already occupies the root's particle system. The
// root's name goes into the material's name, so the root must be named first.
void AddFlash(platform::World& world, platform::GameObject& root, const FlashLook& flash) {
  platform::GameObject* go = world.CreateGameObject("Flash", &root.transform());
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 0.05f;
  ps->main.playOnEnable = true;
  ps->main.SetStartLifetime(flash.lifetime);
  ps->main.SetStartSpeed(0.0f);
  ps->main.SetStartSize(flash.size);
  ps->main.startColor = flash.color;
  ps->main.maxParticles = 1;
  ps->main.simulationSpace = platform::ParticleSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 1}};
  // A point with zero speed keeps the sprite at the centre of the effect.
  ps->shape.type = platform::ParticleShapeType::Point;
  ps->colorOverLifetime.enabled = true;
  // Fades by alpha alone; white leaves the tint to the start colour.
  ps->colorOverLifetime.start = Color::White();
  ps->colorOverLifetime.end = Color(1.0f, 1.0f, 1.0f, 0.0f);
  ps->sizeOverLifetime.enabled = true;
  // The sprite swells as it fades: a flash of size 0.8 grows from 0.48 to 1.04.
  ps->sizeOverLifetime.start = 0.6f;
  ps->sizeOverLifetime.end = 1.3f;
  auto material = Material::Create(std::string(root.name()) + " Flash", Color::White());
  material->SetShader("particle");
  ps->render.material = material;
}

// Builds one instance. The flash may be null, and the pool type decides which pool component the
// root gets.
platform::GameObject* BuildFx(platform::World& world, const BurstLook& look, PoolType pool,
                              const FlashLook* flash) {
  platform::GameObject* root = world.CreateGameObject(look.name);
  AddBurst(*root, look);
  if (flash) AddFlash(world, *root, *flash);
  // Body parts have their own pool class, which takes no type. It must still be found as an
  // FxPool, since the body part look has chunks and the lookup below is not checked for null.
  if (pool == PoolType::EnemyBodyPart)
    root->AddComponent<EnemyPartFxPool>();
  else
    root->AddComponent<FxPool>(pool);
  // Pieces land on whatever lies under the effect: the ground or a prop, not an enemy.
  if (look.chunks) {
    // Starts from the default ray layers and clears one bit for each excluded layer: 1 << 9 for
    // bones, 1 << 10 for gear, and the debris bit. Another layer that pieces should fall through
    // needs its bit added here.
    root->GetComponent<FxPool>()->floorLayers =
        platform::Physics::kDefaultRaycastLayers &
        ~((1u << kEnemyBoneLayer) | (1u << kEnemyGearLayer) | (1u << kDebrisLayer));
  }
  return root;
}

// Pieces of the part itself (its caller gives them the enemy's look), thrown out, landing
// and lying a moment before they shrink away.
const BurstLook kBodyPart{
    .name = "EnemyBodyPartFx",
    .from = Color(1.0f, 1.0f, 1.0f, 1.0f),
    .to = Color(1.0f, 1.0f, 1.0f, 1.0f),
    .count = 14,
    .lifetimeMin = 1.6f,
    .lifetimeMax = 2.4f,
    .speedMin = 1.5f,
    .speedMax = 3.5f,
    .sizeMin = 0.12f,
    .sizeMax = 0.24f,
    .gravity = 1.0f,
    .radius = 0.15f,
    .streaks = false,
    .chunks = true,
    .spin = 12.0f,
    .holdSize = 0.7f,
    .sizeEnd = 0.0f,
};
// Gone after 0.12 s, while the pieces last at least 1.6 s, so the pop marks only the moment of the
// break.
const FlashLook kBodyPartFlash{
    .color = Color(1.0f, 0.95f, 0.8f, 0.9f), .size = 0.9f, .lifetime = 0.12f};

// Bright red pieces of an arrow striking flesh, with a white pop where it struck.
const BurstLook kHit{
    .name = "EnemyHitFx",
    .from = Color(1.0f, 0.12f, 0.08f, 1.0f),
    .to = Color(0.9f, 0.05f, 0.05f, 1.0f),
    .count = 14,
    .lifetimeMin = 0.7f,
    .lifetimeMax = 1.1f,
    .speedMin = 2.0f,
    .speedMax = 4.0f,
    .sizeMin = 0.08f,
    .sizeMax = 0.15f,
    .gravity = 1.0f,
    .radius = 0.05f,
    .streaks = false,
    .chunks = true,
    .spin = 14.0f,
    .holdSize = 0.5f,
    .sizeEnd = 0.0f,
};
const FlashLook kHitFlash{.color = Color(1.0f, 1.0f, 1.0f, 1.0f), .size = 0.8f, .lifetime = 0.15f};

// A head shot: more and bigger pieces and a bigger, golden pop.
const BurstLook kHeadshot{
    .name = "EnemyHeadshotFx",
    .from = Color(1.0f, 0.15f, 0.1f, 1.0f),
    .to = Color(1.0f, 0.3f, 0.2f, 1.0f),
    .count = 24,
    .lifetimeMin = 0.8f,
    .lifetimeMax = 1.3f,
    .speedMin = 3.0f,
    .speedMax = 5.5f,
    .sizeMin = 0.1f,
    .sizeMax = 0.18f,
    .gravity = 1.0f,
    .radius = 0.08f,
    .streaks = false,
    .chunks = true,
    .spin = 16.0f,
    .holdSize = 0.5f,
    .sizeEnd = 0.0f,
};
// At 1.4 it is nearly twice the size of an ordinary hit's flash, which is 0.8.
const FlashLook kHeadshotFlash{
    .color = Color(1.0f, 0.9f, 0.4f, 1.0f), .size = 1.4f, .lifetime = 0.2f};
// No chunks, so these are flat sprites that fall with full gravity, pass through the floor and
// fade to nothing by alpha.
const BurstLook kIceBox{
    .name = "IceBoxFx",
    .from = Color(0.7f, 0.92f, 1.0f, 1.0f),
    .to = Color(0.35f, 0.7f, 1.0f, 0.0f),
    .count = 50,
    .lifetimeMin = 0.5f,
    .lifetimeMax = 0.9f,
    .speedMin = 3.0f,
    .speedMax = 6.0f,
    .sizeMin = 0.1f,
    .sizeMax = 0.25f,
    .gravity = 1.0f,
    .radius = 0.4f,
    .streaks = false,
};
// Slow sprites with negative gravity drift upward like flames, turning from yellow to a
// transparent red.
const BurstLook kFireBox{
    .name = "FireBoxFx",
    .from = Color(1.0f, 0.85f, 0.3f, 1.0f),
    .to = Color(0.9f, 0.2f, 0.05f, 0.0f),
    .count = 60,
    .lifetimeMin = 0.5f,
    .lifetimeMax = 1.0f,
    .speedMin = 1.0f,
    .speedMax = 3.0f,
    .sizeMin = 0.2f,
    .sizeMax = 0.45f,
    .gravity = -0.4f,
    .radius = 0.5f,
    .streaks = false,
};
// The fastest and largest sprites of these looks, with the most particles; the end colour is a
// transparent grey, so the fire turns to smoke as it fades.
const BurstLook kExploseBox{
    .name = "ExploseBoxFx",
    .from = Color(1.0f, 0.7f, 0.2f, 1.0f),
    .to = Color(0.25f, 0.22f, 0.2f, 0.0f),
    .count = 80,
    .lifetimeMin = 0.6f,
    .lifetimeMax = 1.2f,
    .speedMin = 4.0f,
    .speedMax = 8.0f,
    .sizeMin = 0.3f,
    .sizeMax = 0.7f,
    .gravity = 0.2f,
    .radius = 0.6f,
    .streaks = false,
};
// The only look with streaks: sparks stretched along their flight that are gone within 0.1 s, too
// short a time for gravity to matter.
const BurstLook kGunShoot{
    .name = "GunShootFx",
    .from = Color(1.0f, 0.95f, 0.6f, 1.0f),
    .to = Color(1.0f, 0.5f, 0.1f, 0.0f),
    .count = 10,
    .lifetimeMin = 0.05f,
    .lifetimeMax = 0.1f,
    .speedMin = 2.0f,
    .speedMax = 4.0f,
    .sizeMin = 0.08f,
    .sizeMax = 0.16f,
    .gravity = 0.0f,
    .radius = 0.03f,
    .streaks = true,
};

// One template per look; the look lives as long as the program.
platform::Prefab FxTemplate(const char* name, const BurstLook& look, PoolType pool,
                            const FlashLook* flash = nullptr) {
  // The look is captured by reference and the flash by pointer, and both are read at every build.
  // Passing a temporary would leave the template with a dangling reference.
  return platform::Prefab{
      name, [&look, pool, flash](platform::World& w) { return BuildFx(w, look, pool, flash); }};
}

}  // namespace

// The pool type given here is what makes BuildFx choose EnemyPartFxPool.
const platform::Prefab& EnemyBodyPartFxPrefab() {
  static const platform::Prefab prefab =
      FxTemplate("EnemyBodyPartFx", kBodyPart, PoolType::EnemyBodyPart, &kBodyPartFlash);
  return prefab;
}

const platform::Prefab& EnemyHitFxPrefab() {
  static const platform::Prefab prefab =
      FxTemplate("EnemyHitFx", kHit, PoolType::EnemyHit, &kHitFlash);
  return prefab;
}

const platform::Prefab& EnemyHeadshotFxPrefab() {
  static const platform::Prefab prefab =
      FxTemplate("EnemyHeadshotFx", kHeadshot, PoolType::EnemyHeadshot, &kHeadshotFlash);
  return prefab;
}

// Passes no flash, like the other box effects and the gun shot, so its root has no Flash child.
const platform::Prefab& IceBoxFxPrefab() {
  static const platform::Prefab prefab = FxTemplate("IceBoxFx", kIceBox, PoolType::IceBox);
  return prefab;
}

const platform::Prefab& FireBoxFxPrefab() {
  static const platform::Prefab prefab = FxTemplate("FireBoxFx", kFireBox, PoolType::FireBox);
  return prefab;
}

const platform::Prefab& ExploseBoxFxPrefab() {
  static const platform::Prefab prefab =
      FxTemplate("ExploseBoxFx", kExploseBox, PoolType::ExploseBox);
  return prefab;
}

const platform::Prefab& GunShootFxPrefab() {
  static const platform::Prefab prefab = FxTemplate("GunShootFx", kGunShoot, PoolType::GunShoot);
  return prefab;
}

// Asking for the records also creates any template not made before. A new effect needs a record
// here as well as its prefab function, or the presenter gets only that record's default.
FxPresenter::Records StandardFxRecords() {
  FxPresenter::Records records;
  records.enemyBodyPartFx = {EnemyBodyPartFxPrefab(), 4};
  records.enemyHitFx = {EnemyHitFxPrefab(), 6};
  records.enemyHeadshotFx = {EnemyHeadshotFxPrefab(), 3};
  records.iceBoxFx = {IceBoxFxPrefab(), 1};
  records.fireBoxFx = {FireBoxFxPrefab(), 1};
  records.exploseBoxFx = {ExploseBoxFxPrefab(), 2};
  records.gunShootFx = {GunShootFxPrefab(), 10};
  return records;
}

}  // namespace content

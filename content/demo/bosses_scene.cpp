/*
 * Builds the boss demo in one pass: camera, light and ground, then the pools and the archer, then
 * the three bosses. The pointers returned for the bosses are kept because the vehicles are set
 * fighting and the giant and the car are handed to a helper that strikes them later.
 */
#include "content/demo/bosses_scene.h"

#include "content/demo/boss_demo_hits.h"
#include "content/demo/demo_kit.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/boss_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "game/bosses/boss.h"
#include "game/bosses/boss_body.h"
#include "game/bosses/boss_car.h"
#include "platform/scene/world.h"

namespace content {

void BuildBossesScene(platform::World& world, platform::Scene& /*scene*/) {
  using platform::Vector3;
  // Tilted 16 degrees down from height 7, the view's centre meets the ground about 24.4 units
  // ahead, near z 16.4, between the car at 14 and the helicopter at 24.
  demo::AddCamera(world, Vector3(0.0f, 7.0f, -8.0f), Vector3(16.0f, 0.0f, 0.0f),
                  demo::Color(0.55f, 0.72f, 0.92f));
  demo::AddSun(world, Vector3(50.0f, -30.0f, 0.0f));
  demo::AddMeadow(world);
  world.Instantiate(LevelPoolsPrefab());
  world.Instantiate(ArcherPrefab());

  const platform::Quaternion facing = platform::math::Euler(0.0f, 200.0f, 0.0f);
  BossSetup giant;
  giant.kind = BossKind::Giant;
  platform::GameObject* giantObject = world.Instantiate(
      BossPrefab(giant), Vector3(-3.2f, 0.0f, 9.0f), platform::math::Euler(0.0f, 160.0f, 0.0f));
  BossSetup car;
  car.kind = BossKind::Car;
  platform::GameObject* carObject =
      world.Instantiate(BossPrefab(car), Vector3(3.0f, 0.0f, 14.0f), facing);
  BossSetup helicopter;
  helicopter.kind = BossKind::Helicopter;
  helicopter.hoverHeight = 4.0f;
  platform::GameObject* heliObject = world.Instantiate(
      BossPrefab(helicopter), Vector3(-2.0f, 0.0f, 24.0f), platform::math::Euler(0, 170.0f, 0));
  // The vehicles start fighting at once: the cannon turns, the rotors spin up.
  for (platform::GameObject* go : {carObject, heliObject}) {
    // Both the object and its Boss are tested, so a prefab that yields neither is passed over.
    if (Boss* boss = go ? go->GetComponent<Boss>() : nullptr) boss->StartAggro();
  }
  // One counted hit each once they have woken, so the fight is under way.
  world.CreateGameObject("DemoHits")
      ->AddComponent<BossDemoHits>(giantObject ? giantObject->GetComponent<BossBody>() : nullptr,
                                   carObject ? carObject->GetComponent<BossCar>() : nullptr);
}

}  // namespace content

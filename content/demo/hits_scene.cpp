/*
 * Lays out a small fight for HitsShowcase: the game loop, pools, archer and level interface, then
 * four enemies at hand-picked places. The enemies are gathered in table order and handed to the
 * showcase, whose timed script addresses them by index. Everything the script relies on therefore
 * comes from the order of one table.
 */
#include "content/demo/hits_scene.h"

#include "content/demo/demo_kit.h"
#include "content/demo/hits_showcase.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_interface_prefab.h"
#include "content/prefabs/level_pools_prefab.h"
#include "game/core/game_loop.h"
#include "game/ui/tutorial.h"
#include "platform/scene/world.h"

namespace content {

void BuildHitsScene(platform::World& world, platform::Scene& /*scene*/) {
  using platform::Vector3;
  // Where the first-person view looks from, toward the enemies.
  demo::AddCamera(world, Vector3(0.2f, 1.9f, -1.0f), Vector3(6.0f, 0.0f, 0.0f),
                  demo::Color(0.55f, 0.72f, 0.92f));
  demo::AddSun(world, Vector3(50.0f, -30.0f, 0.0f));
  demo::AddMeadow(world);
  world.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
  world.Instantiate(LevelPoolsPrefab());
  world.Instantiate(ArcherPrefab(), Vector3(0, 0, -3.0f), platform::math::Identity());
  // A player who has been through the first level: no how-to-play card over the fight.
  world.prefs().SetInt(Tutorial::kCompleteKey, 1);
  world.Instantiate(LevelInterfacePrefab());

  struct Placed {
    EnemyKind kind;
    ArmorSetType outfit;
    Vector3 at;
    float yaw;
  };
  // HitsShowcase::Script picks by position: 0 takes the body arrow, 1 the two head arrows, 2 the
  // blast, and 3 is told to attack. Reordering the rows changes which enemy gets which hit.
  const Placed placed[] = {
      {EnemyKind::Gunman, ArmorSetType::WithoutArmor, Vector3(0.8f, 0, 8), 180.0f},
      {EnemyKind::Archer, ArmorSetType::LightArmor, Vector3(-1.0f, 0, 9), 180.0f},
      {EnemyKind::Gunman, ArmorSetType::HeavyArmor, Vector3(2.6f, 0, 13), 200.0f},
      {EnemyKind::Gunman, ArmorSetType::WithoutArmor, Vector3(-1.6f, 0, 8.5f), 170.0f},
  };
  std::vector<platform::GameObject*> enemies;
  for (const Placed& p : placed) {
    EnemySetup setup;
    setup.kind = p.kind;
    setup.outfit = p.outfit;
    // Given to all four enemies, though the script orders just the last one to attack; a chance of
    // 1.0 leaves no shot to luck.
    setup.hitChance = 1.0f;
    setup.reloadTime = 1.2f;
    enemies.push_back(
        world.Instantiate(EnemyPrefab(setup), p.at, platform::math::Euler(0, p.yaw, 0)));
  }
  // Setting the targets after AddComponent is early enough, because the script waits half a second
  // before it first reads them.
  world.CreateGameObject("Showcase")->AddComponent<HitsShowcase>()->SetTargets(enemies);
}

}  // namespace content

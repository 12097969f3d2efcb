/*
 * Sets six enemies in two fans around the origin, one fan per enemy kind and one outfit per step,
 * with the archer and the level pools beside them. Positions are computed from an angle and a
 * distance, so the spacing is tuned in the two formulas rather than in a table.
 */
#include "content/demo/enemies_scene.h"

#include <cmath>

#include "content/demo/demo_kit.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "platform/scene/world.h"

namespace content {

void BuildEnemiesScene(platform::World& world, platform::Scene& /*scene*/) {
  using platform::Vector3;
  demo::AddCamera(world, Vector3(0.0f, 6.5f, -7.5f), Vector3(24.0f, 0.0f, 0.0f),
                  demo::Color(0.55f, 0.72f, 0.92f));
  demo::AddSun(world, Vector3(50.0f, -30.0f, 0.0f));
  demo::AddMeadow(world);
  world.Instantiate(LevelPoolsPrefab());
  world.Instantiate(ArcherPrefab());

  // Gunmen on the left, archers on the right, outfits getting heavier outwards.
  const ArmorSetType outfits[] = {ArmorSetType::WithoutArmor, ArmorSetType::LightArmor,
                                  ArmorSetType::HeavyArmor};
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 3; ++i) {
      EnemySetup setup;
      setup.kind = side == 0 ? EnemyKind::Gunman : EnemyKind::Archer;
      setup.outfit = outfits[i];
      // Degrees from +z, negative on the left: 6, 15 and 24 for the three outfits, while the
      // distance below grows 6, 8, 10. The last enemy on the right lands at about (4.1, 0, 9.1).
      const float angle = (side == 0 ? -1.0f : 1.0f) * (6.0f + 9.0f * static_cast<float>(i));
      const float radians = angle * platform::math::kDeg2Rad;
      const float distance = 6.0f + 2.0f * static_cast<float>(i);
      const Vector3 at(std::sin(radians) * distance, 0.0f, std::cos(radians) * distance);
      // A yaw equal to the angle would look away from the origin, so the extra 180 turns the
      // figure to face it.
      world.Instantiate(EnemyPrefab(setup), at, platform::math::Euler(0.0f, angle + 180.0f, 0.0f));
    }
  }
}

}  // namespace content

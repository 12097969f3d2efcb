// The game's physics set-up belongs to the world, not to the templates that need it.

#include "content/game_physics.h"

#include <gtest/gtest.h>

#include "content/game_scenes.h"
#include "content/prefabs/enemy_prefabs.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

TEST(GamePhysics, GameWorldsIgnoreBoneAndGearPairsBeforeAnyEnemyExists) {
  platform::World world;
  // The query takes no world, so this first makes sure the pair still collides in a new one;
  // otherwise the check after registering would prove nothing.
  EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(content::kEnemyBoneLayer,
                                                          content::kEnemyGearLayer));
  // No scene is loaded and no enemy made here, so registering alone has to set the pair.
  content::RegisterGameScenes(world);
  EXPECT_TRUE(platform::Physics::GetIgnoreLayerCollision(content::kEnemyBoneLayer,
                                                         content::kEnemyGearLayer));
  // Gear still meets everything else, the ground included.
  EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(content::kEnemyGearLayer, 0));
  EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(content::kEnemyBoneLayer, 0));
}

// RegisterGameScenes is left out on purpose: a prefab that set the pair itself would show up here.
TEST(GamePhysics, BuildingAnEnemyLeavesTheLayerMatrixAlone) {
  platform::World world;
  world.Instantiate(content::EnemyPrefab(content::EnemySetup{}));
  EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(content::kEnemyBoneLayer,
                                                          content::kEnemyGearLayer));
}

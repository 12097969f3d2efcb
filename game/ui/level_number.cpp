/*
 * Asks the current world on each call; a missing world also gives 1.
 */
#include "game/ui/level_number.h"

#include "game/core/load_system.h"

int LoadedLevelNumber() {
  platform::World* world = platform::World::TryCurrent();
  const LoadSystem* loader = world ? world->FindObjectOfType<LoadSystem>() : nullptr;
  return loader ? loader->Level() : 1;
}

/*
 * Turns a BossSetup into a prefab: a name and a function that builds the chosen boss when the
 * prefab is instantiated. Whichever builder runs, its root then passes through one shared step
 * that adds the health component with the boss's title.
 */
#include "content/prefabs/boss_prefabs.h"

#include "content/prefabs/boss_prefab_kit.h"
#include "game/bosses/boss_health.h"
#include "platform/scene/world.h"

namespace content {

using boss_kit::BuildCar;
using boss_kit::BuildGiant;
using boss_kit::BuildHelicopter;
using platform::World;

const char* BossKindName(BossKind kind) {
  switch (kind) {
    case BossKind::Giant:
      return "giant";
    case BossKind::Car:
      return "car";
    case BossKind::Helicopter:
      return "helicopter";
  }
  // Reached only by a value outside the enum.
  return "giant";
}

const char* BossTitle(BossKind kind) {
  switch (kind) {
    case BossKind::Giant:
      return "IRON GIANT";
    case BossKind::Car:
      return "ARMOURED CAR";
    case BossKind::Helicopter:
      return "GUNSHIP";
  }
  return "BOSS";
}

platform::Prefab BossPrefab(const BossSetup& setup) {
  // Each boss carries its name and hit count for the interface's bar.
  auto named = [setup](platform::GameObject* root) {
    // A null root is passed on untouched, so the caller sees the failed build.
    if (root) root->AddComponent<BossHealth>(BossTitle(setup.kind));
    return root;
  };
  switch (setup.kind) {
    case BossKind::Car:
      // The setup is captured by value because the prefab can outlive the caller's reference.
      return platform::Prefab{"BossCar",
                              [setup, named](World& w) { return named(BuildCar(w, setup)); }};
    case BossKind::Helicopter:
      return platform::Prefab{
          "BossHelicopter", [setup, named](World& w) { return named(BuildHelicopter(w, setup)); }};
    case BossKind::Giant:
      // Leaves the switch for the shared return below, which also makes a giant for a value
      // outside the enum.
      break;
  }
  return platform::Prefab{"BossGiant",
                          [setup, named](World& w) { return named(BuildGiant(w, setup)); }};
}

}  // namespace content

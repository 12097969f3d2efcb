#include "content/prefabs/boss_prefabs.h"

#include "content/prefabs/boss_prefab_kit.h"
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
  return "giant";
}

platform::Prefab BossPrefab(const BossSetup& setup) {
  switch (setup.kind) {
    case BossKind::Car:
      return platform::Prefab{"BossCar", [setup](World& w) { return BuildCar(w, setup); }};
    case BossKind::Helicopter:
      return platform::Prefab{"BossHelicopter",
                              [setup](World& w) { return BuildHelicopter(w, setup); }};
    case BossKind::Giant:
      break;
  }
  return platform::Prefab{"BossGiant", [setup](World& w) { return BuildGiant(w, setup); }};
}

}  // namespace content

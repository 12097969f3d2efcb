/*
 * Turns a wave's prop entry into a live object: its kind, and for an arrow box its arrow, selects
 * a template, which is then instantiated with the wave's transform as parent.
 */
#include "content/level_props.h"

#include "content/prefabs/prop_prefabs.h"
#include "platform/math/math.h"
#include "platform/scene/world.h"

namespace content {
namespace {

const platform::Prefab& TemplateOf(const PropDef& prop) {
  switch (prop.kind) {
    case PropDef::Kind::ArrowBox:
      switch (prop.arrow) {
        case PropDef::Arrow::Freeze:
          return ArrowBoxPrefab(ArrowType::Freeze);
        case PropDef::Arrow::Explosive:
          return ArrowBoxPrefab(ArrowType::Explose);
        // A box with no arrow set gets the fire template, the same as one that names fire.
        case PropDef::Arrow::Fire:
        case PropDef::Arrow::None:
          break;
      }
      return ArrowBoxPrefab(ArrowType::Fire);
    case PropDef::Kind::Crate:
      return CratePrefab();
    case PropDef::Kind::Barrel:
      return BarrelPrefab();
    case PropDef::Kind::Fire:
      return FirePrefab();
    case PropDef::Kind::Dynamite:
      // Also the way out for a value outside the enum, since every path must return a reference.
      break;
  }
  return DynamitePrefab();
}

}  // namespace

platform::GameObject* PlaceProp(platform::World& world, platform::GameObject& wave,
                                const PropDef& prop) {
  return world.Instantiate(TemplateOf(prop), prop.position,
                           platform::math::Euler(0.0f, prop.yaw, 0.0f), &wave.transform());
}

}  // namespace content

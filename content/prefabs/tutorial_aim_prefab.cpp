#include "content/prefabs/tutorial_aim_prefab.h"

#include "content/prefabs/prefab_kit.h"
#include "game/ui/tutorial_aim.h"

namespace content {

using platform::GameObject;
using platform::PrimitiveShape;
using platform::Vector3;

GameObject* PlaceTutorialAim(platform::World& world, Wave& wave, const Vector3& position) {
  // Drawn over the scene: neither the archer nor the scenery may hide what to shoot at.
  static const platform::MaterialPtr paint = [] {
    platform::MaterialPtr m =
        kit::Paint("TutorialAim", platform::Color(1.0f, 0.25f, 0.2f, 1.0f), 1.2f);
    m->SetShader("overlay");
    return m;
  }();
  GameObject* mark = world.CreateGameObject("TutorialAim", &wave.transform());
  mark->transform().SetPosition(position);
  GameObject* aim = world.CreateGameObject("Aim", &mark->transform());
  aim->transform().SetLocalPosition(Vector3(0.0f));
  // Four ticks round a centre dot; the symbol turns about its own z axis.
  constexpr float kReach = 0.32f;
  kit::AddMesh(world, *aim, "Tick Up", PrimitiveShape::Box, Vector3(0, kReach, 0),
               Vector3(0.06f, 0.26f, 0.02f), paint);
  kit::AddMesh(world, *aim, "Tick Down", PrimitiveShape::Box, Vector3(0, -kReach, 0),
               Vector3(0.06f, 0.26f, 0.02f), paint);
  kit::AddMesh(world, *aim, "Tick Left", PrimitiveShape::Box, Vector3(-kReach, 0, 0),
               Vector3(0.26f, 0.06f, 0.02f), paint);
  kit::AddMesh(world, *aim, "Tick Right", PrimitiveShape::Box, Vector3(kReach, 0, 0),
               Vector3(0.26f, 0.06f, 0.02f), paint);
  kit::AddMesh(world, *aim, "Dot", PrimitiveShape::Box, Vector3(0), Vector3(0.1f, 0.1f, 0.02f),
               paint);
  mark->AddComponent<TutorialAim>()->SetParts(aim, &wave);
  return mark;
}

}  // namespace content

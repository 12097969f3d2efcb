/*
 * Builds the sample level as a root with two coloured unit blocks, one for winning and one for
 * losing, and a Level component on the root that receives both.
 */
#include "content/prefabs/sample_level_prefab.h"

#include "content/prefabs/prefab_kit.h"
#include "game/devtools/level.h"
#include "game/devtools/sample_level_object.h"
#include "platform/physics/box_collider.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vector3;

// The collider and the SampleLevelObject sit on the named object itself, while the visible block
// is a child mesh at its origin, so what is seen and what is pressed share one place.
SampleLevelObject* Sample(platform::World& world, GameObject& parent, const char* name,
                          const Vector3& position, const platform::Color& color) {
  GameObject* go = world.CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(position);
  kit::AddMesh(world, *go, "Block", platform::PrimitiveShape::Box, Vector3(0), Vector3(1),
               kit::Paint(name, color));
  go->AddComponent<platform::BoxCollider>();
  return go->AddComponent<SampleLevelObject>();
}

GameObject* BuildSampleLevel(platform::World& world) {
  GameObject* root = world.CreateGameObject("SampleLevel");
  SampleLevelObject* win = Sample(world, *root, "WinSample", Vector3(-1.0f, 0, 0),
                                  platform::Color(0.25f, 0.74f, 0.42f, 1));
  SampleLevelObject* lose = Sample(world, *root, "LoseSample", Vector3(1.0f, 0, 0),
                                   platform::Color(0.95f, 0.36f, 0.38f, 1));
  // Both arguments have the same type, so the win sample must stay first; swapped, the green block
  // would stand for the loss.
  root->AddComponent<Level>()->SetParts(win, lose);
  return root;
}

}  // namespace

const platform::Prefab& SampleLevelPrefab() {
  static const platform::Prefab prefab{"SampleLevel", BuildSampleLevel};
  return prefab;
}

}  // namespace content

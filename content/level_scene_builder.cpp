#include "content/level_scene_builder.h"

#include <functional>
#include <map>

#include "content/ground_body.h"
#include "content/level_info.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "game/core/game_loop.h"
#include "platform/math/math.h"
#include "platform/render/mesh_renderer.h"

namespace content {
namespace {

using SingletonMaker = std::function<void(platform::GameObject&)>;

const std::map<std::string, SingletonMaker>& SingletonMakers() {
  static const std::map<std::string, SingletonMaker> makers = {
      {"GameLoop", [](platform::GameObject& go) { go.AddComponent<GameLoop>(); }},
  };
  return makers;
}

}  // namespace

void BuildLevelScene(platform::World& world, const LevelFile& level) {
  world.CreateGameObject("Level")->AddComponent<LevelInfo>(level.name);
  platform::GameObject* groundRoot = world.CreateGameObject("Ground");
  for (size_t i = 0; i < level.ground.size(); ++i) {
    const GroundPiece& piece = level.ground[i];
    const char* kind = piece.kind == GroundPiece::Kind::Ramp ? "Ramp " : "Box ";
    platform::GameObject* go =
        world.CreateGameObject(kind + std::to_string(i), &groundRoot->transform());
    go->transform().SetPositionAndRotation(piece.position, platform::math::Euler(piece.rotation));
    go->AddComponent<platform::MeshRenderer>(
        platform::PrimitiveShape::Box, piece.size,
        platform::Material::Create(piece.walkable ? "Walkable" : "Scenery", piece.color));
    AddGroundBody(*go, piece.size, piece.walkable);
  }

  for (const std::string& name : level.singletons) {
    auto it = SingletonMakers().find(name);
    if (it == SingletonMakers().end()) continue;  // the file check only lets known names in
    it->second(*world.CreateGameObject(name));
  }

  platform::GameObject* archer = world.Instantiate(
      ArcherPrefab(), level.archerPosition, platform::math::Euler(0.0f, level.archerYaw, 0.0f));
  if (archer) AddAiming(world, *archer);
}

}  // namespace content

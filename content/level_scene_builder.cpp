#include "content/level_scene_builder.h"

#include "content/ground_body.h"
#include "content/level_info.h"
#include "content/level_props.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/boss_prefabs.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_interface_prefab.h"
#include "content/prefabs/level_pools_prefab.h"
#include "content/prefabs/sound_cues.h"
#include "content/prefabs/tutorial_aim_prefab.h"
#include "game/bosses/boss.h"
#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/core/game_loop.h"
#include "game/core/load_system.h"
#include "game/core/wave_controller.h"
#include "game/core/wave_point.h"
#include "game/enemies/enemy_patrol_behaviour.h"
#include "game/enemies/patrol_path.h"
#include "game/enemies/point.h"
#include "game/player/agent_link_mover.h"
#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace content {
namespace {

namespace math = platform::math;
using platform::GameObject;
// Over an enemy's chest, where an arrow would strike it.
const platform::Vector3 kMarkLift(0.0f, 1.3f, 0.0f);
using platform::Vector3;

const char* GroundName(GroundPiece::Kind kind) {
  switch (kind) {
    case GroundPiece::Kind::Box:
      return "Box ";
    case GroundPiece::Kind::Platform:
      return "Platform ";
    case GroundPiece::Kind::Ramp:
      return "Ramp ";
    case GroundPiece::Kind::Wall:
      return "Wall ";
    case GroundPiece::Kind::Decoration:
      return "Decoration ";
  }
  return "Piece ";
}

void BuildGround(platform::World& world, const LevelFile& level) {
  GameObject* groundRoot = world.CreateGameObject("Ground");
  for (size_t i = 0; i < level.ground.size(); ++i) {
    const GroundPiece& piece = level.ground[i];
    GameObject* go = world.CreateGameObject(GroundName(piece.kind) + std::to_string(i),
                                            &groundRoot->transform());
    go->transform().SetPositionAndRotation(piece.position, math::Euler(piece.rotation));
    const char* material = piece.walkable ? "Walkable" : piece.solid() ? "Scenery" : "Decoration";
    go->AddComponent<platform::MeshRenderer>(platform::PrimitiveShape::Box, piece.size,
                                             platform::Material::Create(material, piece.color));
    if (piece.solid()) AddGroundBody(*go, piece.size, piece.walkable);
  }
}

void BuildLinks(platform::World& world, const LevelFile& level) {
  if (level.links.empty()) return;
  GameObject* linksRoot = world.CreateGameObject("Links");
  for (size_t i = 0; i < level.links.size(); ++i) {
    const LinkDef& def = level.links[i];
    GameObject* go = world.CreateGameObject("Link " + std::to_string(i), &linksRoot->transform());
    auto* link =
        go->AddComponent<platform::NavMeshLink>(def.from, def.to, def.area, def.bidirectional);
    link->SetWorldSpace(true);
    if (def.width > 0.0f) link->SetWidth(def.width);
  }
}

EnemySetup SetupOf(const EnemyDef& def, const LevelFile& level) {
  EnemySetup setup;
  setup.kind = def.kind == EnemyDef::Kind::Archer ? EnemyKind::Archer : EnemyKind::Gunman;
  setup.outfit = def.outfit;
  // The template takes its fight position in its own frame.
  const platform::Quaternion facing = math::Euler(0.0f, def.yaw, 0.0f);
  setup.fightPositionOffset = math::Inverse(facing) * (def.fightPosition - def.position);
  setup.reloadTime = def.reloadTime;
  setup.hitChance = def.hitChance;
  setup.maxMissCount = def.maxMissCount;
  setup.speed = def.speed;
  setup.patrol = def.patrol.has_value();
  setup.look = def.look;
  setup.pieces = OutfitVariant{def.outfit, def.helmetHealth, def.breastplateHealth};
  setup.flames = level.enemyFlames;
  return setup;
}

BossSetup BossSetupOf(const BossDef& def) {
  BossSetup setup;
  static const BossKind kinds[] = {BossKind::Giant, BossKind::Car, BossKind::Helicopter};
  setup.kind = kinds[static_cast<int>(def.kind)];
  setup.hoverHeight = def.hoverHeight;
  setup.destroyHeight = def.destroyHeight;
  setup.reloadTime = def.reloadTime;
  setup.hitChance = def.hitChance;
  setup.maxMissCount = def.maxMissCount;
  setup.passengerReloadTime = def.passengerReloadTime;
  return setup;
}

PatrolPath* BuildPatrolPath(platform::World& world, GameObject& wave, const PatrolDef& def,
                            const std::string& name) {
  GameObject* pathObject = world.CreateGameObject(name, &wave.transform());
  auto* path = pathObject->AddComponent<PatrolPath>();
  path->SetLoop(def.loop);
  for (size_t i = 0; i < def.points.size(); ++i) {
    GameObject* point =
        world.CreateGameObject("Point " + std::to_string(i), &pathObject->transform());
    point->transform().SetPosition(def.points[i].position);
    point->AddComponent<Point>(def.points[i].stay, def.points[i].lookAtPlayer);
  }
  return path;
}

// What a wave holds (its point, enemies, patrol paths, props and bosses), under `waveObject`.
void FillWave(platform::World& world, GameObject* waveObject, AggressorWave* wave,
              const LevelFile& level, const WaveDef& def) {
  wave->SetStartAtActivate(def.startAtActivate);

  GameObject* point = world.CreateGameObject("WavePoint", &waveObject->transform());
  point->transform().SetPositionAndRotation(def.point, WavePointRotation(def.yaw));
  wave->SetWavePoint(point->AddComponent<WavePoint>());

  for (size_t i = 0; i < def.enemies.size(); ++i) {
    const EnemyDef& enemyDef = def.enemies[i];
    PatrolPath* path = nullptr;
    if (enemyDef.patrol)
      path = BuildPatrolPath(world, *waveObject, *enemyDef.patrol, "Patrol " + std::to_string(i));
    GameObject* enemy =
        world.Instantiate(EnemyPrefab(SetupOf(enemyDef, level)), enemyDef.position,
                          math::Euler(0.0f, enemyDef.yaw, 0.0f), &waveObject->transform());
    if (!enemy) continue;
    if (auto* patrol = enemy->GetComponent<EnemyPatrolBehaviour>()) patrol->SetPatrolPath(path);
  }
  for (const PropDef& prop : def.props)
    PlaceProp(world, *waveObject, prop);
  // Under the wave, so they count for its clear.
  for (const BossDef& boss : def.bosses)
    world.Instantiate(BossPrefab(BossSetupOf(boss)), boss.position,
                      math::Euler(0.0f, boss.yaw, 0.0f), &waveObject->transform());
}

void BuildWave(platform::World& world, GameObject& controller, const LevelFile& level,
               const WaveDef& def, size_t index) {
  GameObject* waveObject =
      world.CreateGameObject("Wave " + std::to_string(index), &controller.transform());
  FillWave(world, waveObject, waveObject->AddComponent<AggressorWave>(), level, def);
}

// A wave the archer has not come to and nobody has touched: made again from the file.
bool Untouched(const AggressorWave& wave) {
  return wave.State() == WaveState::NotStarted && !wave.FightStarted() &&
         !wave.AlreadyActivated() && !wave.GetComponentInChildren<Boss>(true);
}

// The file's rig placement where it gives one; the rig's own otherwise.
void PlaceCameraRig(GameObject& rig, const CameraRigDef& def) {
  platform::Transform* holder = rig.transform().Find("Holder");
  if (!holder) return;
  if (def.holder) holder->SetLocalPosition(*def.holder);
  if (!def.thirdView) return;
  // The camera starts at the third-person place.
  for (const char* name : {"ThirdView", "Camera"}) {
    if (platform::Transform* t = holder->Find(name)) t->SetLocalPosition(*def.thirdView);
  }
}

// The file's sky colour on the rig's camera and its sun as the scene's one sunlight; a
// level without them keeps the daylight.
void PlaceSky(platform::World& world, platform::Camera* camera, const SkyDef& sky) {
  if (sky.color && camera) camera->backgroundColor = *sky.color;
  if (!sky.sun && !sky.ambient) return;
  GameObject* sunObject = world.CreateGameObject("Sun");
  // Slanting from behind the archer's left shoulder, as the daylight does.
  sunObject->transform().SetRotation(
      math::LookRotation(math::SafeNormalize(Vector3(-0.4f, -1.0f, 0.55f)), math::kUp));
  auto* sun = sunObject->AddComponent<platform::Light>();
  // The renderer takes a sun at about two thirds of its intensity: this matches the daylight.
  sun->intensity = 1.25f;
  if (sky.sun) sun->color = *sky.sun;
  if (sky.ambient) sun->ambient = *sky.ambient;
}

// In the player's first level, a mark over the first wave's first enemy shows what to shoot.
void MarkFirstTarget(platform::World& world, GameObject& controller, const LevelFile& level) {
  const LoadSystem* load = world.FindObjectOfType<LoadSystem>();
  if (!load || load->Level() != 1 || level.waves.empty() || level.waves[0].enemies.empty()) return;
  platform::Transform* waveObject = controller.transform().Find("Wave 0");
  Wave* wave = waveObject ? waveObject->gameObject().GetComponent<Wave>() : nullptr;
  if (wave) PlaceTutorialAim(world, *wave, level.waves[0].enemies[0].position + kMarkLift);
}

}  // namespace

void BuildLevelGeometry(platform::World& world, const LevelFile& level) {
  BuildGround(world, level);
  BuildLinks(world, level);
}

void RebuildLevelLayout(platform::World& world, const LevelFile& level) {
  platform::Scene* scene = world.activeScene();
  if (!scene) return;
  // Names of the roots BuildLevelScene makes for the layout; nothing else is touched.
  std::vector<GameObject*> old;
  for (GameObject* root : scene->rootObjects()) {
    const std::string& name = root->name();
    if (name == "Ground" || name == "Links" || name == "Sun") old.push_back(root);
  }
  for (GameObject* root : old)
    world.DestroyImmediate(root);
  BuildLevelGeometry(world, level);
  // The archer's camera (under its rig), as BuildLevelScene placed the sky on it.
  platform::Camera* camera = nullptr;
  if (auto* rig = world.FindObjectOfType<CameraSystem>())
    camera = rig->gameObject().GetComponentInChildren<platform::Camera>();
  // A file without a sky colour shows the daylight again.
  if (camera && !level.sky.color) camera->backgroundColor = platform::Camera().backgroundColor;
  PlaceSky(world, camera, level.sky);
  if (auto* info = world.FindObjectOfType<LevelInfo>()) info->SetDisplayName(level.name);
}

int RebuildWavesAhead(platform::World& world, const LevelFile& level) {
  WaveController* controller = world.FindObjectOfType<WaveController>();
  if (!controller || controller->Waves().size() != level.waves.size()) return -1;
  int rebuilt = 0;
  const auto& waves = controller->Waves();
  for (size_t i = static_cast<size_t>(std::max(controller->CurrentWaveId(), 0)) + 1;
       i < waves.size(); ++i) {
    auto* wave = dynamic_cast<AggressorWave*>(waves[i].get());
    const WaveDef& def = level.waves[i];
    if (!wave || !Untouched(*wave) || !def.bosses.empty()) continue;
    GameObject* waveObject = &wave->gameObject();
    std::vector<GameObject*> old;
    for (platform::Transform* child : waveObject->transform().children())
      old.push_back(&child->gameObject());
    for (GameObject* child : old)
      world.DestroyImmediate(child);
    FillWave(world, waveObject, wave, level, def);
    wave->CollectMembers();
    ++rebuilt;
  }
  return rebuilt;
}

void BuildLevelScene(platform::World& world, const LevelFile& level) {
  world.CreateGameObject("Level")->AddComponent<LevelInfo>(level.name);
  BuildLevelGeometry(world, level);

  // The level's managers: one of each in every level.
  platform::GameObject* loop = world.CreateGameObject("GameLoop");
  loop->AddComponent<GameLoop>();
  // The music and the result stingers.
  AddInterfaceSounds(*loop);
  world.Instantiate(LevelPoolsPrefab());
  GameObject* controller = world.CreateGameObject("WaveController");
  controller->AddComponent<WaveController>();
  for (size_t i = 0; i < level.waves.size(); ++i)
    BuildWave(world, *controller, level, level.waves[i], i);
  MarkFirstTarget(world, *controller, level);

  // The level's archer shoots the ordinary arrow until an arrow box hands it another.
  static const platform::Prefab levelArcher = ArcherPrefab(CommonArrowPrefab());
  GameObject* archer = world.Instantiate(levelArcher, level.archerPosition,
                                         math::Euler(0.0f, level.archerYaw, 0.0f));
  if (archer) {
    if (auto* mover = archer->GetComponent<AgentLinkMover>())
      mover->SetJumpHeight(level.jumpHeight);
    // The HUD's aim button stands in for the rig's minimal one.
    GameObject* rig = AddAiming(world, *archer, /*minimalAimButton=*/false);
    if (rig) PlaceCameraRig(*rig, level.camera);
    PlaceSky(world, rig ? rig->GetComponentInChildren<platform::Camera>() : nullptr, level.sky);
  }

  // The level's interface: HUD, result screens and the fader.
  world.Instantiate(LevelInterfacePrefab());
}

}  // namespace content

#include "content/level_check.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "content/game_scenes.h"
#include "content/level_scene_builder.h"
#include "content/level_source.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "game/camera/camera_system.h"
#include "game/core/level_container.h"
#include "game/player/agent_link_mover.h"
#include "game/player/player_shoot.h"
#include "platform/navigation/nav_mesh_path.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::NavMeshPath;
using platform::NavMeshPathStatus;
using platform::Vector3;

// How far from the mesh a placed point may lie: the mesh floats up to a cell above the
// ground, and points may be authored on the ground's surface.
constexpr float kOnMeshTolerance = 0.6f;
// Where an enemy is aimed at, above its feet, and how far the aim ray reaches.
constexpr float kEnemyChestHeight = 1.15f;
constexpr float kAimReach = PlayerShoot::kAimDistance;
// The head above the chest: an enemy behind low cover still shows it.
constexpr float kEnemyHeadAbove = 0.55f;

std::string Units(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

class Checker {
 public:
  explicit Checker(const LevelFile& level) : level_(level) {}

  PlayCheck Run() {
    platform::World world;
    world.RegisterScene(
        "check", [this](platform::World& w, platform::Scene&) { BuildLevelGeometry(w, level_); });
    world.LoadSceneImmediate("check");
    nav_ = &world.GetSystem<platform::Navigation>();
    physics_ = &world.GetSystem<platform::PhysicsWorld>();
    if (!nav_->Build()) {
      Fail("/ground", "no navigation mesh could be built (" + nav_->lastBuildError() + ")");
      return std::move(result_);
    }
    CheckLinks();
    CheckRoute();
    CheckEnemies();
    CheckBosses();
    nav_ = nullptr;
    physics_ = nullptr;
    return std::move(result_);
  }

 private:
  void Fail(const std::string& pointer, const std::string& reason) {
    result_.problems.push_back({pointer, reason});
  }

  bool OnMesh(const Vector3& p) {
    platform::NavMeshHit hit;
    return nav_->SamplePosition(p, kOnMeshTolerance, hit);
  }

  // Empty when `to` can be walked to from `from`; otherwise why not. `corners` (when given)
  // gets the path's corners.
  std::string Unreachable(const Vector3& from, const Vector3& to,
                          std::vector<Vector3>* corners = nullptr) {
    if (!OnMesh(to)) return "off the navigation mesh";
    NavMeshPath path;
    nav_->CalculatePath(from, to, path);
    if (corners && path.status() != NavMeshPathStatus::PathInvalid) *corners = path.corners();
    switch (path.status()) {
      case NavMeshPathStatus::PathComplete:
        return {};
      case NavMeshPathStatus::PathPartial: {
        const Vector3 end = path.corners().empty() ? from : path.corners().back();
        return "only a partial path leads there (it stops " +
               Units(platform::math::Distance(end, to)) + " units short)";
      }
      case NavMeshPathStatus::PathInvalid:
        break;
    }
    return "no path leads there";
  }

  void CheckLinks() {
    for (size_t i = 0; i < level_.links.size(); ++i) {
      const LinkDef& link = level_.links[i];
      const std::string at = "/links/" + std::to_string(i);
      if (!AgentLinkMover::CrossesArea(link.area))
        Fail(at + "/area", "area " + std::to_string(link.area) +
                               " is not one the archer crosses (2 jump, 3 and 4 wall runs)");
      if (!OnMesh(link.from)) Fail(at + "/from", "off the navigation mesh");
      if (!OnMesh(link.to)) Fail(at + "/to", "off the navigation mesh");
    }
  }

  void CheckRoute() {
    const std::string startAt = "/archer/position";
    if (!OnMesh(level_.archerPosition)) Fail(startAt, "off the navigation mesh");
    Vector3 from = level_.archerPosition;
    std::string fromName = "the archer's start";
    for (size_t i = 0; i < level_.waves.size(); ++i) {
      const WaveDef& wave = level_.waves[i];
      std::vector<Vector3>& leg = result_.route.emplace_back();
      const std::string why = Unreachable(from, wave.point, &leg);
      if (!why.empty())
        Fail(wave.pointer + "/point/position",
             "wave point not reachable from " + fromName + ": " + why);
      from = wave.point;
      fromName = "wave " + std::to_string(i) + "'s point";
    }
  }

  void CheckEnemies() {
    for (const WaveDef& wave : level_.waves) {
      for (const EnemyDef& enemy : wave.enemies) {
        if (!OnMesh(enemy.position)) Fail(enemy.pointer + "/position", "off the navigation mesh");
        if (!OnMesh(enemy.fightPosition))
          Fail(enemy.pointer + "/fightPosition", "off the navigation mesh");
        bool fightInAim = CheckInAim(wave, enemy.position, enemy.pointer + "/position");
        if (enemy.fightPosition != enemy.position)
          fightInAim = CheckInAim(wave, enemy.fightPosition, enemy.pointer + "/fightPosition");
        // Where it fights is where it must be hit.
        if (fightInAim) CheckSeen(wave, enemy.fightPosition, enemy.pointer + "/fightPosition");
        if (!enemy.patrol) continue;
        Vector3 from = enemy.position;
        for (size_t p = 0; p < enemy.patrol->points.size(); ++p) {
          const Vector3 to = enemy.patrol->points[p].position;
          const std::string why = Unreachable(from, to);
          if (!why.empty())
            Fail(enemy.pointer + "/patrol/points/" + std::to_string(p) + "/position",
                 "patrol point not reachable: " + why);
          from = to;
        }
      }
    }
  }

  // The giant walks on the navigation mesh; the vehicles stand where they are put.
  void CheckBosses() {
    for (const WaveDef& wave : level_.waves) {
      for (const BossDef& boss : wave.bosses) {
        if (boss.kind == BossDef::Kind::Giant && !OnMesh(boss.position))
          Fail(boss.pointer + "/position", "off the navigation mesh");
      }
    }
  }

  // An enemy the aim cannot reach from its wave's point could never be shot, and its wave
  // never cleared: the aim turns a limited way from the point's facing and reaches so far.
  // Whether it is within the aim (a failure is recorded when it is not).
  bool CheckInAim(const WaveDef& wave, const Vector3& at, const std::string& pointer) {
    const CameraSystem::Settings aim;
    const platform::Quaternion facing = platform::math::Euler(0.0f, wave.yaw, 0.0f);
    const Vector3 eye = wave.point + facing * kEyeOffset;
    const Vector3 chest = at + Vector3(0.0f, kEnemyChestHeight, 0.0f);
    const Vector3 local = platform::math::Inverse(facing) * (chest - eye);
    const float flat = std::sqrt(local.x * local.x + local.z * local.z);
    const float yaw = glm::degrees(std::atan2(local.x, local.z));
    const float pitch = glm::degrees(std::atan2(-local.y, flat));
    if (yaw < aim.leftY || yaw > aim.rightY)
      Fail(pointer, "out of the aim from wave point: " + Units(std::abs(yaw)) +
                        " degrees to the side (the aim turns " + Units(aim.rightY) + ")");
    else if (pitch < -aim.upX || pitch > -aim.downX)
      Fail(pointer, "out of the aim from wave point: " + Units(std::abs(pitch)) + " degrees " +
                        (pitch > 0.0f ? "down" : "up") + " (the aim tilts " + Units(aim.upX) + ")");
    else if (platform::math::Magnitude(local) > kAimReach)
      Fail(pointer, "out of the aim from wave point: " + Units(platform::math::Magnitude(local)) +
                        " units away (the aim reaches " + Units(kAimReach) + ")");
    else
      return true;
    return false;
  }

  // An enemy that solid ground hides from its wave point, chest and head, cannot be shot
  // where it fights (the level's walls, platforms and boxes; props do not count).
  void CheckSeen(const WaveDef& wave, const Vector3& at, const std::string& pointer) {
    if (!physics_) return;
    const platform::Quaternion facing = platform::math::Euler(0.0f, wave.yaw, 0.0f);
    const Vector3 eye = wave.point + facing * kEyeOffset;
    for (float above : {kEnemyChestHeight, kEnemyChestHeight + kEnemyHeadAbove}) {
      const Vector3 target = at + Vector3(0.0f, above, 0.0f);
      const Vector3 to = target - eye;
      const float length = platform::math::Magnitude(to);
      platform::RaycastHit hit;
      if (length < 1e-3f ||
          !physics_->Raycast(eye, to, hit, length, platform::Physics::kDefaultRaycastLayers, false))
        return;
    }
    Fail(pointer,
         "hidden from its wave point: solid ground stands between the archer's eye and "
         "both its chest and its head");
  }

  const LevelFile& level_;
  platform::Navigation* nav_ = nullptr;
  platform::PhysicsWorld* physics_ = nullptr;
  PlayCheck result_;
};

}  // namespace

PlayCheck CheckPlay(const LevelFile& level) {
  return Checker(level).Run();
}

std::vector<std::string> CheckPlayable(const LevelFile& level, const std::string& shownName) {
  std::vector<std::string> messages;
  for (const PlayProblem& p : CheckPlay(level).problems)
    messages.push_back(shownName + ": " + p.pointer + ": " + p.reason);
  return messages;
}

std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir) {
  std::vector<std::string> problems;
  std::string error;
  const LevelSource source(contentDir);
  if (!source.LoadVariants(error)) {
    problems.push_back(error);
    return problems;
  }
  auto container = source.LoadList(error);
  if (!container) {
    problems.push_back(error);
    return problems;
  }
  // A list may name one file many times (a long loop of the same levels): each file is
  // read and proved once, so the check stays linear in the list's length.
  std::unordered_set<std::string> checked;
  for (const LevelData& data : container->LevelDatas()) {
    if (!checked.insert(data.Scene()).second) continue;
    const std::string shown = LevelSource::ShownName(data.Scene());
    auto level = source.LoadLevel(data.Scene(), error);
    if (!level) {
      problems.push_back(error);
      continue;
    }
    for (std::string& problem : CheckPlayable(*level, shown))
      problems.push_back(std::move(problem));
  }
  return problems;
}

}  // namespace content

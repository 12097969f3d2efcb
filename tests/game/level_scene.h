#pragma once
// Test helpers: a headless level scene built from level-file text by the real loader and
// builder, with hooks to add objects before the scene's creation steps run, and the
// operations a scenario needs (hit an enemy where an arrow would, run until something
// holds, find the waves).

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/level_file.h"
#include "content/level_scene_builder.h"
#include "game/core/aggressor_wave.h"
#include "game/core/game_loop.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/player/agent_link_mover.h"
#include "game/player/nav_mesh_player.h"
#include "platform/scene/world.h"
#include "tests/game/game_run.h"

namespace level_test {

using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// Reads level-file text the way the game reads a file.
inline content::LevelFile ParseLevel(const std::string& text) {
  game_test::TempDir dir;
  const auto file = dir.path() / "level.json";
  std::ofstream(file) << text;
  std::string error;
  auto level = content::LevelFile::Load(file, "level.json", error);
  EXPECT_TRUE(level.has_value()) << error;
  return level ? *level : content::LevelFile{};
}

class LevelScene {
 public:
  using Extra = std::function<void(platform::World&)>;

  // Builds the level and runs its creation steps; play starts on the first frame.
  explicit LevelScene(const std::string& levelText, Extra extra = {})
      : level_(ParseLevel(levelText)), extra_(std::move(extra)) {
    world.RegisterScene("Level", [this](platform::World& w, platform::Scene&) {
      content::BuildLevelScene(w, level_);
      if (extra_) extra_(w);
    });
    loaded = world.LoadSceneImmediate("Level");
    controller = WaveController::Instance();
    archer = dynamic_cast<NavMeshPlayer*>(Player::Instance());
    loop = GameLoop::Instance();
  }

  AggressorWave* wave(size_t i) const {
    const auto& waves = controller->Waves();
    return i < waves.size() ? dynamic_cast<AggressorWave*>(waves[i].get()) : nullptr;
  }
  std::vector<Enemy*> enemies(size_t waveIndex) const {
    std::vector<Enemy*> out;
    for (const auto& a : wave(waveIndex)->Agresses()) {
      if (auto* e = dynamic_cast<Enemy*>(a.get())) out.push_back(e);
    }
    return out;
  }

  // A hit on one body part, as an arrow delivers it (a torso hit kills).
  static void Hit(Enemy& enemy, const BodyPart& (EnemyBodyBase::*part)() const) {
    auto* body = enemy.GetComponent<EnemyBody>();
    ASSERT_NE(body, nullptr);
    static_cast<EnemyPart*>(((*body).*part)().Colliders.front().get())->GetDamage(1, true);
  }
  static void Kill(Enemy& enemy) { Hit(enemy, &EnemyBodyBase::Body); }
  void KillWave(size_t i) {
    for (Enemy* e : enemies(i))
      Kill(*e);
  }

  void Run(float seconds) { world.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }
  // Runs frames until `done` holds; false when `seconds` ran out first.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    for (int i = static_cast<int>(seconds * 60.0f); i > 0; --i) {
      if (done()) return true;
      world.Frame(kFrame);
    }
    return done();
  }

  Vector3 archerPosition() const { return archer->transform().position(); }

  platform::World world;
  bool loaded = false;
  WaveController* controller = nullptr;
  NavMeshPlayer* archer = nullptr;
  GameLoop* loop = nullptr;

 private:
  content::LevelFile level_;
  Extra extra_;
};

// Joins pieces of level-file text.
inline std::string Cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts)
    out += p;
  return out;
}

inline std::string Num(float v) {
  return std::to_string(v);
}

// A flat yard (x -10..10, z -5..45) with the archer at the origin facing +z.
inline std::string FlatYard(const std::string& waves, const std::string& links = "[]",
                            const std::string& moreGround = "") {
  return Cat({R"({"format": 2, "name": "Yard", "ground": [)",
              R"({"kind": "box", "position": [0, -0.5, 20], "size": [20, 1, 50]})", moreGround,
              R"(], "links": )", links,
              R"(, "archer": {"position": [0, 0, 0], "yaw": 0}, "waves": )", waves, "}"});
}

// One enemy standing at (x, 0, z), facing the archer.
inline std::string Gunman(float x, float z) {
  return Cat({R"({"kind": "gunman", "position": [)", Num(x), ", 0, ", Num(z), R"(], "yaw": 180})"});
}

inline std::string WaveAt(float z, const std::string& enemies, bool startAtActivate = false) {
  return Cat({R"({"point": {"position": [0, 0, )", Num(z), R"(], "yaw": 0}, "startAtActivate": )",
              startAtActivate ? "true" : "false", R"(, "enemies": [)", enemies, "]}"});
}

}  // namespace level_test

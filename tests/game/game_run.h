#pragma once
// Test helpers: a headless world running the game's real scenes from the shipped content,
// with its saved state in a fresh temporary folder.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "content/game_scenes.h"
#include "game/core/game_loop.h"
#include "game/core/load_system.h"
#include "platform/scene/world.h"

namespace game_test {

inline std::filesystem::path ContentDir() {
  return std::filesystem::path(ARCHERY_SOURCE_DIR) / "content";
}

// A folder of its own for every call, removed by the owner.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("archery-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One run of the game (one process, as far as the game can tell).
class GameRun {
 public:
  // Unless `firstPlay`, the player has finished the first-play tutorial long ago (a
  // stored "TutorialComplete" of the folder is kept as it is).
  explicit GameRun(const std::filesystem::path& dataDir, uint64_t seed = 1,
                   bool firstPlay = false) {
    if (!firstPlay) MarkTutorialDone(dataDir);
    platform::WorldOptions options;
    options.dataDir = dataDir;
    options.seed = seed;
    world_ = std::make_unique<platform::World>(options);
    content::RegisterGameScenes(*world_, ContentDir());
  }

  platform::World& world() { return *world_; }

  // Boot scene -> start-up scene -> the current level, up to its first frame.
  void Boot() {
    world_->LoadSceneImmediate(0);
    RunUntilLevelStarted();
  }

  // Runs frames until a level scene's game loop has started (at most a second).
  bool RunUntilLevelStarted() {
    for (int i = 0; i < 60; ++i) {
      world_->Frame(1.0f / 60.0f);
      GameLoop* loop = world_->FindObjectOfType<GameLoop>();
      if (loop && loop->IsStartedGame() && !world_->loadPending()) return true;
    }
    return false;
  }

  // After a level change: lets the load complete and the new level start.
  bool Advance() {
    world_->Frame(1.0f / 60.0f);
    return RunUntilLevelStarted();
  }

  LoadSystem& loadSystem() { return *LoadSystem::Instance(); }
  std::string scenePath() const {
    return world_->activeScene() ? world_->activeScene()->path() : std::string();
  }
  void Finish() {
    world_->Shutdown();
    world_.reset();
  }

 private:
  static void MarkTutorialDone(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "prefs.json";
    nlohmann::json prefs = nlohmann::json::object();
    if (std::filesystem::exists(file)) {
      prefs = nlohmann::json::parse(ReadFile(file), nullptr, false);
      if (!prefs.is_object()) return;  // a damaged store is some test's subject
    }
    if (prefs.contains("TutorialComplete")) return;
    prefs["TutorialComplete"] = 1;
    std::ofstream(file) << prefs.dump(2);
  }

  std::unique_ptr<platform::World> world_;
};

}  // namespace game_test

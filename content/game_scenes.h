#pragma once
// The game's own scenes: the boot scene (build index 0) with the loader and the analytics
// manager, the start-up scene (build index 1) with the level system and its level list,
// and the level files, loaded through the world's scene-file hook.

#include <filesystem>

namespace platform {
class World;
}

namespace content {

constexpr const char* kBootScenePath = "Boot";
constexpr const char* kStartupScenePath = "Startup";
constexpr const char* kLevelListPath = "levels/levels.json";

// `contentDir` empty means ContentDirectory().
void RegisterGameScenes(platform::World& world, std::filesystem::path contentDir = {});

}  // namespace content

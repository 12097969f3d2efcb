#include "content/level_check.h"

#include "content/game_scenes.h"
#include "content/level_file.h"
#include "game/core/level_container.h"

namespace content {

std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir) {
  std::vector<std::string> problems;
  std::string error;
  const std::string listName = std::string("content/") + kLevelListPath;
  auto container = LevelContainer::Load(contentDir / kLevelListPath, listName, error);
  if (!container) {
    problems.push_back(error);
    return problems;
  }
  for (const LevelData& data : container->LevelDatas()) {
    const std::string& path = data.Scene();
    if (!LevelFile::Load(contentDir / path, "content/" + path, error)) problems.push_back(error);
  }
  return problems;
}

}  // namespace content

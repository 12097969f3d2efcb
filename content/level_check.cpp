#include "content/level_check.h"

#include "content/level_source.h"

namespace content {

std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir) {
  std::vector<std::string> problems;
  std::string error;
  const LevelSource source(contentDir);
  auto container = source.LoadList(error);
  if (!container) {
    problems.push_back(error);
    return problems;
  }
  for (const LevelData& data : container->LevelDatas()) {
    if (!source.LoadLevel(data.Scene(), error)) problems.push_back(error);
  }
  return problems;
}

}  // namespace content

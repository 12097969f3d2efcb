#pragma once
// The ordered list of playable levels, read from the level list file
// (content/levels/levels.json):
//
//   { "levels": [ { "scene": "levels/level_01.json", "isBonusLevel": false }, ... ] }
//
// Scene paths are .json level files relative to the content folder (no absolute paths,
// no "..").

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/level_data.h"

class LevelContainer {
 public:
  LevelContainer() = default;
  explicit LevelContainer(std::vector<LevelData> levelDatas) : levelDatas(std::move(levelDatas)) {}

  const std::vector<LevelData>& LevelDatas() const { return levelDatas; }

  // Null, with `error` naming the file, the JSON pointer and what was expected, when the
  // list is damaged; nothing is half-read.
  static std::shared_ptr<const LevelContainer> Load(const std::filesystem::path& file,
                                                    const std::string& shownName,
                                                    std::string& error);
  // The same checks for the list's text already in memory.
  static std::shared_ptr<const LevelContainer> Parse(std::string_view text,
                                                     const std::string& shownName,
                                                     std::string& error);

 private:
  std::vector<LevelData> levelDatas;
};

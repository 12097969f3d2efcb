#pragma once
// Reads the level list and the level files of a content folder: the one way the game and
// the level check both go, so they accept the same entries and word errors alike.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/level_file.h"
#include "game/core/level_container.h"

namespace content {

class LevelSource {
 public:
  explicit LevelSource(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {}

  // The level list (levels/levels.json); null with `error` when it is rejected.
  std::shared_ptr<const LevelContainer> LoadList(std::string& error) const;
  // A level file by its path relative to the content folder (or an absolute path, as a
  // developer may give on the command line).
  // Its variant names are looked up in the folder's variants.json (the game's own when the
  // folder has none).
  std::optional<LevelFile> LoadLevel(const std::string& path, std::string& error) const;
  // The folder's variants.json, read once; null with `error` when it is rejected.
  std::shared_ptr<const Variants> LoadVariants(std::string& error) const;

  // How a content file is named in messages: relative to the project, as authors know it.
  static std::string ShownName(const std::string& path);

 private:
  std::filesystem::path Resolve(const std::string& path) const;

  std::filesystem::path dir_;
  mutable std::shared_ptr<const Variants> variants_;
};

}  // namespace content

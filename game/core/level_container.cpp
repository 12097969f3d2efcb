#include "game/core/level_container.h"

#include "game/core/json_file.h"

using Vantorel::Utils::JsonContentError;
using Vantorel::Utils::JsonFile;

std::shared_ptr<const LevelContainer> LevelContainer::Load(const std::filesystem::path& file,
                                                           const std::string& shownName,
                                                           std::string& error) {
  auto json = JsonFile::Read(file, shownName, error);
  if (!json) return nullptr;
  try {
    const auto& root = JsonFile::Object(*json, "");
    JsonFile::OnlyKeys(root, "", {"levels"});
    const auto& list = JsonFile::Array(JsonFile::Member(root, "", "levels"), "/levels");
    if (list.empty()) throw JsonContentError{"/levels", "at least one level"};
    std::vector<LevelData> levels;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = JsonFile::Child("/levels", i);
      const auto& entry = JsonFile::Object(list[i], at);
      JsonFile::OnlyKeys(entry, at, {"scene", "isBonusLevel"});
      const std::string scene =
          JsonFile::String(JsonFile::Member(entry, at, "scene"), JsonFile::Child(at, "scene"));
      bool bonus = false;
      if (entry.contains("isBonusLevel"))
        bonus = JsonFile::Bool(entry["isBonusLevel"], JsonFile::Child(at, "isBonusLevel"));
      levels.emplace_back(SceneReference(scene), bonus);
    }
    return std::make_shared<const LevelContainer>(std::move(levels));
  } catch (const JsonContentError& e) {
    error = JsonFile::Describe(shownName, e);
    return nullptr;
  }
}

/*
 * Builds a LevelContainer from the JSON level list. Load and Parse differ only in where the text
 * comes from; both end in FromJson, which checks from the root down and stops at the first fault.
 * The container is made after the last entry has passed, so a caller gets either the whole list or
 * null with `error` filled.
 */
#include "game/core/level_container.h"

#include "game/core/json_file.h"

using Vantorel::Utils::JsonContentError;
using Vantorel::Utils::JsonFile;

namespace {

// A level entry names a level file inside the content folder. Anything else (a built-in
// scene's name, an absolute path, a way out through "..", a NUL) would be read one way by
// the checker and another by the game, so the list refuses it.
bool IsLevelFilePath(const std::string& scene) {
  // A backslash separates folders on some platforms and is an ordinary character on others, so it
  // is refused before the path is split.
  if (scene.find('\0') != std::string::npos || scene.find('\\') != std::string::npos) return false;
  const std::filesystem::path path(scene);
  if (path.is_absolute() || path.extension() != ".json") return false;
  for (const auto& part : path) {
    // Whole parts are compared: "levels/../x.json" is refused, while "a..b.json" passes.
    if (part == "..") return false;
  }
  return true;
}

std::shared_ptr<const LevelContainer> FromJson(const nlohmann::json& json,
                                               const std::string& shownName, std::string& error) {
  try {
    const auto& root = JsonFile::Object(json, "");
    JsonFile::OnlyKeys(root, "", {"levels"});
    const auto& list = JsonFile::Array(JsonFile::Member(root, "", "levels"), "/levels");
    // An empty list is an error, so a container returned from here holds at least one level.
    if (list.empty()) throw JsonContentError{"/levels", "at least one level"};
    std::vector<LevelData> levels;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = JsonFile::Child("/levels", i);
      const auto& entry = JsonFile::Object(list[i], at);
      JsonFile::OnlyKeys(entry, at, {"scene", "isBonusLevel"});
      const std::string sceneAt = JsonFile::Child(at, "scene");
      const std::string scene = JsonFile::String(JsonFile::Member(entry, at, "scene"), sceneAt);
      if (!IsLevelFilePath(scene))
        throw JsonContentError{sceneAt,
                               "the path of a .json level file inside the content folder "
                               "(relative, without \"..\")"};
      // The flag may be left out, which means a regular level. When present it must be a JSON
      // boolean: 0 or "false" is refused.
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

}  // namespace

std::shared_ptr<const LevelContainer> LevelContainer::Load(const std::filesystem::path& file,
                                                           const std::string& shownName,
                                                           std::string& error) {
  auto json = JsonFile::Read(file, shownName, error);
  // Read has already written the reason to `error`.
  if (!json) return nullptr;
  return FromJson(*json, shownName, error);
}

std::shared_ptr<const LevelContainer> LevelContainer::Parse(std::string_view text,
                                                            const std::string& shownName,
                                                            std::string& error) {
  auto json = JsonFile::Parse(text, shownName, error);
  if (!json) return nullptr;
  return FromJson(*json, shownName, error);
}

// Any bytes as the level list: a list of level file paths inside the content folder, or
// a clear error naming the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/core/level_container.h"
#include "platform/core/debug_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::DebugLog::AddSink([](platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto list = LevelContainer::Parse(text, "content/levels/levels.json", error);
  if (!list) {
    if (error.rfind("content/levels/levels.json: ", 0) != 0) std::abort();
    return 0;
  }
  if (list->LevelDatas().empty()) std::abort();
  for (const LevelData& level : list->LevelDatas()) {
    const std::string& scene = level.Scene();
    const std::filesystem::path path(scene);
    // Whatever passes stays inside the content folder and names a level file.
    if (scene.find('\0') != std::string::npos || path.is_absolute() || path.extension() != ".json")
      std::abort();
    for (const auto& part : path) {
      if (part == "..") std::abort();
    }
  }
  return 0;
}

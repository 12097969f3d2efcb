// Any bytes as a level file: a level or a clear error naming the file, never a crash,
// a hang or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/level_file.h"
#include "platform/core/debug_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::DebugLog::AddSink([](platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto level = content::LevelFile::Parse(text, "content/levels/fuzz.json", error);
  if (!level && error.rfind("content/levels/fuzz.json: ", 0) != 0) std::abort();
  if (level && (level->ground.empty() || level->name.empty())) std::abort();
  return 0;
}

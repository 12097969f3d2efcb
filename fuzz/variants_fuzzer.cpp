// Any bytes as a variants file: the variants or a clear error naming the file, never a
// crash, a hang or undefined behaviour. A file that loads also serves as the variants of
// the shipped first level, which must then load or be refused with a message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "content/content_directory.h"
#include "content/level_file.h"
#include "content/variants.h"
#include "platform/core/debug_log.h"

namespace {
std::string gLevel;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::DebugLog::AddSink([](platform::LogLevel, std::string_view) {});
  std::ifstream in(content::ContentDirectory() / "levels/level_01.json");
  gLevel.assign(std::istreambuf_iterator<char>(in), {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto variants = content::Variants::Parse(text, "content/variants.json", error);
  if (!variants) {
    if (error.rfind("content/variants.json: ", 0) != 0) std::abort();
    return 0;
  }
  if (!variants->enemyLooks.contains("gunman") || !variants->bossTunings.contains("car"))
    std::abort();
  // The arrow builders rely on the parts each kind carries.
  const auto arrow = [&](const char* name) -> const content::ArrowLookVariant& {
    if (!variants->arrows.contains(name)) std::abort();
    return variants->arrows.at(name);
  };
  arrow("common");
  if (!arrow("fire").particles || !arrow("fire").light || !arrow("freeze").particles ||
      !arrow("freeze").light || !arrow("explosive").particles || !arrow("explosive").charge ||
      !arrow("explosive").band)
    std::abort();
  const auto level =
      content::LevelFile::Parse(gLevel, "content/levels/level_01.json", *variants, error);
  if (!level && error.rfind("content/levels/level_01.json: ", 0) != 0) std::abort();
  return 0;
}

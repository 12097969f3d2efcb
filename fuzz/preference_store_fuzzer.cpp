// Any bytes as prefs.json: load, save, load again. A store that loads must save, and
// the second load must give exactly the values of the first (the used ones and those
// kept untouched), with a second save writing the same text; a store that does not load
// is set aside, never half-read.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/debug_log.h"
#include "platform/storage/preference_store.h"

namespace {

std::filesystem::path g_dir;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::DebugLog::AddSink([](platform::LogLevel, std::string_view) {});
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
  g_dir = base / ("archery-prefs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  std::atexit([] {
    std::error_code removeError;
    std::filesystem::remove_all(g_dir, removeError);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
  std::filesystem::create_directories(g_dir);
  {
    std::ofstream out(g_dir / "prefs.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  platform::PreferenceStore first(g_dir);
  if (!first.Load()) {
    // Set aside whole: nothing read, the file moved, and fresh values save.
    if (!first.values().empty() || !first.unusedValues().empty() || !first.unusedTexts().empty())
      std::abort();
    if (std::filesystem::exists(g_dir / "prefs.json")) std::abort();
    first.SetString("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    if (!first.Save()) std::abort();
    return 0;
  }
  if (!first.Save()) std::abort();
  const std::string once = ReadAll(g_dir / "prefs.json");

  platform::PreferenceStore second(g_dir);
  if (!second.Load()) std::abort();
  if (second.values() != first.values()) std::abort();
  if (second.unusedValues() != first.unusedValues()) std::abort();
  if (second.unusedTexts() != first.unusedTexts()) std::abort();
  if (!second.Save()) std::abort();
  if (ReadAll(g_dir / "prefs.json") != once) std::abort();

  // Whatever the input holds as a string value or a key, a save never fails.
  second.SetString(std::string(reinterpret_cast<const char*>(data), size / 2),
                   std::string(reinterpret_cast<const char*>(data) + size / 2, size - size / 2));
  if (!second.Save()) std::abort();
  return 0;
}

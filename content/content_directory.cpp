/*
 * Locates the data folder by probing for one marker, levels/levels.json, and takes the first place
 * that has it. ContentDirectory gathers the starting places from the process and passes them to
 * FindContentDirectory; a place that could not be read goes in as an empty path and is skipped.
 */
#include "content/content_directory.h"

#include <cstdlib>
#include <system_error>

namespace content {
namespace {

// The error_code overload makes a missing or unreadable path read as false instead of throwing.
bool HoldsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "levels" / "levels.json", ec);
}

// From /a/b it probes /a/b/content, /a/content, then /content, and stops where a folder is its own
// parent or after eight folders.
std::filesystem::path SearchUpwards(std::filesystem::path from) {
  for (int depth = 0; depth < 8 && !from.empty(); ++depth) {
    if (HoldsContent(from / "content")) return from / "content";
    if (!from.has_parent_path() || from.parent_path() == from) break;
    from = from.parent_path();
  }
  return {};
}

}  // namespace

std::filesystem::path FindContentDirectory(const std::filesystem::path& executable,
                                           const std::filesystem::path& workingDir,
                                           const std::filesystem::path& recorded) {
  if (!executable.empty()) {
    const auto bin = executable.parent_path();
    if (auto found = SearchUpwards(bin); !found.empty()) return found;
    // An executable at /opt/bin/game gives /opt/share/archery/content.
    const auto installed = bin.parent_path() / "share" / "archery" / "content";
    if (HoldsContent(installed)) return installed;
  }
  if (!workingDir.empty()) {
    if (auto found = SearchUpwards(workingDir); !found.empty()) return found;
  }
  if (!recorded.empty() && HoldsContent(recorded)) return recorded;
  return {};
}

std::filesystem::path ContentDirectory() {
  // Returned without a probe; a variable set to nothing counts as unset.
  if (const char* env = std::getenv("ARCHERY_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe.clear();
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec) cwd.clear();
#ifdef ARCHERY_SOURCE_CONTENT_DIR
  const std::filesystem::path recorded = ARCHERY_SOURCE_CONTENT_DIR;
#else
  const std::filesystem::path recorded;
#endif
  return FindContentDirectory(exe, cwd, recorded);
}

}  // namespace content

#include "content/content_directory.h"

#include <cstdlib>
#include <system_error>

namespace content {
namespace {

bool HoldsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "levels" / "levels.json", ec);
}

std::filesystem::path SearchUpwards(std::filesystem::path from) {
  for (int depth = 0; depth < 8 && !from.empty(); ++depth) {
    if (HoldsContent(from / "content")) return from / "content";
    if (!from.has_parent_path() || from.parent_path() == from) break;
    from = from.parent_path();
  }
  return {};
}

}  // namespace

std::filesystem::path ContentDirectory() {
  if (const char* env = std::getenv("ARCHERY_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    if (auto found = SearchUpwards(exe.parent_path()); !found.empty()) return found;
  }
  const auto cwd = std::filesystem::current_path(ec);
  if (!ec) {
    if (auto found = SearchUpwards(cwd); !found.empty()) return found;
  }
  return {};
}

}  // namespace content

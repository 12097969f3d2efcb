#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "app/app_options.h"

namespace app {

std::filesystem::path DefaultDataDirectory() {
  // The XDG rule: a relative XDG_DATA_HOME is ignored, as if it were not set.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    const std::filesystem::path dataHome(xdg);
    if (dataHome.is_absolute()) return dataHome / "archery";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    const std::filesystem::path homeDir(home);
    if (homeDir.is_absolute()) return homeDir / ".local" / "share" / "archery";
  }
  // No usable HOME: the account's home folder, and say so, since it may not be the one
  // the player expects.
  std::filesystem::path where;
  if (const passwd* account = ::getpwuid(::getuid());
      account && account->pw_dir && account->pw_dir[0] == '/') {
    where = std::filesystem::path(account->pw_dir) / ".local" / "share" / "archery";
  } else {
    std::error_code ec;
    where = std::filesystem::current_path(ec) / "archery-data";
  }
  std::cerr << "archery: HOME is not set; saved progress goes to " << where.string()
            << " (choose with --data-dir)\n";
  return where;
}

std::filesystem::path NavMeshCacheDirectory(const std::filesystem::path& dataDirOption) {
  if (!dataDirOption.empty()) return dataDirOption / "cache" / "navmesh";
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
    const std::filesystem::path cacheHome(xdg);
    if (cacheHome.is_absolute()) return cacheHome / "archery" / "navmesh";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    const std::filesystem::path homeDir(home);
    if (homeDir.is_absolute()) return homeDir / ".cache" / "archery" / "navmesh";
  }
  return {};
}

}  // namespace app

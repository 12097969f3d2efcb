#pragma once
// Hot reload of the running level for developers (`archery --watch`): watches the level
// file the active scene was built from and the variants file it reads, and when either has
// changed on disk reads the level again through the strict reader and the level check.
// A file that passes replaces the layout of the running level in place (ground, scenery,
// links, sky; see RebuildLevelLayout) and the waves ahead of the archer that nothing has
// touched yet (RebuildWavesAhead), and keeps the camera, the archer, the wave it walks to
// or fights and those behind it as they are; a file that fails keeps the old level running
// and holds the error (file,
// JSON pointer, reason) until a good edit replaces it or another scene loads. It says what
// it did in its reports and logs nothing itself: the front end tells the developer.

#include <filesystem>
#include <string>

#include "platform/events/event.h"
#include "platform/storage/file_watcher.h"

namespace platform {
class Scene;
class World;
}  // namespace platform

namespace content {

struct LevelWatchReport {
  enum class Outcome { None, Watching, Rebuilt, Rejected };
  Outcome outcome = Outcome::None;
  // The level file, as messages name it.
  std::string file;
  // Watching: the layout in the scene (LayoutSummary); Rebuilt: that and how many waves
  // ahead were made again; Rejected: the error, as error() gives it.
  std::string message;
};

class LevelWatch {
 public:
  // Shown at most this many of the level check's problems, and how many more there are.
  static constexpr int kShownProblems = 3;

  // `contentDir` empty means ContentDirectory(), the folder the game's scenes load from.
  explicit LevelWatch(platform::World& world, std::filesystem::path contentDir = {},
                      int framesPerLook = 10);
  ~LevelWatch();
  LevelWatch(const LevelWatch&) = delete;
  LevelWatch& operator=(const LevelWatch&) = delete;

  // Once a frame, between frames: follows the active scene and reloads on a settled change.
  LevelWatchReport Poll();

  // The error of the last rejected edit; empty while the level runs what its files say.
  const std::string& error() const { return error_; }
  // The files watched for the running level (both empty when the active scene is no level).
  const std::filesystem::path& levelFile() const { return levelFile_; }
  const std::filesystem::path& variantsFile() const { return variantsFile_; }

  // What the running level's layout holds, as a line: "<n> ground pieces, <m> links".
  static std::string LayoutSummary(const platform::World& world);

 private:
  // Points the watcher at the active scene's files when another scene has loaded.
  bool Follow();
  LevelWatchReport Reload(bool variantsChanged);
  LevelWatchReport Reject(std::string error);

  platform::World& world_;
  std::filesystem::path contentDir_;
  platform::FileWatcher watcher_;
  platform::EventToken loadedToken_ = 0;
  int loads_ = 0;
  int followedLoads_ = -1;
  const platform::Scene* scene_ = nullptr;
  std::string scenePath_;
  std::filesystem::path levelFile_;
  std::filesystem::path variantsFile_;
  std::string error_;
};

}  // namespace content

/*
 * Keeps a running level in step with its files: Poll first lets Follow aim the watcher at the
 * active scene's level and variants files, then turns a settled change into one Reload. Reload
 * runs its checks before it touches the scene, so a refused edit goes through Reject with the
 * layout as it was. The scene pointer, the load counter and the three paths are the shared state;
 * Follow alone sets the paths, and Poll must run it before it reads them.
 */
#include "content/level_watch.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "content/content_directory.h"
#include "content/level_check.h"
#include "content/level_info.h"
#include "content/level_scene_builder.h"
#include "content/level_source.h"
#include "content/variants.h"
#include "platform/scene/world.h"

namespace content {
namespace {

// Compares the files themselves, so two spellings of one path match; an error, such as a missing
// file, counts as not the same.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Takes the first root object with the name; no active scene or no such root gives 0.
int ChildCount(const platform::World& world, std::string_view rootName) {
  const platform::Scene* scene = world.activeScene();
  if (!scene) return 0;
  for (const platform::GameObject* root : scene->rootObjects())
    if (root->name() == rootName) return static_cast<int>(root->transform().childCount());
  return 0;
}

}  // namespace

LevelWatch::LevelWatch(platform::World& world, std::filesystem::path contentDir, int framesPerLook)
    : world_(world),
      contentDir_(contentDir.empty() ? ContentDirectory() : std::move(contentDir)),
      watcher_(framesPerLook) {
  // Loads are counted because a new scene may sit at the old one's address, where comparing
  // pointers alone would miss it.
  loadedToken_ = world_.sceneLoaded.Subscribe([this](platform::Scene&) { ++loads_; });
}

// The subscribed lambda holds this object's address, so it must not outlive it.
LevelWatch::~LevelWatch() {
  world_.sceneLoaded.Unsubscribe(loadedToken_);
}

LevelWatchReport LevelWatch::Poll() {
  if (Follow())
    return {LevelWatchReport::Outcome::Watching, LevelSource::ShownName(scenePath_),
            LayoutSummary(world_)};
  if (levelFile_.empty()) return {};
  const std::vector<std::filesystem::path> changed = watcher_.Tick();
  if (changed.empty()) return {};
  // One tick can report both files, so the whole list is searched before the single reload.
  bool variantsChanged = false;
  for (const std::filesystem::path& file : changed)
    variantsChanged = variantsChanged || file == variantsFile_;
  return Reload(variantsChanged);
}

bool LevelWatch::Follow() {
  const platform::Scene* scene = world_.activeScene();
  if (scene == scene_ && loads_ == followedLoads_) return false;
  // Noted before the early return below, so a scene that is no level is looked at once and not on
  // each poll.
  scene_ = scene;
  followedLoads_ = loads_;
  // A new scene was built from the files as they are now: nothing is wrong with it yet.
  error_.clear();
  scenePath_.clear();
  levelFile_.clear();
  variantsFile_.clear();
  if (!scene || !world_.FindObjectOfType<LevelInfo>(true) || contentDir_.empty()) {
    watcher_.Watch({});
    return false;
  }
  scenePath_ = scene->path();
  const std::filesystem::path path(scenePath_);
  // An absolute scene path is used as it stands; a relative one lies under the content folder.
  levelFile_ = path.is_absolute() ? path : contentDir_ / path;
  // The variants the level source reads: the folder's own, or the game's.
  std::error_code ec;
  variantsFile_ = contentDir_ / Variants::kPath;
  if (!std::filesystem::exists(variantsFile_, ec)) {
    const std::filesystem::path shipped = ContentDirectory();
    // With no shipped folder the path stays empty and only the level file is watched.
    variantsFile_ = shipped.empty() ? std::filesystem::path() : shipped / Variants::kPath;
  }
  std::vector<std::filesystem::path> files{levelFile_};
  if (!variantsFile_.empty()) files.push_back(variantsFile_);
  watcher_.Watch(files);
  return true;
}

LevelWatchReport LevelWatch::Reload(bool variantsChanged) {
  const std::string shown = LevelSource::ShownName(scenePath_);
  std::string error;
  // A fresh source: it reads the variants file as it is now.
  const LevelSource source(contentDir_);
  std::optional<LevelFile> level = source.LoadLevel(scenePath_, error);
  if (!level) return Reject(error);
  const std::vector<std::string> problems = CheckPlayable(*level, shown);
  if (!problems.empty()) {
    // Five problems give three lines and then "(and 2 more)".
    std::string text;
    const size_t shownCount = std::min(problems.size(), static_cast<size_t>(kShownProblems));
    for (size_t i = 0; i < shownCount; ++i)
      text += (i ? "\n" : "") + problems[i];
    if (problems.size() > shownCount)
      text += "\n(and " + std::to_string(problems.size() - shownCount) + " more)";
    return Reject(text);
  }
  // The templates built from now on (enemies, arrows) read the game's own variants.
  const std::filesystem::path shippedDir = ContentDirectory();
  // Only an edit to the shipped variants file reloads the shared variants; a folder's own file
  // leaves them alone. A failure here still comes before the layout is rebuilt.
  if (variantsChanged && !shippedDir.empty() &&
      SameFile(variantsFile_, shippedDir / Variants::kPath) && !Variants::ReloadShipped(error))
    return Reject(error);
  RebuildLevelLayout(world_, *level);
  const int waves = RebuildWavesAhead(world_, *level);
  error_.clear();
  std::string summary = LayoutSummary(world_);
  // A negative count means the waves were not made again, though the layout was.
  if (waves >= 0) {
    summary +=
        "; " + std::to_string(waves) + (waves == 1 ? " wave" : " waves") + " ahead made again";
  } else {
    summary += "; the waves are kept (the file has " + std::to_string(level->waves.size()) +
               ", the level has other; restart the level for them)";
  }
  return {LevelWatchReport::Outcome::Rebuilt, shown, summary};
}

// Leaves the scene and the watched files alone, so the next edit gets another try.
LevelWatchReport LevelWatch::Reject(std::string error) {
  error_ = std::move(error);
  return {LevelWatchReport::Outcome::Rejected, LevelSource::ShownName(scenePath_), error_};
}

std::string LevelWatch::LayoutSummary(const platform::World& world) {
  return std::to_string(ChildCount(world, "Ground")) + " ground pieces, " +
         std::to_string(ChildCount(world, "Links")) + " links";
}

}  // namespace content

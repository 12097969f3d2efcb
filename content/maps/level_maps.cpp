/*
 * Draws one PNG for each distinct scene in a content folder's level list. The output folder is
 * settled first, then the variants and the list are loaded, and each level is loaded, checked,
 * drawn and written before the next one starts. Trouble in a level is counted and the loop goes
 * on, while a failed write ends the run at once.
 */
#include "content/maps/level_maps.h"

#include <set>
#include <string>
#include <system_error>
#include <unordered_set>

#include "content/level_check.h"
#include "content/level_source.h"
#include "content/maps/level_map.h"

namespace content {

namespace {

// The map's file name: the level file's own name, made unique when two folders hold files
// of the same name.
std::filesystem::path MapName(const std::string& levelPath, std::set<std::string>& taken) {
  std::string stem = std::filesystem::path(levelPath).stem().string();
  if (stem.empty()) stem = "level";
  std::string name = stem;
  // A failed insert means the name is taken, so suffixes are tried from 2: a/foo.json and
  // b/foo.json give foo.png and foo-2.png. The set has to be the same one for the whole run.
  for (int n = 2; !taken.insert(name).second; ++n)
    name = stem + "-" + std::to_string(n);
  return name + ".png";
}

}  // namespace

int MapLevels(const std::filesystem::path& contentDir, const std::filesystem::path& outDir,
              std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // With an error code these calls do not throw; a failed lookup counts as not existing and falls
  // through to create_directories, which reports its own error.
  if (std::filesystem::exists(outDir, ec) && !std::filesystem::is_directory(outDir, ec)) {
    err << "archery: map-levels: " << outDir.string() << " is not a folder\n";
    return 2;
  }
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    err << "archery: map-levels: cannot make " << outDir.string() << ": " << ec.message() << "\n";
    return 2;
  }
  std::string error;
  const LevelSource source(contentDir);
  if (!source.LoadVariants(error)) {
    err << error << "\n";
    return 1;
  }
  auto container = source.LoadList(error);
  if (!container) {
    err << error << "\n";
    return 1;
  }
  size_t problems = 0;
  std::unordered_set<std::string> drawn;
  std::set<std::string> names;
  for (const LevelData& data : container->LevelDatas()) {
    // Skipped before MapName runs, so a repeated scene does not use up a suffix.
    if (!drawn.insert(data.Scene()).second) continue;
    const std::string shown = LevelSource::ShownName(data.Scene());
    const std::filesystem::path file = outDir / MapName(data.Scene(), names);
    auto level = source.LoadLevel(data.Scene(), error);
    std::string writeError;
    bool written = false;
    if (!level) {
      err << error << "\n";
      // An unreadable level counts as one problem, and its card is still written.
      ++problems;
      written = LevelMap::Unreadable(shown, error).WritePng(file, writeError);
    } else {
      // LevelMap keeps references to the level and the check, so both must outlive it.
      const PlayCheck check = CheckPlay(*level);
      for (const PlayProblem& p : check.problems)
        err << shown << ": " << p.pointer << ": " << p.reason << "\n";
      problems += check.problems.size();
      written = LevelMap(*level, check, shown).canvas().WritePng(file, writeError);
    }
    if (!written) {
      err << "archery: map-levels: " << writeError << "\n";
      return 2;
    }
    out << file.string() << "\n";
  }
  if (problems > 0) {
    err << "archery: " << problems << " problem(s) in the levels, marked on their maps\n";
    return 1;
  }
  out << "archery: " << drawn.size() << " level maps in " << outDir.string() << "\n";
  return 0;
}

}  // namespace content

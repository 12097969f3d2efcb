#pragma once
// Where the game's data files (content/levels, ...) are found at run time.

#include <filesystem>

namespace content {

// $ARCHERY_CONTENT_DIR when set; otherwise the first folder holding levels/levels.json
// among: "content" folders going up from the executable, the installed layout next to it
// (bin/../share/archery/content), "content" folders going up from the working folder, and
// last the source tree's content folder that the build recorded. Empty when none is found.
std::filesystem::path ContentDirectory();

// The same search from given places (empty ones are skipped), without the variable.
std::filesystem::path FindContentDirectory(const std::filesystem::path& executable,
                                           const std::filesystem::path& workingDir,
                                           const std::filesystem::path& recorded);

}  // namespace content

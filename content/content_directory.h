#pragma once
// Where the game's data files (content/levels, ...) are found at run time.

#include <filesystem>

namespace content {

// $ARCHERY_CONTENT_DIR when set; otherwise the first "content" folder holding
// levels/levels.json found going up from the executable, then from the working folder.
// Empty when none is found.
std::filesystem::path ContentDirectory();

}  // namespace content

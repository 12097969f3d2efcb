#pragma once
// `archery map-levels`: a PNG map of every level of a content folder's level list, each
// checked as `check-levels` does and its problems marked on it (see level_map.h).

#include <filesystem>
#include <ostream>

namespace content {

// Writes `<outDir>/<level file name>.png` for each level the list names (a file the list
// names twice is drawn once; a file that cannot be read gets a card with the reason), making
// `outDir` when needed. Prints one line per map to `out` and every problem to `err`.
// Returns 0 when every level is playable, 1 when a level has problems (its map still
// shows them) or the list cannot be read, 2 when the maps cannot be written.
int MapLevels(const std::filesystem::path& contentDir, const std::filesystem::path& outDir,
              std::ostream& out, std::ostream& err);

}  // namespace content

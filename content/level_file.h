#pragma once
// A level file (content/levels/*.json): everything one level scene is built from.
//
//   {
//     "format": 1,
//     "name": "Courtyard",
//     "ground": [
//       { "kind": "box", "position": [0, -0.5, 10], "size": [12, 1, 30],
//         "rotation": [0, 0, 0], "walkable": true, "color": [0.5, 0.55, 0.4, 1] },
//       { "kind": "ramp", ... }
//     ],
//     "archer": { "position": [0, 0, 0], "yaw": 0 },
//     "singletons": ["GameLoop"],
//     "waves": []
//   }
//
// "rotation" (Euler degrees), "walkable" (true) and "color" (grey) are optional. A ramp is
// a tilted box. "singletons" lists the level's managers and must include "GameLoop".
// "waves" is reserved for the waves and their enemies and must be empty in this format.
// Unknown keys are errors, so a misspelt key never passes unnoticed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/color.h"

namespace content {

struct GroundPiece {
  enum class Kind { Box, Ramp };
  Kind kind = Kind::Box;
  platform::Vector3 position{0.0f};
  platform::Vector3 size{1.0f};
  platform::Vector3 rotation{0.0f};
  bool walkable = true;
  platform::Color color{0.55f, 0.55f, 0.55f, 1.0f};
};

struct LevelFile {
  static constexpr int kFormat = 1;

  std::string name;
  std::vector<GroundPiece> ground;
  platform::Vector3 archerPosition{0.0f};
  float archerYaw = 0.0f;
  std::vector<std::string> singletons;

  // Reads and checks a whole file. On any problem returns nothing, with `error` naming
  // `shownName`, the JSON pointer and what was expected (or the line and column of a
  // syntax error).
  static std::optional<LevelFile> Load(const std::filesystem::path& path,
                                       const std::string& shownName, std::string& error);
  // The same checks for a file's text already in memory.
  static std::optional<LevelFile> Parse(std::string_view text, const std::string& shownName,
                                        std::string& error);
};

// The manager names a level may list under "singletons".
const std::vector<std::string>& KnownLevelSingletons();

}  // namespace content

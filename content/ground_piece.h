#pragma once
// One box of a level's ground or of a scenery piece, and its reader (shared by level files
// and the pieces of content/variants.json):
//
//   { "kind": "box" | "platform" | "ramp" | "wall" | "decoration", "position": [x, y, z],
//     "size": [x, y, z], "rotation": [x, y, z], "walkable": true, "color": [r, g, b, a] }

#include <nlohmann/json.hpp>
#include <string>

#include "platform/math/math.h"
#include "platform/render/color.h"

namespace content {

struct GroundPiece {
  enum class Kind { Box, Platform, Ramp, Wall, Decoration };
  Kind kind = Kind::Box;
  platform::Vector3 position{0.0f};
  platform::Vector3 size{1.0f};
  platform::Vector3 rotation{0.0f};
  bool walkable = true;
  platform::Color color{0.55f, 0.55f, 0.55f, 1.0f};
  // Solid (collider and navigation input); decoration is not.
  bool solid() const { return kind != Kind::Decoration; }
};

// Readers that throw Vantorel::Utils::JsonContentError at the bad value's pointer.
namespace level_json {
platform::Vector3 ReadVector3(const nlohmann::json& value, const std::string& at);
platform::Color ReadColor(const nlohmann::json& value, const std::string& at);
GroundPiece ReadGroundPiece(const nlohmann::json& value, const std::string& at);
}  // namespace level_json

}  // namespace content

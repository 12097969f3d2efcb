/*
 * Turns JSON values into vectors, colours and ground pieces, checking them on the way. `at` is the
 * pointer to the value being read, and it grows with each key or index so that a thrown error
 * names the exact spot. Reading stops at the first bad value, and no partly filled piece reaches
 * the caller.
 */
#include "content/ground_piece.h"

#include "game/core/json_file.h"

namespace content::level_json {
namespace {

using nlohmann::json;
using Vantorel::Utils::JsonContentError;
using Vantorel::Utils::JsonFile;

// Picks one of `names` (the file's spelling) and returns its index.
size_t OneOf(const json& value, const std::string& at, std::initializer_list<const char*> names) {
  const std::string text = JsonFile::String(value, at);
  size_t i = 0;
  std::string list;
  for (const char* name : names) {
    if (text == name) return i;
    // Builds the expected-values text as it searches, for example "box", "platform", "ramp",
    // "wall" or "decoration".
    list += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + "\"" + name + "\"";
    ++i;
  }
  throw JsonContentError{at, list};
}

}  // namespace

platform::Vector3 ReadVector3(const json& value, const std::string& at) {
  if (!value.is_array() || value.size() != 3) throw JsonContentError{at, "an array of 3 numbers"};
  return {JsonFile::Number(value[0], at + "/0"), JsonFile::Number(value[1], at + "/1"),
          JsonFile::Number(value[2], at + "/2")};
}

platform::Color ReadColor(const json& value, const std::string& at) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    throw JsonContentError{at, "an array of 3 or 4 numbers from 0 to 1 (RGB or RGBA)"};
  // Alpha starts at 1, so a colour given as three numbers is opaque.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string channelAt = JsonFile::Child(at, i);
    const float c = JsonFile::Number(value[i], channelAt);
    if (c < 0.0f || c > 1.0f) throw JsonContentError{channelAt, "a number from 0 to 1"};
    channels[i] = c;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

GroundPiece ReadGroundPiece(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"kind", "position", "size", "rotation", "walkable", "color"});
  GroundPiece piece;
  const std::string kindAt = JsonFile::Child(at, "kind");
  // The index is cast straight to Kind, so these names must keep the enum's order: "ramp" is index
  // 2, Kind::Ramp.
  piece.kind =
      static_cast<GroundPiece::Kind>(OneOf(JsonFile::Member(value, at, "kind"), kindAt,
                                           {"box", "platform", "ramp", "wall", "decoration"}));
  // The kind sets the default, which must come before the optional "walkable" key can replace it.
  piece.walkable = piece.kind == GroundPiece::Kind::Box ||
                   piece.kind == GroundPiece::Kind::Platform ||
                   piece.kind == GroundPiece::Kind::Ramp;
  piece.position =
      ReadVector3(JsonFile::Member(value, at, "position"), JsonFile::Child(at, "position"));
  piece.size = ReadVector3(JsonFile::Member(value, at, "size"), JsonFile::Child(at, "size"));
  for (int axis = 0; axis < 3; ++axis) {
    // Zero is refused as well as negative sizes, and the error points at the axis, such as size/1
    // for y.
    if (piece.size[axis] <= 0.0f)
      throw JsonContentError{
          JsonFile::Child(JsonFile::Child(at, "size"), static_cast<size_t>(axis)),
          "a size greater than 0"};
  }
  if (value.contains("rotation"))
    piece.rotation = ReadVector3(value["rotation"], JsonFile::Child(at, "rotation"));
  if (value.contains("walkable")) {
    const std::string walkAt = JsonFile::Child(at, "walkable");
    // The key's mere presence is an error on other kinds, even when its value matches their
    // default.
    if (piece.kind != GroundPiece::Kind::Box && piece.kind != GroundPiece::Kind::Ramp)
      throw JsonContentError{walkAt, "no \"walkable\" here (only boxes and ramps choose it)"};
    piece.walkable = JsonFile::Bool(value["walkable"], walkAt);
  }
  if (value.contains("color"))
    piece.color = ReadColor(value["color"], JsonFile::Child(at, "color"));
  return piece;
}

}  // namespace content::level_json

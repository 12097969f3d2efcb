#include "content/level_file.h"

#include <algorithm>

#include "game/core/json_file.h"

namespace content {
namespace {

using nlohmann::json;
using Vantorel::Utils::JsonContentError;
using Vantorel::Utils::JsonFile;

platform::Vector3 ReadVector3(const json& value, const std::string& at) {
  if (!value.is_array() || value.size() != 3) throw JsonContentError{at, "an array of 3 numbers"};
  return {JsonFile::Number(value[0], at + "/0"), JsonFile::Number(value[1], at + "/1"),
          JsonFile::Number(value[2], at + "/2")};
}

platform::Color ReadColor(const json& value, const std::string& at) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    throw JsonContentError{at, "an array of 3 or 4 numbers from 0 to 1 (RGB or RGBA)"};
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
  const std::string kind =
      JsonFile::String(JsonFile::Member(value, at, "kind"), JsonFile::Child(at, "kind"));
  if (kind == "box") {
    piece.kind = GroundPiece::Kind::Box;
  } else if (kind == "ramp") {
    piece.kind = GroundPiece::Kind::Ramp;
  } else {
    throw JsonContentError{JsonFile::Child(at, "kind"), "\"box\" or \"ramp\""};
  }
  piece.position =
      ReadVector3(JsonFile::Member(value, at, "position"), JsonFile::Child(at, "position"));
  piece.size = ReadVector3(JsonFile::Member(value, at, "size"), JsonFile::Child(at, "size"));
  for (int axis = 0; axis < 3; ++axis) {
    if (piece.size[axis] <= 0.0f)
      throw JsonContentError{
          JsonFile::Child(JsonFile::Child(at, "size"), static_cast<size_t>(axis)),
          "a size greater than 0"};
  }
  if (value.contains("rotation"))
    piece.rotation = ReadVector3(value["rotation"], JsonFile::Child(at, "rotation"));
  if (value.contains("walkable"))
    piece.walkable = JsonFile::Bool(value["walkable"], JsonFile::Child(at, "walkable"));
  if (value.contains("color"))
    piece.color = ReadColor(value["color"], JsonFile::Child(at, "color"));
  return piece;
}

LevelFile Read(const json& root) {
  JsonFile::Object(root, "");
  JsonFile::OnlyKeys(root, "", {"format", "name", "ground", "archer", "singletons", "waves"});
  LevelFile level;
  if (root.contains("format") && JsonFile::Int(root["format"], "/format") != LevelFile::kFormat)
    throw JsonContentError{"/format", "format " + std::to_string(LevelFile::kFormat)};
  level.name = JsonFile::String(JsonFile::Member(root, "", "name"), "/name");

  const json& ground = JsonFile::Array(JsonFile::Member(root, "", "ground"), "/ground");
  if (ground.empty()) throw JsonContentError{"/ground", "at least one ground piece"};
  bool anyWalkable = false;
  for (size_t i = 0; i < ground.size(); ++i) {
    level.ground.push_back(ReadGroundPiece(ground[i], JsonFile::Child("/ground", i)));
    anyWalkable = anyWalkable || level.ground.back().walkable;
  }
  if (!anyWalkable) throw JsonContentError{"/ground", "at least one walkable ground piece"};

  const json& archer = JsonFile::Object(JsonFile::Member(root, "", "archer"), "/archer");
  JsonFile::OnlyKeys(archer, "/archer", {"position", "yaw"});
  level.archerPosition =
      ReadVector3(JsonFile::Member(archer, "/archer", "position"), "/archer/position");
  if (archer.contains("yaw")) level.archerYaw = JsonFile::Number(archer["yaw"], "/archer/yaw");

  const json& singletons = JsonFile::Array(JsonFile::Member(root, "", "singletons"), "/singletons");
  const auto& known = KnownLevelSingletons();
  for (size_t i = 0; i < singletons.size(); ++i) {
    const std::string at = JsonFile::Child("/singletons", i);
    const std::string name = JsonFile::String(singletons[i], at);
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      std::string list;
      for (const auto& k : known)
        list += (list.empty() ? "\"" : ", \"") + k + "\"";
      throw JsonContentError{at, "one of " + list};
    }
    if (std::find(level.singletons.begin(), level.singletons.end(), name) != level.singletons.end())
      throw JsonContentError{at, "a manager not listed before (\"" + name + "\" is listed twice)"};
    level.singletons.push_back(name);
  }
  if (std::find(level.singletons.begin(), level.singletons.end(), "GameLoop") ==
      level.singletons.end())
    throw JsonContentError{"/singletons", "a list that includes \"GameLoop\""};

  if (root.contains("waves")) {
    const json& waves = JsonFile::Array(root["waves"], "/waves");
    if (!waves.empty())
      throw JsonContentError{"/waves", "an empty array (waves are not part of format 1)"};
  }
  return level;
}

}  // namespace

const std::vector<std::string>& KnownLevelSingletons() {
  static const std::vector<std::string> names = {"GameLoop"};
  return names;
}

namespace {
std::optional<LevelFile> FromJson(const nlohmann::json& json, const std::string& shownName,
                                  std::string& error) {
  try {
    return Read(json);
  } catch (const JsonContentError& e) {
    error = JsonFile::Describe(shownName, e);
    return std::nullopt;
  }
}
}  // namespace

std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& path,
                                         const std::string& shownName, std::string& error) {
  auto json = JsonFile::Read(path, shownName, error);
  if (!json) return std::nullopt;
  return FromJson(*json, shownName, error);
}

std::optional<LevelFile> LevelFile::Parse(std::string_view text, const std::string& shownName,
                                          std::string& error) {
  auto json = JsonFile::Parse(text, shownName, error);
  if (!json) return std::nullopt;
  return FromJson(*json, shownName, error);
}

}  // namespace content

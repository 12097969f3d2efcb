/*
 * Turns a level's JSON into a LevelFile, or into one error message. Load and Parse obtain the JSON
 * tree and hand it to FromJson, which runs Read; Read goes through the root's members and calls a
 * reader per link, scenery placement and wave, and the wave reader calls those for bosses, enemies
 * and props. The readers pass down the JSON pointer of the value in hand and throw
 * JsonContentError at the first fault, so a bad file yields no partial level. Variants supplies
 * the named looks, outfits, tunings and scenery pieces; a preset is applied first and the file's
 * own values go over it.
 */
#include "content/level_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "game/core/json_file.h"

namespace content {
namespace {

using level_json::ReadColor;
using level_json::ReadGroundPiece;
using level_json::ReadVector3;
using nlohmann::json;
using Vantorel::Utils::JsonContentError;
using Vantorel::Utils::JsonFile;

// Counts the file's own ground pieces and the boxes its scenery expands into together, since both
// end up in level.ground.
constexpr size_t kMaxGroundPieces = 2000;

// An optional member read by `read` when present.
template <class T, class Read>
void Optional(const json& object, const std::string& at, const char* key, T& out, Read read) {
  // When the key is absent, `out` keeps what it held, so callers set their default before the
  // call. The contains test must come first: operator[] on a const json may not be given a missing
  // key.
  if (object.contains(key)) out = read(object[key], JsonFile::Child(at, key));
}

// Both bounds are allowed values: with 0 to 20, 20 passes and 20.5 throws. `what` words the
// expected value, not the failure, and becomes the error's reason.
float NumberIn(const json& value, const std::string& at, float lo, float hi, const char* what) {
  const float v = JsonFile::Number(value, at);
  if (v < lo || v > hi) throw JsonContentError{at, what};
  return v;
}

// Picks one of `names` (the file's spelling) and returns its index.
size_t OneOf(const json& value, const std::string& at, std::initializer_list<const char*> names) {
  // Callers cast the returned index to an enum, so the order of `names` must follow the
  // enumerators; swapping two names would compile and silently swap their meaning.
  const std::string text = JsonFile::String(value, at);
  size_t i = 0;
  std::string list;
  for (const char* name : names) {
    if (text == name) return i;
    // Builds the reason while searching, so it is complete only once every name has failed to
    // match. Three names read as "giant", "car" or "helicopter", because " or " goes before the
    // last and ", " before those between; two names get just " or ".
    list += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + "\"" + name + "\"";
    ++i;
  }
  throw JsonContentError{at, list};
}

// The entry of `map` the string at `at` names; an unknown name is an error listing some
// of the names there are.
template <class T>
const std::pair<const std::string, T>& Named(const std::map<std::string, T, std::less<>>& map,
                                             const json& value, const std::string& at,
                                             const char* what) {
  // The result refers to the map's own entry, so it lives as long as the Variants it came from,
  // and callers can bind both the name and the value from it.
  const std::string name = JsonFile::String(value, at);
  if (auto it = map.find(name); it != map.end()) return *it;
  std::string list;
  size_t shown = 0;
  for (const auto& entry : map) {
    // Reached with eight names listed and a ninth at hand, so the dots appear only when something
    // is left out: eight entries are listed in full, nine show eight and ", ...". The map is
    // ordered, so these are the first eight by key.
    if (shown == 8) {
      list += ", ...";
      break;
    }
    list += std::string(shown++ == 0 ? "" : ", ") + "\"" + entry.first + "\"";
  }
  throw JsonContentError{at, std::string("the name of ") + what + " in content/variants.json" +
                                 (list.empty() ? std::string() : " (" + list + ")")};
}

// Both ends and the area are fetched through Member, while direction and width are optional and
// keep LinkDef's defaults. Checks here concern the link alone; nothing compares its ends with the
// ground.
LinkDef ReadLink(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"from", "to", "area", "bidirectional", "width"});
  LinkDef link;
  link.from = ReadVector3(JsonFile::Member(value, at, "from"), JsonFile::Child(at, "from"));
  link.to = ReadVector3(JsonFile::Member(value, at, "to"), JsonFile::Child(at, "to"));
  const std::string areaAt = JsonFile::Child(at, "area");
  link.area = JsonFile::Int(JsonFile::Member(value, at, "area"), areaAt);
  // Any navigation area is a link the mesh can hold; whether the archer crosses it is the
  // playability check's business.
  if (link.area < 0 || link.area > 62) throw JsonContentError{areaAt, "an area type from 0 to 62"};
  if (value.contains("bidirectional"))
    link.bidirectional =
        JsonFile::Bool(value["bidirectional"], JsonFile::Child(at, "bidirectional"));
  if (value.contains("width"))
    link.width =
        NumberIn(value["width"], JsonFile::Child(at, "width"), 0.0f, 20.0f, "a width from 0 to 20");
  // Runs after both ends are read and rejects a link of almost no length: from (0, 0, 0) to (0, 0,
  // 0.05) fails. The error points at "to", though moving either end would cure it.
  if (platform::math::Distance(link.from, link.to) < 0.1f)
    throw JsonContentError{JsonFile::Child(at, "to"), "an end at least 0.1 from \"from\""};
  return link;
}

// "loop" has to be read before the points are counted, because it decides how many are needed.
// Points keep the file's order, which is the order of the path.
PatrolDef ReadPatrol(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"loop", "points"});
  PatrolDef patrol;
  if (value.contains("loop"))
    patrol.loop = JsonFile::Bool(value["loop"], JsonFile::Child(at, "loop"));
  const std::string pointsAt = JsonFile::Child(at, "points");
  const json& points = JsonFile::Array(JsonFile::Member(value, at, "points"), pointsAt);
  // A back-and-forth path turns at its two ends; a loop may be a single point.
  const size_t least = patrol.loop ? 1 : 2;
  if (points.size() < least)
    throw JsonContentError{
        pointsAt, patrol.loop ? "at least one point" : "at least two points (or \"loop\": true)"};
  for (size_t i = 0; i < points.size(); ++i) {
    // Child extends the pointer by the index, so a fault inside a point names that very point and
    // not just the list.
    const std::string pAt = JsonFile::Child(pointsAt, i);
    JsonFile::Object(points[i], pAt);
    JsonFile::OnlyKeys(points[i], pAt, {"position", "stay", "lookAtPlayer"});
    PatrolPointDef point;
    point.position =
        ReadVector3(JsonFile::Member(points[i], pAt, "position"), JsonFile::Child(pAt, "position"));
    if (points[i].contains("stay"))
      point.stay = NumberIn(points[i]["stay"], JsonFile::Child(pAt, "stay"), 0.0f, 60.0f,
                            "seconds from 0 to 60");
    if (points[i].contains("lookAtPlayer"))
      point.lookAtPlayer =
          JsonFile::Bool(points[i]["lookAtPlayer"], JsonFile::Child(pAt, "lookAtPlayer"));
    patrol.points.push_back(point);
  }
  return patrol;
}

// Overwrites all four tuning values at once, so it must run before any single value from the file
// is set; called later, it would wipe those out.
void Apply(const EnemyTuningVariant& tuning, EnemyDef& enemy) {
  enemy.reloadTime = tuning.reloadTime;
  enemy.hitChance = tuning.hitChance;
  enemy.maxMissCount = tuning.maxMissCount;
  enemy.speed = tuning.speed;
}

// A tuning is either a preset's name or an object of single values with an optional "variant" as
// their base. ReadEnemy has already applied the default preset, so an object without "variant"
// changes just the values it lists.
void ReadEnemyTuning(const json& value, const std::string& tAt, const Variants& variants,
                     EnemyDef& enemy) {
  if (value.is_string()) {
    const auto& [name, tuning] = Named(variants.enemyTunings, value, tAt, "an enemy tuning");
    enemy.tuningName = name;
    Apply(tuning, enemy);
    return;
  }
  const json& tuning = JsonFile::Object(value, tAt);
  JsonFile::OnlyKeys(tuning, tAt, {"variant", "reloadTime", "hitChance", "maxMissCount", "speed"});
  // The base goes in before the single values, whatever the key order in the file. {"variant":
  // "x", "speed": 5} takes reload time, hit chance and miss count from x and then sets speed to 5;
  // tuningName stays x even though the values now differ from that preset.
  if (tuning.contains("variant")) {
    const auto& [name, base] = Named(variants.enemyTunings, tuning["variant"],
                                     JsonFile::Child(tAt, "variant"), "an enemy tuning");
    enemy.tuningName = name;
    Apply(base, enemy);
  }
  if (tuning.contains("reloadTime"))
    enemy.reloadTime = NumberIn(tuning["reloadTime"], JsonFile::Child(tAt, "reloadTime"), 0.1f,
                                60.0f, "seconds from 0.1 to 60");
  if (tuning.contains("hitChance"))
    enemy.hitChance = NumberIn(tuning["hitChance"], JsonFile::Child(tAt, "hitChance"), 0.0f, 1.0f,
                               "a chance from 0 to 1");
  if (tuning.contains("maxMissCount")) {
    const std::string mAt = JsonFile::Child(tAt, "maxMissCount");
    // The value is stored before its range is tested. That does no harm, as the throw abandons the
    // whole level and the enemy with it.
    enemy.maxMissCount = JsonFile::Int(tuning["maxMissCount"], mAt);
    if (enemy.maxMissCount < 0 || enemy.maxMissCount > 1000)
      throw JsonContentError{mAt, "a count from 0 to 1000"};
  }
  if (tuning.contains("speed"))
    enemy.speed = NumberIn(tuning["speed"], JsonFile::Child(tAt, "speed"), 0.1f, 30.0f,
                           "a speed from 0.1 to 30");
}

// Settles each choice in the same way: first a default from the kind or from EnemyDef, then the
// file's value if there is one. The kind comes first because the default look depends on it.
EnemyDef ReadEnemy(const json& value, const std::string& at, const Variants& variants) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(
      value, at,
      {"kind", "look", "outfit", "position", "yaw", "fightPosition", "patrol", "tuning"});
  EnemyDef enemy;
  // Kept so that checks made after loading can still name the place in the file this enemy came
  // from.
  enemy.pointer = at;
  // The index becomes the Kind directly: "gunman" is 0 and "archer" is 1, so EnemyDef::Kind must
  // list them in that order.
  enemy.kind = static_cast<EnemyDef::Kind>(OneOf(
      JsonFile::Member(value, at, "kind"), JsonFile::Child(at, "kind"), {"gunman", "archer"}));
  enemy.lookName = enemy.kind == EnemyDef::Kind::Archer ? "archer" : "gunman";
  enemy.look = variants.Look(enemy.lookName);
  if (value.contains("look")) {
    const auto& [name, look] =
        Named(variants.enemyLooks, value["look"], JsonFile::Child(at, "look"), "an enemy look");
    enemy.lookName = name;
    enemy.look = look;
  }
  // A pointer, so that the file's choice can replace the default before anything is copied.
  // `named` below refers to an entry in variants.outfits, not to a local, so the pointer still
  // holds after that block ends.
  const OutfitVariant* outfit = &variants.Outfit(enemy.outfitName);
  if (value.contains("outfit")) {
    const auto& [name, named] =
        Named(variants.outfits, value["outfit"], JsonFile::Child(at, "outfit"), "an outfit");
    enemy.outfitName = name;
    outfit = &named;
  }
  // One outfit supplies the clothing set and both armour values, so the file cannot set helmet or
  // breastplate health apart from the outfit.
  enemy.outfit = outfit->set;
  enemy.helmetHealth = outfit->helmet;
  enemy.breastplateHealth = outfit->breastplate;
  enemy.position =
      ReadVector3(JsonFile::Member(value, at, "position"), JsonFile::Child(at, "position"));
  if (value.contains("yaw")) enemy.yaw = JsonFile::Number(value["yaw"], JsonFile::Child(at, "yaw"));
  // An enemy without a "fightPosition" fights where it stands. This needs `position` to be read
  // already, and must precede the optional read, which would otherwise be overwritten.
  enemy.fightPosition = enemy.position;
  Optional(value, at, "fightPosition", enemy.fightPosition, ReadVector3);
  if (value.contains("patrol"))
    enemy.patrol = ReadPatrol(value["patrol"], JsonFile::Child(at, "patrol"));
  // The default preset goes in even when the file has a "tuning", because an object there may name
  // only some of the values.
  Apply(variants.Tuning(enemy.tuningName), enemy);
  if (value.contains("tuning"))
    ReadEnemyTuning(value["tuning"], JsonFile::Child(at, "tuning"), variants, enemy);
  return enemy;
}

PropDef ReadProp(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"kind", "position", "yaw", "arrow"});
  PropDef prop;
  prop.pointer = at;
  // The order of this list must match PropDef::Kind, since the index is cast to it.
  prop.kind = static_cast<PropDef::Kind>(
      OneOf(JsonFile::Member(value, at, "kind"), JsonFile::Child(at, "kind"),
            {"arrowBox", "crate", "barrel", "dynamite", "fire"}));
  prop.position =
      ReadVector3(JsonFile::Member(value, at, "position"), JsonFile::Child(at, "position"));
  if (value.contains("yaw")) prop.yaw = JsonFile::Number(value["yaw"], JsonFile::Child(at, "yaw"));
  const std::string arrowAt = JsonFile::Child(at, "arrow");
  // "arrow" belongs to arrow boxes alone: it is read as a member of the box, and on another kind
  // it is an error instead of being ignored, so a misplaced key does not go unnoticed.
  if (prop.kind == PropDef::Kind::ArrowBox) {
    // The added 1 leaves the enum's value 0 unused by arrow boxes: "fire" gives 1, "freeze" 2 and
    // "explosive" 3.
    prop.arrow = static_cast<PropDef::Arrow>(
        1 + OneOf(JsonFile::Member(value, at, "arrow"), arrowAt, {"fire", "freeze", "explosive"}));
  } else if (value.contains("arrow")) {
    throw JsonContentError{arrowAt, "no \"arrow\" here (only an arrow box holds arrows)"};
  }
  return prop;
}

// Indexed by BossDef::Kind to find the name of the default tuning. A new kind must be added here,
// in the enum and in ReadBoss's own list, at the same place in each.
const std::array<const char*, 3>& BossKindNames() {
  static const std::array<const char*, 3> names = {"giant", "car", "helicopter"};
  return names;
}

// Copies a whole preset. passengerReloadTime can come only from here, since a boss's tuning object
// has no key for it.
void Apply(const BossTuningVariant& tuning, BossDef& boss) {
  boss.reloadTime = tuning.reloadTime;
  boss.hitChance = tuning.hitChance;
  boss.maxMissCount = tuning.maxMissCount;
  boss.passengerReloadTime = tuning.passengerReloadTime;
}

// Reads the kind first, as it decides whether the two height keys are allowed and which tuning
// preset is the default. The preset comes next and the file's tuning last.
BossDef ReadBoss(const json& value, const std::string& at, const Variants& variants) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at,
                     {"kind", "position", "yaw", "hoverHeight", "destroyHeight", "tuning"});
  BossDef boss;
  boss.pointer = at;
  boss.kind = static_cast<BossDef::Kind>(OneOf(JsonFile::Member(value, at, "kind"),
                                               JsonFile::Child(at, "kind"),
                                               {"giant", "car", "helicopter"}));
  // Ties the end of the name list to the enum: the build stops if Helicopter is no longer at index
  // 2, where "helicopter" stands.
  static_assert(static_cast<int>(BossDef::Kind::Helicopter) == 2);
  boss.position =
      ReadVector3(JsonFile::Member(value, at, "position"), JsonFile::Child(at, "position"));
  if (value.contains("yaw")) boss.yaw = JsonFile::Number(value["yaw"], JsonFile::Child(at, "yaw"));
  const bool helicopter = boss.kind == BossDef::Kind::Helicopter;
  // Without this, a height given to a giant or a car would be accepted and have no meaning; the
  // author gets the exact key to remove instead.
  for (const char* key : {"hoverHeight", "destroyHeight"}) {
    if (value.contains(key) && !helicopter)
      throw JsonContentError{JsonFile::Child(at, key),
                             "no \"" + std::string(key) + "\" here (only a helicopter flies)"};
  }
  if (value.contains("hoverHeight"))
    boss.hoverHeight = NumberIn(value["hoverHeight"], JsonFile::Child(at, "hoverHeight"), 2.0f,
                                50.0f, "a height from 2 to 50");
  if (value.contains("destroyHeight"))
    boss.destroyHeight = NumberIn(value["destroyHeight"], JsonFile::Child(at, "destroyHeight"),
                                  -10.0f, 50.0f, "a height from -10 to 50");
  // A helicopter that explodes above its hover point would never get to fight.
  if (helicopter && boss.destroyHeight >= boss.hoverHeight - 1.0f)
    throw JsonContentError{JsonFile::Child(at, "destroyHeight"),
                           "a height at least 1 below \"hoverHeight\""};
  // Each kind has a preset under its own name, so a car with no "tuning" uses "car". The lookup
  // does not stop the file from naming another kind's preset below.
  boss.tuningName = BossKindNames()[static_cast<size_t>(boss.kind)];
  Apply(variants.BossTuning(boss.tuningName), boss);
  if (value.contains("tuning")) {
    const std::string tAt = JsonFile::Child(at, "tuning");
    const json& tuningValue = value["tuning"];
    // A bare name replaces the whole preset and leaves nothing more to read, hence the early
    // return.
    if (tuningValue.is_string()) {
      const auto& [name, named] = Named(variants.bossTunings, tuningValue, tAt, "a boss tuning");
      boss.tuningName = name;
      Apply(named, boss);
      return boss;
    }
    const json& tuning = JsonFile::Object(tuningValue, tAt);
    JsonFile::OnlyKeys(tuning, tAt, {"variant", "reloadTime", "hitChance", "maxMissCount"});
    // As with enemies, the base must be applied before the single values below, or it would
    // overwrite them.
    if (tuning.contains("variant")) {
      const auto& [name, named] = Named(variants.bossTunings, tuning["variant"],
                                        JsonFile::Child(tAt, "variant"), "a boss tuning");
      boss.tuningName = name;
      Apply(named, boss);
    }
    if (tuning.contains("reloadTime"))
      boss.reloadTime = NumberIn(tuning["reloadTime"], JsonFile::Child(tAt, "reloadTime"), 0.1f,
                                 60.0f, "seconds from 0.1 to 60");
    if (tuning.contains("hitChance"))
      boss.hitChance = NumberIn(tuning["hitChance"], JsonFile::Child(tAt, "hitChance"), 0.0f, 1.0f,
                                "a chance from 0 to 1");
    if (tuning.contains("maxMissCount")) {
      const std::string mAt = JsonFile::Child(tAt, "maxMissCount");
      boss.maxMissCount = JsonFile::Int(tuning["maxMissCount"], mAt);
      if (boss.maxMissCount < 0 || boss.maxMissCount > 1000)
        throw JsonContentError{mAt, "a count from 0 to 1000"};
    }
  }
  return boss;
}

// Bosses are read before enemies because their presence decides whether "enemies" may be missing.
// The order of waves, and of what is in them, follows the file.
WaveDef ReadWave(const json& value, const std::string& at, const Variants& variants) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"point", "startAtActivate", "enemies", "props", "bosses"});
  WaveDef wave;
  wave.pointer = at;
  const std::string pointAt = JsonFile::Child(at, "point");
  const json& point = JsonFile::Object(JsonFile::Member(value, at, "point"), pointAt);
  JsonFile::OnlyKeys(point, pointAt, {"position", "yaw"});
  wave.point = ReadVector3(JsonFile::Member(point, pointAt, "position"),
                           JsonFile::Child(pointAt, "position"));
  if (point.contains("yaw"))
    wave.yaw = JsonFile::Number(point["yaw"], JsonFile::Child(pointAt, "yaw"));
  if (value.contains("startAtActivate"))
    wave.startAtActivate =
        JsonFile::Bool(value["startAtActivate"], JsonFile::Child(at, "startAtActivate"));
  if (value.contains("bosses")) {
    const std::string bossesAt = JsonFile::Child(at, "bosses");
    const json& bosses = JsonFile::Array(value["bosses"], bossesAt);
    // An empty "bosses" array leaves wave.bosses empty, so such a wave is treated like one without
    // the key and still needs enemies.
    for (size_t i = 0; i < bosses.size(); ++i)
      wave.bosses.push_back(ReadBoss(bosses[i], JsonFile::Child(bossesAt, i), variants));
  }
  const std::string enemiesAt = JsonFile::Child(at, "enemies");
  // A boss wave may leave its enemies out.
  static const json kNoEnemies = json::array();
  // With a boss and no "enemies" key, an empty array stands in, so the test and the loop below
  // need no special case. If the key is there, it is read and checked even in a boss wave.
  const json& enemies = wave.bosses.empty() || value.contains("enemies")
                            ? JsonFile::Array(JsonFile::Member(value, at, "enemies"), enemiesAt)
                            : kNoEnemies;
  // The last death clears a wave: a wave without enemies would never clear.
  if (enemies.empty() && wave.bosses.empty())
    throw JsonContentError{enemiesAt,
                           "at least one enemy (a wave clears when its last enemy dies)"};
  for (size_t i = 0; i < enemies.size(); ++i)
    wave.enemies.push_back(ReadEnemy(enemies[i], JsonFile::Child(enemiesAt, i), variants));
  if (value.contains("props")) {
    const std::string propsAt = JsonFile::Child(at, "props");
    const json& props = JsonFile::Array(value["props"], propsAt);
    for (size_t i = 0; i < props.size(); ++i)
      wave.props.push_back(ReadProp(props[i], JsonFile::Child(propsAt, i)));
  }
  return wave;
}

// Building costs a navmesh rasterisation of each piece's whole area, overlapping or not:
// past the limit a level takes seconds to load.
JsonContentError TooMuchGround(const std::string& at, size_t count) {
  // Builds the error and leaves the throw to the caller. The count is what was reached at `at`:
  // for "/ground" the file's own pieces, for a placement those plus all boxes up to and including
  // it, so later scenery is not in the figure.
  return JsonContentError{at, "at most " + std::to_string(kMaxGroundPieces) + " ground pieces" +
                                  (at == "/ground" ? "" : " with the scenery's boxes") +
                                  " (there are " + std::to_string(count) + ")"};
}

// Keeps only the piece's name and placement; Read looks up its boxes and adds them to the ground.
// Named makes sure the name exists in variants.pieces.
SceneryDef ReadScenery(const json& value, const std::string& at, const Variants& variants) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"piece", "position", "yaw", "scale"});
  SceneryDef def;
  def.pointer = at;
  def.piece = Named(variants.pieces, JsonFile::Member(value, at, "piece"),
                    JsonFile::Child(at, "piece"), "a scenery piece")
                  .first;
  def.position =
      ReadVector3(JsonFile::Member(value, at, "position"), JsonFile::Child(at, "position"));
  if (value.contains("yaw")) def.yaw = JsonFile::Number(value["yaw"], JsonFile::Child(at, "yaw"));
  if (value.contains("scale"))
    def.scale = NumberIn(value["scale"], JsonFile::Child(at, "scale"), 0.05f, 20.0f,
                         "a scale from 0.05 to 20");
  return def;
}

// A piece's box where the placement puts it: rotations compose as yaw after the box's own
// (Euler angles apply the yaw last).
GroundPiece Placed(const GroundPiece& part, const SceneryDef& at) {
  // Starts from a copy, so whatever is not changed below, such as `walkable`, carries over from
  // the piece.
  GroundPiece placed = part;
  // The box's offset is scaled and turned about the placement's origin, then moved there. With yaw
  // 0, scale 2 and a placement at (10, 0, 0), an offset of (1, 0, 0) ends at (12, 0, 0) and the
  // box doubles in size. Leaving the scale off the offset would make the boxes of a larger piece
  // overlap.
  placed.position =
      at.position + platform::math::Euler(0.0f, at.yaw, 0.0f) * (part.position * at.scale);
  placed.size = part.size * at.scale;
  // Adding to the y angle is enough because the yaw is applied last: a box turned by 30 in a
  // placement turned by 45 ends at 75, its tilt angles unchanged.
  placed.rotation = part.rotation + platform::Vector3(0.0f, at.yaw, 0.0f);
  return placed;
}

// Builds the whole level or throws. Order matters in two places: the format is checked before the
// keys, and the file's ground is read before scenery adds its boxes.
LevelFile Read(const json& root, const Variants& variants) {
  JsonFile::Object(root, "");
  // The format first: an old file gets one clear message, not one about its first key.
  if (root.contains("format")) {
    // "format" may be left out, and the file is then read as the current format. Format 1 gets its
    // own reason, as its author needs to know what to change; another number is just told which
    // one is expected.
    const int format = JsonFile::Int(root["format"], "/format");
    if (format == 1)
      throw JsonContentError{"/format",
                             "format 2 (a format 1 file has ground only: drop \"singletons\", "
                             "add \"waves\" with their points and enemies, and \"links\" where "
                             "the route jumps or runs along a wall)"};
    if (format != LevelFile::kFormat)
      throw JsonContentError{"/format", "format " + std::to_string(LevelFile::kFormat)};
  }
  JsonFile::OnlyKeys(root, "",
                     {"format", "name", "ground", "scenery", "links", "sky", "archer", "waves"});
  LevelFile level;
  level.name = JsonFile::String(JsonFile::Member(root, "", "name"), "/name");

  const json& ground = JsonFile::Array(JsonFile::Member(root, "", "ground"), "/ground");
  if (ground.empty()) throw JsonContentError{"/ground", "at least one ground piece"};
  // Checked on the array's size, before any piece is read, so an oversized file fails at once.
  if (ground.size() > kMaxGroundPieces) throw TooMuchGround("/ground", ground.size());
  bool anyWalkable = false;
  for (size_t i = 0; i < ground.size(); ++i) {
    level.ground.push_back(ReadGroundPiece(ground[i], JsonFile::Child("/ground", i)));
    // Only noted here and judged after the scenery, since a walkable box in a scenery piece counts
    // too.
    anyWalkable = anyWalkable || level.ground.back().walkable;
  }
  if (root.contains("scenery")) {
    const json& scenery = JsonFile::Array(root["scenery"], "/scenery");
    for (size_t i = 0; i < scenery.size(); ++i) {
      const std::string at = JsonFile::Child("/scenery", i);
      level.scenery.push_back(ReadScenery(scenery[i], at, variants));
      // The find cannot miss, because ReadScenery took the name from this same map.
      const std::vector<GroundPiece>& parts =
          variants.pieces.find(level.scenery.back().piece)->second;
      // level.ground already holds the boxes of earlier placements, so the total is cumulative.
      // With 1990 pieces so far, a piece of 15 boxes is refused with a count of 2005, and the
      // error names that placement.
      if (level.ground.size() + parts.size() > kMaxGroundPieces)
        throw TooMuchGround(at, level.ground.size() + parts.size());
      for (const GroundPiece& part : parts) {
        // Scenery boxes go after the file's own pieces. An index into level.ground therefore
        // matches "/ground/<index>" only below the size of the file's ground array; beyond it the
        // piece came from scenery.
        level.ground.push_back(Placed(part, level.scenery.back()));
        anyWalkable = anyWalkable || part.walkable;
      }
    }
  }
  // Needs one walkable box from either source, but reports it at "/ground", as no single placement
  // is to blame.
  if (!anyWalkable) throw JsonContentError{"/ground", "at least one walkable ground piece"};

  if (root.contains("links")) {
    const json& links = JsonFile::Array(root["links"], "/links");
    for (size_t i = 0; i < links.size(); ++i)
      level.links.push_back(ReadLink(links[i], JsonFile::Child("/links", i)));
  }

  if (root.contains("sky")) {
    const json& sky = JsonFile::Object(root["sky"], "/sky");
    JsonFile::OnlyKeys(sky, "/sky", {"color", "sun", "ambient"});
    // A colour left out keeps the one LevelFile starts with, so a file can change the sun alone.
    Optional(sky, "/sky", "color", level.sky.color, ReadColor);
    Optional(sky, "/sky", "sun", level.sky.sun, ReadColor);
    Optional(sky, "/sky", "ambient", level.sky.ambient, ReadColor);
  }

  const json& archer = JsonFile::Object(JsonFile::Member(root, "", "archer"), "/archer");
  JsonFile::OnlyKeys(archer, "/archer", {"position", "yaw", "jumpHeight", "camera"});
  level.archerPosition =
      ReadVector3(JsonFile::Member(archer, "/archer", "position"), "/archer/position");
  if (archer.contains("yaw")) level.archerYaw = JsonFile::Number(archer["yaw"], "/archer/yaw");
  if (archer.contains("jumpHeight"))
    level.jumpHeight =
        NumberIn(archer["jumpHeight"], "/archer/jumpHeight", 0.0f, 20.0f, "a height from 0 to 20");
  if (archer.contains("camera")) {
    const json& camera = JsonFile::Object(archer["camera"], "/archer/camera");
    JsonFile::OnlyKeys(camera, "/archer/camera", {"thirdView", "holder"});
    Optional(camera, "/archer/camera", "thirdView", level.camera.thirdView, ReadVector3);
    Optional(camera, "/archer/camera", "holder", level.camera.holder, ReadVector3);
  }

  const json& waves = JsonFile::Array(JsonFile::Member(root, "", "waves"), "/waves");
  if (waves.empty()) throw JsonContentError{"/waves", "at least one wave"};
  for (size_t i = 0; i < waves.size(); ++i)
    level.waves.push_back(ReadWave(waves[i], JsonFile::Child("/waves", i), variants));
  // Comes from the variants and not from the level's JSON, so the same file can give another value
  // when loaded with other variants.
  level.enemyFlames = variants.enemyFlames;
  return level;
}

}  // namespace

// Builds the rotation from world up as the first direction and the reverse of the yaw's facing as
// the second. Yaw turns the facing about the vertical only, so the two stay at right angles and
// define a full rotation for any yaw.
platform::Quaternion WavePointRotation(float yaw) {
  const platform::Vector3 facing =
      platform::math::Euler(0.0f, yaw, 0.0f) * platform::math::kForward;
  return platform::math::LookRotation(platform::math::kUp, -facing);
}

namespace {
// The one place where a reader's exception becomes a message, so callers of Load and Parse see
// content faults as an empty result. Only JsonContentError is caught; another exception passes
// through. `error` is not touched on success, so test the result and not the text.
std::optional<LevelFile> FromJson(const nlohmann::json& json, const std::string& shownName,
                                  const Variants& variants, std::string& error) {
  try {
    return Read(json, variants);
  } catch (const JsonContentError& e) {
    error = JsonFile::Describe(shownName, e);
    return std::nullopt;
  }
}
}  // namespace

// Uses the shipped variants; the overload below takes others, so a level can be read against a
// different set of presets.
std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& path,
                                         const std::string& shownName, std::string& error) {
  return Load(path, shownName, Variants::Shipped(), error);
}

std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& path,
                                         const std::string& shownName, const Variants& variants,
                                         std::string& error) {
  // A failure at this stage returns before any content is looked at; the reader is given `error`
  // to report it.
  auto json = JsonFile::Read(path, shownName, error);
  if (!json) return std::nullopt;
  return FromJson(*json, shownName, variants, error);
}

std::optional<LevelFile> LevelFile::Parse(std::string_view text, const std::string& shownName,
                                          std::string& error) {
  return Parse(text, shownName, Variants::Shipped(), error);
}

// Differs from Load only in where the JSON comes from: the text is in memory, and shownName serves
// as the file's name in messages. From FromJson on, both take the same path and apply the same
// rules.
std::optional<LevelFile> LevelFile::Parse(std::string_view text, const std::string& shownName,
                                          const Variants& variants, std::string& error) {
  auto json = JsonFile::Parse(text, shownName, error);
  if (!json) return std::nullopt;
  return FromJson(*json, shownName, variants, error);
}

}  // namespace content

/*
 * Reads the file of looks, outfits, tunings, arrows, effects and ground pieces into a Variants
 * value and serves its entries by name. Load and Parse turn text into JSON, and a chain of readers
 * checks each key, type and range, throwing JsonContentError with the path of the bad value and a
 * wording of what was expected. FromJson is the one place that catches it and turns it into an
 * error text, so a file is taken whole or not at all. The process keeps one shipped copy, loaded
 * on first use and replaced by a reload; lookups of unknown names log an error and return neutral
 * values.
 */
#include "content/variants.h"

#include <mutex>

#include "content/content_directory.h"
#include "game/core/json_file.h"
#include "platform/core/debug_log.h"
#include "platform/storage/json_text.h"

namespace content {
namespace {

using nlohmann::json;
using Vantorel::Utils::JsonContentError;
using Vantorel::Utils::JsonFile;

// Ceilings on the size of a file: entries in one named table, ground pieces, and boxes in one
// piece.
constexpr size_t kMaxEntries = 256;
constexpr size_t kMaxPieces = 1000;
constexpr size_t kMaxPieceParts = 200;

// Both bounds are allowed values. The last argument says what was expected, not what went wrong,
// since it becomes part of the error text.
float NumberIn(const json& value, const std::string& at, float lo, float hi, const char* what) {
  const float v = JsonFile::Number(value, at);
  if (v < lo || v > hi) throw JsonContentError{at, what};
  return v;
}

int IntIn(const json& value, const std::string& at, int lo, int hi, const char* what) {
  const int v = JsonFile::Int(value, at);
  if (v < lo || v > hi) throw JsonContentError{at, what};
  return v;
}

platform::Color ReadColor(const json& value, const std::string& at) {
  // This check also protects the four-element array below from a longer list.
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    throw JsonContentError{at, "an array of 3 or 4 numbers from 0 to 1 (RGB or RGBA)"};
  // Alpha starts at 1 and stays so when three numbers are given: [1, 0.5, 0] becomes (1, 0.5, 0,
  // 1).
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < value.size(); ++i)
    c[i] = NumberIn(value[i], JsonFile::Child(at, i), 0.0f, 1.0f, "a number from 0 to 1");
  return {c[0], c[1], c[2], c[3]};
}

platform::Vector3 ReadVector3(const json& value, const std::string& at) {
  if (!value.is_array() || value.size() != 3) throw JsonContentError{at, "an array of 3 numbers"};
  return {NumberIn(value[0], at + "/0", -100.0f, 100.0f, "a number from -100 to 100"),
          NumberIn(value[1], at + "/1", -100.0f, 100.0f, "a number from -100 to 100"),
          NumberIn(value[2], at + "/2", -100.0f, 100.0f, "a number from -100 to 100")};
}

// [lo, hi] with lo <= hi, both within [min, max].
void ReadRange(const json& value, const std::string& at, float min, float max, float& lo,
               float& hi) {
  if (!value.is_array() || value.size() != 2)
    throw JsonContentError{at, "an array of 2 numbers (lowest, highest)"};
  lo = NumberIn(value[0], at + "/0", min, max, "a number in the allowed range");
  hi = NumberIn(value[1], at + "/1", min, max, "a number in the allowed range");
  // Equal ends are allowed and give a fixed value. The error points at the second number: [2, 1]
  // for a lifetime is reported at ".../lifetime/1".
  if (hi < lo) throw JsonContentError{at + "/1", "a number no lower than the first"};
}

// Each member of the object at `at` read by `read` into `out` under its name.
template <class T, class Read>
void ReadNamed(const json& root, const char* key, std::map<std::string, T, std::less<>>& out,
               Read read) {
  // Paths are JSON pointers built from an empty root, so "arrows" gives "/arrows" and its entries
  // "/arrows/fire".
  const std::string at = JsonFile::Child("", key);
  const json& object = JsonFile::Object(JsonFile::Member(root, "", key), at);
  if (object.size() > kMaxEntries)
    throw JsonContentError{at, "at most " + std::to_string(kMaxEntries) + " entries"};
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& name = it.key();
    const json& value = it.value();
    const std::string entryAt = JsonFile::Child(at, name);
    if (name.empty()) throw JsonContentError{entryAt, "a name that is not empty"};
    // Checked here for all tables, which is why ReadLook, ReadOutfit, the two tuning readers and
    // ReadArrow go straight to their keys. Readers called from elsewhere check for an object
    // themselves.
    JsonFile::Object(value, entryAt);
    out[name] = read(value, entryAt);
  }
}

template <class T>
void Require(const std::map<std::string, T, std::less<>>& map, const char* key,
             std::initializer_list<const char*> names) {
  // Runs after the table is read and stops at the first missing name. It lets later code and the
  // game look these entries up without meeting a gap.
  for (const char* name : names) {
    if (!map.contains(name))
      throw JsonContentError{JsonFile::Child("", key),
                             "an entry \"" + std::string(name) + "\" (the game falls back on it)"};
  }
}

EnemyLookVariant ReadLook(const json& value, const std::string& at) {
  // A new member must be added both to this list and to the reads below; left out of the list, it
  // would be refused as an unknown key. The same holds for the other readers.
  JsonFile::OnlyKeys(value, at, {"cloth", "skin", "ice", "metal", "weapon"});
  EnemyLookVariant look;
  look.cloth = ReadColor(JsonFile::Member(value, at, "cloth"), JsonFile::Child(at, "cloth"));
  look.skin = ReadColor(JsonFile::Member(value, at, "skin"), JsonFile::Child(at, "skin"));
  look.ice = ReadColor(JsonFile::Member(value, at, "ice"), JsonFile::Child(at, "ice"));
  look.metal = ReadColor(JsonFile::Member(value, at, "metal"), JsonFile::Child(at, "metal"));
  look.weapon = ReadColor(JsonFile::Member(value, at, "weapon"), JsonFile::Child(at, "weapon"));
  return look;
}

OutfitVariant ReadOutfit(const json& value, const std::string& at) {
  JsonFile::OnlyKeys(value, at, {"set", "helmet", "breastplate"});
  static const ArmorSetType sets[] = {ArmorSetType::WithoutArmor, ArmorSetType::LightArmor,
                                      ArmorSetType::MediumArmor, ArmorSetType::HeavyArmor};
  OutfitVariant outfit;
  const std::string setAt = JsonFile::Child(at, "set");
  const std::string set = JsonFile::String(JsonFile::Member(value, at, "set"), setAt);
  bool found = false;
  for (ArmorSetType s : sets) {
    // Compares with ArmorSetName instead of repeating the words, so the file's spelling comes from
    // one place. The error text below lists them by hand and has to follow a change.
    if (set == ArmorSetName(s)) {
      outfit.set = s;
      found = true;
    }
  }
  if (!found) throw JsonContentError{setAt, "\"none\", \"light\", \"medium\" or \"heavy\""};
  // Pairs each optional key with the field it fills. A key that is absent leaves the field at
  // OutfitVariant's default.
  for (const auto& [key, out] :
       {std::pair{"helmet", &outfit.helmet}, std::pair{"breastplate", &outfit.breastplate}}) {
    if (value.contains(key))
      *out = IntIn(value[key], JsonFile::Child(at, key), 0, 100, "a health from 0 to 100");
  }
  return outfit;
}

EnemyTuningVariant ReadTuning(const json& value, const std::string& at) {
  JsonFile::OnlyKeys(value, at, {"reloadTime", "hitChance", "maxMissCount", "speed"});
  EnemyTuningVariant t;
  // The lower bound keeps the reload time above zero; the speed below has such a floor too, while
  // hit chance and miss count may be 0.
  t.reloadTime = NumberIn(JsonFile::Member(value, at, "reloadTime"),
                          JsonFile::Child(at, "reloadTime"), 0.1f, 60.0f, "seconds from 0.1 to 60");
  t.hitChance = NumberIn(JsonFile::Member(value, at, "hitChance"), JsonFile::Child(at, "hitChance"),
                         0.0f, 1.0f, "a chance from 0 to 1");
  t.maxMissCount = IntIn(JsonFile::Member(value, at, "maxMissCount"),
                         JsonFile::Child(at, "maxMissCount"), 0, 1000, "a count from 0 to 1000");
  t.speed = NumberIn(JsonFile::Member(value, at, "speed"), JsonFile::Child(at, "speed"), 0.1f,
                     30.0f, "a speed from 0.1 to 30");
  return t;
}

BossTuningVariant ReadBossTuning(const json& value, const std::string& at) {
  JsonFile::OnlyKeys(value, at, {"reloadTime", "hitChance", "maxMissCount", "passengerReloadTime"});
  BossTuningVariant t;
  t.reloadTime = NumberIn(JsonFile::Member(value, at, "reloadTime"),
                          JsonFile::Child(at, "reloadTime"), 0.1f, 60.0f, "seconds from 0.1 to 60");
  t.hitChance = NumberIn(JsonFile::Member(value, at, "hitChance"), JsonFile::Child(at, "hitChance"),
                         0.0f, 1.0f, "a chance from 0 to 1");
  t.maxMissCount = IntIn(JsonFile::Member(value, at, "maxMissCount"),
                         JsonFile::Child(at, "maxMissCount"), 0, 1000, "a count from 0 to 1000");
  // Required in each boss entry, whichever boss it is for.
  t.passengerReloadTime =
      NumberIn(JsonFile::Member(value, at, "passengerReloadTime"),
               JsonFile::Child(at, "passengerReloadTime"), 0.1f, 60.0f, "seconds from 0.1 to 60");
  return t;
}

// The members every particle look has; the caller has checked the keys.
FlameLookVariant ReadParticleValues(const json& value, const std::string& at) {
  // Leaves the key check to the caller because the callers differ: ReadArrowParticles also accepts
  // "streaks", which ReadFlames refuses.
  FlameLookVariant f;
  f.at = ReadVector3(JsonFile::Member(value, at, "at"), JsonFile::Child(at, "at"));
  // Lifetimes start at 0.01, so a particle has some time to live; speed and size may be zero.
  ReadRange(JsonFile::Member(value, at, "lifetime"), JsonFile::Child(at, "lifetime"), 0.01f, 10.0f,
            f.lifetimeMin, f.lifetimeMax);
  ReadRange(JsonFile::Member(value, at, "speed"), JsonFile::Child(at, "speed"), 0.0f, 50.0f,
            f.speedMin, f.speedMax);
  ReadRange(JsonFile::Member(value, at, "size"), JsonFile::Child(at, "size"), 0.0f, 10.0f,
            f.sizeMin, f.sizeMax);
  f.gravity = NumberIn(JsonFile::Member(value, at, "gravity"), JsonFile::Child(at, "gravity"),
                       -10.0f, 10.0f, "a number from -10 to 10");
  f.rate = NumberIn(JsonFile::Member(value, at, "rate"), JsonFile::Child(at, "rate"), 0.0f, 500.0f,
                    "particles per second from 0 to 500");
  f.radius = NumberIn(JsonFile::Member(value, at, "radius"), JsonFile::Child(at, "radius"), 0.0f,
                      10.0f, "a radius from 0 to 10");
  f.from = ReadColor(JsonFile::Member(value, at, "from"), JsonFile::Child(at, "from"));
  f.to = ReadColor(JsonFile::Member(value, at, "to"), JsonFile::Child(at, "to"));
  return f;
}

FlameLookVariant ReadFlames(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(
      value, at, {"at", "lifetime", "speed", "size", "gravity", "rate", "radius", "from", "to"});
  return ReadParticleValues(value, at);
}

EffectParticlesVariant ReadEffectParticles(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at,
                     {"burst", "rate", "lifetime", "speed", "size", "sizeEnd", "gravity", "radius",
                      "streaks", "from", "to"});
  EffectParticlesVariant e;
  // Equal answers mean that both keys are there or that neither is, and both cases are refused.
  // Past this point exactly one exists, so the else branch below can index "rate" directly;
  // nlohmann's const operator[] must not be used on a missing key.
  if (value.contains("burst") == value.contains("rate"))
    throw JsonContentError{at, "either \"burst\" (particles at once) or \"rate\" (a second)"};
  if (value.contains("burst"))
    e.burst = IntIn(value["burst"], JsonFile::Child(at, "burst"), 1, 200,
                    "a count of particles from 1 to 200");
  else
    e.rate = NumberIn(value["rate"], JsonFile::Child(at, "rate"), 0.0f, 500.0f,
                      "particles per second from 0 to 500");
  ReadRange(JsonFile::Member(value, at, "lifetime"), JsonFile::Child(at, "lifetime"), 0.01f, 10.0f,
            e.lifetimeMin, e.lifetimeMax);
  ReadRange(JsonFile::Member(value, at, "speed"), JsonFile::Child(at, "speed"), 0.0f, 50.0f,
            e.speedMin, e.speedMax);
  ReadRange(JsonFile::Member(value, at, "size"), JsonFile::Child(at, "size"), 0.0f, 10.0f,
            e.sizeMin, e.sizeMax);
  // A factor on the start size, not a size: 0.5 ends at half and 2 at double the size the particle
  // began with.
  e.sizeEnd = NumberIn(JsonFile::Member(value, at, "sizeEnd"), JsonFile::Child(at, "sizeEnd"), 0.0f,
                       10.0f, "a part of the start size from 0 to 10");
  e.gravity = NumberIn(JsonFile::Member(value, at, "gravity"), JsonFile::Child(at, "gravity"),
                       -10.0f, 10.0f, "a number from -10 to 10");
  e.radius = NumberIn(JsonFile::Member(value, at, "radius"), JsonFile::Child(at, "radius"), 0.0f,
                      10.0f, "a radius from 0 to 10");
  if (value.contains("streaks"))
    e.streaks = JsonFile::Bool(value["streaks"], JsonFile::Child(at, "streaks"));
  e.from = ReadColor(JsonFile::Member(value, at, "from"), JsonFile::Child(at, "from"));
  e.to = ReadColor(JsonFile::Member(value, at, "to"), JsonFile::Child(at, "to"));
  return e;
}

BlastLookVariant ReadBlast(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"flash", "fireball", "sparks", "smoke"});
  BlastLookVariant b;
  b.flash = ReadColor(JsonFile::Member(value, at, "flash"), JsonFile::Child(at, "flash"));
  // The nested reader extends the path it is given, so a fault deep inside is still located, for
  // example at "/effects/blast/fireball/lifetime/1".
  b.fireball =
      ReadEffectParticles(JsonFile::Member(value, at, "fireball"), JsonFile::Child(at, "fireball"));
  b.sparks =
      ReadEffectParticles(JsonFile::Member(value, at, "sparks"), JsonFile::Child(at, "sparks"));
  b.smoke = ReadEffectParticles(JsonFile::Member(value, at, "smoke"), JsonFile::Child(at, "smoke"));
  return b;
}

FreezeBurstLookVariant ReadFreezeBurst(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"flash", "cloud", "shards"});
  FreezeBurstLookVariant f;
  f.flash = ReadColor(JsonFile::Member(value, at, "flash"), JsonFile::Child(at, "flash"));
  f.cloud = ReadEffectParticles(JsonFile::Member(value, at, "cloud"), JsonFile::Child(at, "cloud"));
  f.shards =
      ReadEffectParticles(JsonFile::Member(value, at, "shards"), JsonFile::Child(at, "shards"));
  return f;
}

ArrowParticlesVariant ReadArrowParticles(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(
      value, at,
      {"at", "lifetime", "speed", "size", "gravity", "rate", "radius", "from", "to", "streaks"});
  ArrowParticlesVariant p;
  // The shared values go into the nested look; the streaks flag stays beside it and keeps its
  // default when the key is absent.
  p.look = ReadParticleValues(value, at);
  if (value.contains("streaks"))
    p.streaks = JsonFile::Bool(value["streaks"], JsonFile::Child(at, "streaks"));
  return p;
}

ArrowLightVariant ReadArrowLight(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"color", "intensity", "range"});
  ArrowLightVariant l;
  l.color = ReadColor(JsonFile::Member(value, at, "color"), JsonFile::Child(at, "color"));
  l.intensity = NumberIn(JsonFile::Member(value, at, "intensity"), JsonFile::Child(at, "intensity"),
                         0.0f, 10.0f, "an intensity from 0 to 10");
  l.range = NumberIn(JsonFile::Member(value, at, "range"), JsonFile::Child(at, "range"), 0.0f,
                     50.0f, "a range from 0 to 50");
  return l;
}

ArrowPaintVariant ReadArrowPaint(const json& value, const std::string& at) {
  JsonFile::Object(value, at);
  JsonFile::OnlyKeys(value, at, {"color", "glow"});
  ArrowPaintVariant p;
  p.color = ReadColor(JsonFile::Member(value, at, "color"), JsonFile::Child(at, "color"));
  // Optional: without it the paint keeps the default glow of ArrowPaintVariant.
  if (value.contains("glow"))
    p.glow =
        NumberIn(value["glow"], JsonFile::Child(at, "glow"), 0.0f, 10.0f, "a glow from 0 to 10");
  return p;
}

ArrowLookVariant ReadArrow(const json& value, const std::string& at) {
  JsonFile::OnlyKeys(value, at,
                     {"shaft", "head", "headGlow", "fletching", "trail", "trailWidth", "particles",
                      "light", "charge", "band"});
  ArrowLookVariant a;
  a.shaft = ReadColor(JsonFile::Member(value, at, "shaft"), JsonFile::Child(at, "shaft"));
  a.head = ReadColor(JsonFile::Member(value, at, "head"), JsonFile::Child(at, "head"));
  a.headGlow = NumberIn(JsonFile::Member(value, at, "headGlow"), JsonFile::Child(at, "headGlow"),
                        0.0f, 10.0f, "a glow from 0 to 10");
  a.fletching =
      ReadColor(JsonFile::Member(value, at, "fletching"), JsonFile::Child(at, "fletching"));
  const std::string trailAt = JsonFile::Child(at, "trail");
  const json& trail = JsonFile::Member(value, at, "trail");
  // Exactly two colours, start then end, each with its own optional alpha; the sizes are checked
  // before the elements are indexed.
  if (!trail.is_array() || trail.size() != 2)
    throw JsonContentError{trailAt, "an array of 2 colours (where the trail starts and ends)"};
  a.trailFrom = ReadColor(trail[0], JsonFile::Child(trailAt, size_t{0}));
  a.trailTo = ReadColor(trail[1], JsonFile::Child(trailAt, size_t{1}));
  a.trailWidth = NumberIn(JsonFile::Member(value, at, "trailWidth"),
                          JsonFile::Child(at, "trailWidth"), 0.0f, 1.0f, "a width from 0 to 1");
  // The four parts from here on are optional for an arrow in general and stay empty when absent.
  // RequireArrowParts then insists on those that the game's own arrows need.
  if (value.contains("particles"))
    a.particles = ReadArrowParticles(value["particles"], JsonFile::Child(at, "particles"));
  if (value.contains("light"))
    a.light = ReadArrowLight(value["light"], JsonFile::Child(at, "light"));
  if (value.contains("charge"))
    a.charge = ReadArrowPaint(value["charge"], JsonFile::Child(at, "charge"));
  if (value.contains("band")) a.band = ReadArrowPaint(value["band"], JsonFile::Child(at, "band"));
  return a;
}

// The game's four arrows carry the parts their builders make.
void RequireArrowParts(const Variants& v) {
  // One row per part that must be present: the arrow, the key for the error path, a test, and
  // words for the message. The tests capture nothing, so they convert to plain function pointers.
  struct Need {
    const char* arrow;
    const char* part;
    bool (*has)(const ArrowLookVariant&);
    const char* what;
  };
  static const Need needs[] = {
      {"fire", "particles", [](const ArrowLookVariant& a) { return a.particles.has_value(); },
       "its flames"},
      {"fire", "light", [](const ArrowLookVariant& a) { return a.light.has_value(); },
       "the light of its flames"},
      {"freeze", "particles", [](const ArrowLookVariant& a) { return a.particles.has_value(); },
       "its frost"},
      {"freeze", "light", [](const ArrowLookVariant& a) { return a.light.has_value(); },
       "the light of its frost"},
      {"explosive", "particles", [](const ArrowLookVariant& a) { return a.particles.has_value(); },
       "its fuse sparks"},
      {"explosive", "charge", [](const ArrowLookVariant& a) { return a.charge.has_value(); },
       "its charge"},
      {"explosive", "band", [](const ArrowLookVariant& a) { return a.band.has_value(); },
       "the band round its charge"},
  };
  for (const Need& need : needs) {
    // Needs Require to have passed for the arrows: at() throws std::out_of_range on a missing
    // name, and FromJson does not catch that. The common arrow has no row, and neither do further
    // arrows a file may add.
    if (!need.has(v.arrows.at(need.arrow)))
      throw JsonContentError{JsonFile::Child("/arrows", need.arrow),
                             "a \"" + std::string(need.part) + "\" entry (" + need.what + ")"};
  }
}

Variants Read(const json& root) {
  JsonFile::Object(root, "");
  const int format = JsonFile::Int(JsonFile::Member(root, "", "format"), "/format");
  // Tested before the key list, so a file of another format is reported by its format number
  // rather than by the first key that looks unknown.
  if (format != Variants::kFormat)
    throw JsonContentError{"/format", "format " + std::to_string(Variants::kFormat)};
  JsonFile::OnlyKeys(root, "",
                     {"format", "enemyLooks", "outfits", "enemyTunings", "bossTunings", "arrows",
                      "effects", "pieces"});
  Variants v;
  ReadNamed(root, "enemyLooks", v.enemyLooks, ReadLook);
  Require(v.enemyLooks, "enemyLooks", {"gunman", "archer"});
  ReadNamed(root, "outfits", v.outfits, ReadOutfit);
  Require(v.outfits, "outfits", {"none", "light", "medium", "heavy"});
  for (ArmorSetType set : {ArmorSetType::WithoutArmor, ArmorSetType::LightArmor,
                           ArmorSetType::MediumArmor, ArmorSetType::HeavyArmor}) {
    const char* name = ArmorSetName(set);
    // An outfit named after a set has to hold that set: "light" with the set "heavy" fails at
    // "/outfits/light/set". Indexing with [] adds nothing here, because Require has just confirmed
    // all four names.
    if (v.outfits[name].set != set)
      throw JsonContentError{JsonFile::Child(JsonFile::Child("/outfits", name), "set"),
                             "\"" + std::string(name) + "\" (the outfit named after a set)"};
  }
  ReadNamed(root, "enemyTunings", v.enemyTunings, ReadTuning);
  Require(v.enemyTunings, "enemyTunings", {"default"});
  ReadNamed(root, "bossTunings", v.bossTunings, ReadBossTuning);
  Require(v.bossTunings, "bossTunings", {"giant", "car", "helicopter"});
  ReadNamed(root, "arrows", v.arrows, ReadArrow);
  Require(v.arrows, "arrows", {"common", "fire", "freeze", "explosive"});
  RequireArrowParts(v);
  // Unlike the tables above, the effects are a fixed group of three with known names, so each is
  // read directly and none may be left out.
  const json& effects = JsonFile::Object(JsonFile::Member(root, "", "effects"), "/effects");
  JsonFile::OnlyKeys(effects, "/effects", {"enemyFlames", "blast", "freezeBurst"});
  v.enemyFlames =
      ReadFlames(JsonFile::Member(effects, "/effects", "enemyFlames"), "/effects/enemyFlames");
  v.blast = ReadBlast(JsonFile::Member(effects, "/effects", "blast"), "/effects/blast");
  v.freezeBurst =
      ReadFreezeBurst(JsonFile::Member(effects, "/effects", "freezeBurst"), "/effects/freezeBurst");
  // The one top-level member that may be missing; the map of pieces is then empty.
  if (root.contains("pieces")) {
    const json& pieces = JsonFile::Object(root["pieces"], "/pieces");
    if (pieces.size() > kMaxPieces)
      throw JsonContentError{"/pieces", "at most " + std::to_string(kMaxPieces) + " pieces"};
    for (auto it = pieces.begin(); it != pieces.end(); ++it) {
      const std::string at = JsonFile::Child("/pieces", it.key());
      if (it.key().empty()) throw JsonContentError{at, "a name that is not empty"};
      const json& parts = JsonFile::Array(it.value(), at);
      if (parts.empty() || parts.size() > kMaxPieceParts)
        throw JsonContentError{at, "from 1 to " + std::to_string(kMaxPieceParts) + " boxes"};
      // Creates the entry and fills it in the order of the file. Each box is read by the level
      // reader, so a piece is written here as in a level file.
      std::vector<GroundPiece>& out = v.pieces[it.key()];
      for (size_t i = 0; i < parts.size(); ++i)
        out.push_back(level_json::ReadGroundPiece(parts[i], JsonFile::Child(at, i)));
    }
  }
  return v;
}

std::optional<Variants> FromJson(const json& value, const std::string& shownName,
                                 std::string& error) {
  // Ends the chain of readers. A throw drops the half-filled Variants inside Read, and the caller
  // gets nullopt with a text naming the file as shownName. Other exception types pass through.
  try {
    return Read(value);
  } catch (const JsonContentError& e) {
    error = JsonFile::Describe(shownName, e);
    return std::nullopt;
  }
}

template <class T>
const T& Find(const std::map<std::string, T, std::less<>>& map, std::string_view name,
              const char* what) {
  // The maps use std::less<>, so a string_view is looked up without building a std::string.
  if (auto it = map.find(name); it != map.end()) return it->second;
  // One neutral value per type, kept for the life of the process so that a reference to it can be
  // returned. Each miss is logged again.
  static const T fallback{};
  platform::DebugLog::LogError(std::string("no ") + what + " variant \"" + std::string(name) +
                               "\": using a neutral one");
  return fallback;
}

}  // namespace

// These words are both the "set" values in the file and the names of the four required outfits. A
// further set needs a case here, a place in the list of ReadOutfit and one in the check in Read.
const char* ArmorSetName(ArmorSetType set) {
  switch (set) {
    case ArmorSetType::WithoutArmor:
      return "none";
    case ArmorSetType::LightArmor:
      return "light";
    case ArmorSetType::MediumArmor:
      return "medium";
    case ArmorSetType::HeavyArmor:
      return "heavy";
  }
  // Reached by a value outside the enum, which the switch does not cover.
  return "none";
}

std::optional<Variants> Variants::Load(const std::filesystem::path& path,
                                       const std::string& shownName, std::string& error) {
  // On failure the reader has already put the reason into error, so it is passed on untouched.
  auto json = JsonFile::Read(path, shownName, error);
  if (!json) return std::nullopt;
  return FromJson(*json, shownName, error);
}

std::optional<Variants> Variants::Parse(std::string_view text, const std::string& shownName,
                                        std::string& error) {
  auto json = JsonFile::Parse(text, shownName, error);
  if (!json) return std::nullopt;
  return FromJson(*json, shownName, error);
}

std::shared_ptr<const Variants> Variants::LoadShared(const std::filesystem::path& path,
                                                     const std::string& shownName,
                                                     std::string& error) {
  // The file is read on each call; what the cache saves is the parsing and the checking.
  platform::JsonText::FileText file = platform::JsonText::ReadFile(path);
  if (file.problem != platform::JsonText::FileProblem::None) {
    // Worded by the one reader of files.
    Load(path, shownName, error);
    return nullptr;
  }
  // Remembers a single file, the last one parsed. Callers that alternate between two paths parse
  // anew each time.
  struct Last {
    std::string path;
    std::string shownName;
    std::string text;
    std::shared_ptr<const Variants> values;
  };
  static std::mutex guard;
  static Last last;
  // Held through the parse as well, so threads asking for the same new text wait for one result
  // instead of each making their own.
  const std::lock_guard<std::mutex> lock(guard);
  // Compares the text itself, so an edited file is parsed again even under the same path, and an
  // unchanged one yields the very same object.
  if (last.values && last.path == path.string() && last.shownName == shownName &&
      last.text == file.text)
    return last.values;
  auto parsed = Parse(file.text, shownName, error);
  // Returns before the cache is touched: a broken edit leaves the last good values remembered.
  if (!parsed) return nullptr;
  // Earlier callers still own the previous object through their shared_ptr; replacing it here does
  // not change what they hold.
  last.values = std::make_shared<const Variants>(std::move(*parsed));
  last.path = path.string();
  last.shownName = shownName;
  last.text = std::move(file.text);
  return last.values;
}

namespace {

std::optional<Variants> LoadShippedFile(std::string& error) {
  const std::filesystem::path dir = ContentDirectory();
  if (dir.empty()) {
    error = std::string("content/") + Variants::kPath + ": no content folder found";
    return std::nullopt;
  }
  auto shared =
      Variants::LoadShared(dir / Variants::kPath, std::string("content/") + Variants::kPath, error);
  if (!shared) return std::nullopt;
  // A copy, because the cached object is const and shared, while the shipped storage needs a value
  // of its own that can be moved and replaced.
  return *shared;
}

// The game's own, in one place for the process so that a reload reaches every reader.
Variants& ShippedStorage() {
  // Loaded on the first call, which C++ runs once even if several threads arrive together.
  static Variants shipped = [] {
    std::string error;
    auto loaded = LoadShippedFile(error);
    if (!loaded) {
      platform::DebugLog::LogError(error);
      // The failure is logged and the game goes on with empty tables, where named lookups fall
      // back through Find. The load is not tried again by later calls; ReloadShipped is the way to
      // fill the storage afterwards.
      return Variants{};
    }
    return std::move(*loaded);
  }();
  return shipped;
}

}  // namespace

const Variants& Variants::Shipped() {
  return ShippedStorage();
}

bool Variants::ReloadShipped(std::string& error) {
  auto loaded = LoadShippedFile(error);
  // A failed load returns with the error set and leaves the values in use as they were.
  if (!loaded) return false;
  // Assigns into the same object, so a reference from Shipped() stays valid and sees the new
  // values. The map entries are replaced, though, so references obtained through Look, Outfit and
  // the like must be fetched again after a reload.
  ShippedStorage() = std::move(*loaded);
  return true;
}

// This and the lookups below differ in their table and in the words for the log: a missing "x"
// here reads: no enemy look variant "x": using a neutral one.
const EnemyLookVariant& Variants::Look(std::string_view name) const {
  return Find(enemyLooks, name, "enemy look");
}
const OutfitVariant& Variants::Outfit(std::string_view name) const {
  return Find(outfits, name, "outfit");
}
const EnemyTuningVariant& Variants::Tuning(std::string_view name) const {
  return Find(enemyTunings, name, "enemy tuning");
}
const BossTuningVariant& Variants::BossTuning(std::string_view name) const {
  return Find(bossTunings, name, "boss tuning");
}
const ArrowLookVariant& Variants::Arrow(std::string_view name) const {
  return Find(arrows, name, "arrow");
}

}  // namespace content

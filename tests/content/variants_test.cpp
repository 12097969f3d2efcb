// The variants file (content/variants.json): the shipped one loads with every entry the
// game falls back on, damaged ones name the pointer and what was expected, and level files
// name its variants: a known name brings its values, an unknown one is refused at its
// pointer, and the enemies and bosses built from a level wear and shoot as named.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "content/level_check.h"
#include "content/level_file.h"
#include "content/level_source.h"
#include "content/variants.h"
#include "platform/math/math.h"
#include "tests/game/game_run.h"

using game_test::ContentDir;
using game_test::TempDir;
using testing::HasSubstr;

namespace {

// Checks how variants text becomes values and how level files pick those values up by name.
// Damaged files are made by editing a copy of the shipped JSON, one change per case, while tests
// that need known numbers parse the fixed kVariants text through TestVariants. LevelWith supplies
// a level with one enemy and one boss into which variant names are spliced. A refused input has to
// give an empty result and an error holding the JSON pointer and the expectation. The tests that
// go through real files work in a temporary folder and rewrite the same paths step by step, so the
// order of their steps matters.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // caller reads it back. Opening it also empties an existing file, which lets a test replace
  // variants.json by calling this again.
  std::ofstream(file) << text;
}

// Read from disk on each call, so an edit made by one helper can't leak into the next case.
nlohmann::json Shipped() {
  std::ifstream in(ContentDir() / content::Variants::kPath);
  return nlohmann::json::parse(in);
}

// The shipped file with the value at `pointer` set to `value`.
std::string Set(const std::string& pointer, const nlohmann::json& value) {
  nlohmann::json v = Shipped();
  // Indexing by pointer adds a member that is not there yet, so this also serves to plant extra
  // keys: "/effects/blast/fireball/rate" puts a rate beside the burst the fireball already has,
  // and "/arrows/freeze/particles/sparkle" adds an unknown key.
  v[nlohmann::json::json_pointer(pointer)] = value;
  return v.dump();
}

// The shipped file with the member `key` of the object at `pointer` renamed `to`.
std::string Renamed(const std::string& pointer, const std::string& key, const std::string& to) {
  nlohmann::json v = Shipped();
  nlohmann::json& object = v[nlohmann::json::json_pointer(pointer)];
  // Copied before the old key is erased, so the value itself stays valid and the name is the sole
  // damage. What gets reported depends on the object: where entry names are free, as in
  // enemyLooks, it is the missing "gunman"; where keys are fixed, as inside a look, it is the
  // unknown "colour".
  object[to] = object[key];
  object.erase(key);
  return v.dump();
}

// The shipped file without the member `key` of the object at `pointer`.
std::string Erased(const std::string& pointer, const std::string& key) {
  nlohmann::json v = Shipped();
  // Erasing a key that is not there changes nothing, so a misspelt key would leave a good file and
  // show up as a case that parsed when it should not have.
  v[nlohmann::json::json_pointer(pointer)].erase(key);
  return v.dump();
}

// A small level whose one enemy and one boss carry `enemy` and `boss` members.
std::string LevelWith(const std::string& enemy, const std::string& boss) {
  // Both arguments are raw JSON spliced in straight after the position, inside the object, so a
  // non-empty one has to start with a comma, as in `, "look": "desert"`. An empty string leaves
  // just the kind and position, which is how the defaults are tested.
  return R"({"format": 2, "name": "X",
      "ground": [{"kind": "box", "position": [0,-0.5,0], "size": [10,1,10]}],
      "archer": {"position": [0,0,0]},
      "waves": [{"point": {"position": [0,0,0]},
                 "enemies": [{"kind": "gunman", "position": [0,0,4])" +
         enemy + R"(}],
                 "bosses": [{"kind": "car", "position": [0,0,8])" +
         boss + R"(}]}]})";
}

// Beside the entries the game requires, this holds one extra of each named sort: the look
// "desert", the outfit "knight", the enemy tuning "sniper" and the boss tuning "angryCar". Their
// numbers differ from the required entries, so a test can tell which one was used. It has no
// "pieces"; the scenery test adds its own. The exact spelling "[0.8,0.7,0.4]" of the desert cloth
// is searched for by the last test, so spaces put into it would break that test.
const char* kVariants = R"({"format": 1,
  "enemyLooks": {"gunman": {"cloth": [0.1,0.2,0.3], "skin": [1,1,1], "ice": [0,0,1],
                            "metal": [0.5,0.5,0.5], "weapon": [0,0,0]},
                 "archer": {"cloth": [0.3,0.2,0.1], "skin": [1,1,1], "ice": [0,0,1],
                            "metal": [0.5,0.5,0.5], "weapon": [0,0,0]},
                 "desert": {"cloth": [0.8,0.7,0.4], "skin": [1,1,1], "ice": [0,0,1],
                            "metal": [0.5,0.5,0.5], "weapon": [0,0,0]}},
  "outfits": {"none": {"set": "none"}, "light": {"set": "light", "helmet": 1},
              "medium": {"set": "medium", "helmet": 1},
              "heavy": {"set": "heavy", "helmet": 2, "breastplate": 3},
              "knight": {"set": "heavy", "helmet": 4, "breastplate": 6}},
  "enemyTunings": {"default": {"reloadTime": 1, "hitChance": 0.1, "maxMissCount": 5, "speed": 3.5},
                   "sniper": {"reloadTime": 4, "hitChance": 0.3, "maxMissCount": 2, "speed": 2}},
  "bossTunings": {"giant": {"reloadTime": 3, "hitChance": 0.1, "maxMissCount": 5, "passengerReloadTime": 1.5},
                  "car": {"reloadTime": 2.5, "hitChance": 0.2, "maxMissCount": 4, "passengerReloadTime": 1.5},
                  "helicopter": {"reloadTime": 3, "hitChance": 0.1, "maxMissCount": 5, "passengerReloadTime": 1.5},
                  "angryCar": {"reloadTime": 1.5, "hitChance": 0.3, "maxMissCount": 3, "passengerReloadTime": 1}},
  "arrows": {"common": {"shaft": [0.5,0.4,0.2], "head": [1,1,1], "headGlow": 0, "fletching": [1,0,0],
                        "trail": [[1,1,1,1], [1,1,1,0]], "trailWidth": 0.04},
             "fire": {"shaft": [0.5,0.4,0.2], "head": [1,0.5,0], "headGlow": 1, "fletching": [1,0,0],
                      "trail": [[1,1,0,1], [1,0,0,0]], "trailWidth": 0.07,
                      "particles": {"at": [0,0,-0.06], "lifetime": [0.1,0.3], "speed": [0.2,0.6],
                                    "size": [0.06,0.12], "gravity": -0.3, "rate": 60,
                                    "radius": 0.04, "from": [1,1,0,1], "to": [1,0,0,0]},
                      "light": {"color": [1,0.5,0.1], "intensity": 1.5, "range": 2.5}},
             "freeze": {"shaft": [0.5,0.4,0.2], "head": [0.5,0.9,1], "headGlow": 1, "fletching": [1,1,1],
                        "trail": [[1,1,1,1], [0,0,1,0]], "trailWidth": 0.06,
                        "particles": {"at": [0,0,-0.06], "lifetime": [0.2,0.4], "speed": [0.1,0.3],
                                      "size": [0.04,0.08], "gravity": 0.1, "rate": 40,
                                      "radius": 0.05, "from": [1,1,1,1], "to": [0,0,1,0]},
                        "light": {"color": [0.5,0.8,1], "intensity": 1.2, "range": 2}},
             "explosive": {"shaft": [0.5,0.4,0.2], "head": [0.3,0.3,0.3], "headGlow": 0, "fletching": [0,0,0],
                           "trail": [[1,1,0,1], [0.3,0.3,0.3,0]], "trailWidth": 0.06,
                           "particles": {"at": [0,0.04,-0.28], "lifetime": [0.1,0.25],
                                         "speed": [0.6,1.4], "size": [0.02,0.04], "gravity": 0.5,
                                         "rate": 45, "radius": 0.01, "streaks": true,
                                         "from": [1,1,0.5,1], "to": [1,0.4,0.1,0]},
                           "charge": {"color": [0.75,0.1,0.08], "glow": 0.15},
                           "band": {"color": [0.1,0.1,0.1]}}},
  "effects": {"enemyFlames": {"at": [0,1,0], "lifetime": [0.4,0.7], "speed": [0.6,1.4],
              "size": [0.1,0.3], "gravity": -0.2, "rate": 40, "radius": 0.3,
              "from": [1,1,0,1], "to": [1,0,0,0]},
              "blast": {"flash": [1,0.9,0.7], "fireball": {"burst": 10, "lifetime": [0.4,0.9], "speed": [1,2], "size": [0.1,0.2], "sizeEnd": 0.2, "gravity": 0, "radius": 0.3, "from": [1,1,1,1], "to": [1,1,1,0]}, "sparks": {"burst": 10, "lifetime": [0.4,0.9], "speed": [1,2], "size": [0.1,0.2], "sizeEnd": 0.2, "gravity": 0, "radius": 0.3, "from": [1,1,1,1], "to": [1,1,1,0]},
                        "smoke": {"rate": 20, "lifetime": [1,2], "speed": [0.4,1.2],
                                  "size": [0.6,1.2], "sizeEnd": 2, "gravity": -0.1,
                                  "radius": 0.8, "from": [0.3,0.3,0.3,0.8], "to": [0.5,0.5,0.5,0]}},
              "freezeBurst": {"flash": [0.7,0.9,1], "cloud": {"burst": 10, "lifetime": [0.4,0.9], "speed": [1,2], "size": [0.1,0.2], "sizeEnd": 0.2, "gravity": 0, "radius": 0.3, "from": [1,1,1,1], "to": [1,1,1,0]}, "shards": {"burst": 10, "lifetime": [0.4,0.9], "speed": [1,2], "size": [0.1,0.2], "sizeEnd": 0.2, "gravity": 0, "radius": 0.3, "from": [1,1,1,1], "to": [1,1,1,0]}}}})";

content::Variants TestVariants() {
  std::string error;
  auto v = content::Variants::Parse(kVariants, "content/variants.json", error);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
  // function that returns one. On failure the caller goes on with default-constructed variants,
  // and the test is already marked failed.
  EXPECT_TRUE(v.has_value()) << error;
  return v ? *v : content::Variants{};
}

}  // namespace

TEST(Variants, TheShippedFileLoadsWithEveryEntryTheGameFallsBackOn) {
  std::string error;
  // The first argument is where the file is read from, the second the name that error messages
  // give it.
  auto v = content::Variants::Load(ContentDir() / content::Variants::kPath, "content/variants.json",
                                   error);
  ASSERT_TRUE(v.has_value()) << error;
  // Enemies that name no look take the one named after their kind, so both kinds need an entry
  // here.
  for (const char* look : {"gunman", "archer"})
    EXPECT_TRUE(v->enemyLooks.contains(look)) << look;
  // The same goes for bosses, whose default tuning is the entry named after the kind.
  for (const char* boss : {"giant", "car", "helicopter"})
    EXPECT_TRUE(v->bossTunings.contains(boss)) << boss;
  // The special arrows glow; the common one does not.
  EXPECT_EQ(v->Arrow("common").headGlow, 0.0f);
  EXPECT_GT(v->Arrow("fire").headGlow, 0.0f);
  EXPECT_GT(v->Arrow("freeze").headGlow, 0.0f);
  // The outfits named after the sets wear what the set says: light a helmet, heavy a
  // helmet and a breastplate, both tougher.
  EXPECT_EQ(v->Outfit("none").helmet, 0);
  EXPECT_GT(v->Outfit("light").helmet, 0);
  EXPECT_EQ(v->Outfit("light").breastplate, 0);
  // Compared with each other rather than with fixed numbers, so the shipped healths can be retuned
  // without touching this test as long as heavy stays tougher than light.
  EXPECT_GT(v->Outfit("heavy").helmet, v->Outfit("light").helmet);
  EXPECT_GT(v->Outfit("heavy").breastplate, 0);
  EXPECT_EQ(v->Outfit("heavy").set, ArmorSetType::HeavyArmor);
}

// Each edited text differs from the shipped file in one place, so the error should come from that
// change. The cases lean on what the shipped file contains: an edit to a member that moved or was
// renamed there would no longer test what its message says.
TEST(Variants, DamagedVariantFilesNameThePointerAndWhatWasExpected) {
  struct Case {
    std::string text;
    // A part of the error to look for, not the whole of it, so several cases stop at the pointer
    // and the first words.
    std::string message;
  };
  // Taken from the file instead of written out, so scenery pieces can be renamed freely. JSON
  // objects are kept sorted by key here, which makes this the first name in that order; the file
  // needs at least one piece for it to exist.
  const std::string piece = Shipped()["pieces"].begin().key();
  // Pairs written in braces become JSON arrays, and a fault inside an array is reported at its
  // index: the lifetime {0.7, 0.4} ends lower than it starts, so the pointer ends in /1, the
  // second number. The last two texts are not made from the shipped file: "[1, 2]" is valid JSON
  // of the wrong type, while the cut-off object fails in the JSON parser and so gets a line number
  // instead of a pointer.
  const Case cases[] = {
      {Set("/format", 3), "/format: expected format 1"},
      {Renamed("/enemyLooks", "gunman", "soldier"), "/enemyLooks: expected an entry \"gunman\""},
      {Set("/enemyLooks/gunman/cloth/2", 1.26),
       "/enemyLooks/gunman/cloth/2: expected a number from 0 to 1"},
      {Renamed("/enemyLooks/gunman", "cloth", "colour"),
       "/enemyLooks/gunman/colour: expected one of the keys"},
      {Set("/outfits/heavy/set", "gold"),
       "/outfits/heavy/set: expected \"none\", \"light\", \"medium\" or \"heavy\""},
      {Set("/outfits/heavy/set", "light"), "/outfits/heavy/set: expected \"heavy\""},
      {Set("/outfits/heavy/helmet", -2), "/outfits/heavy/helmet: expected a health from 0 to 100"},
      {Renamed("/enemyTunings", "default", "plain"),
       "/enemyTunings: expected an entry \"default\""},
      {Set("/enemyTunings/default/speed", 0),
       "/enemyTunings/default/speed: expected a speed from 0.1 to 30"},
      {Renamed("/bossTunings", "car", "truck"), "/bossTunings: expected an entry \"car\""},
      {Set("/effects/enemyFlames/lifetime", {0.7, 0.4}),
       "/effects/enemyFlames/lifetime/1: expected a number no lower than the first"},
      {Renamed("/effects", "enemyFlames", "flames"), "/effects/flames: expected one of the keys"},
      {Erased("/effects", "blast"), "/effects/blast: expected a value (it is missing)"},
      {Set("/effects/blast/flash", "white"),
       "/effects/blast/flash: expected an array of 3 or 4 numbers"},
      {Set("/effects/blast/fireball/rate", 30),
       "/effects/blast/fireball: expected either \"burst\" (particles at once) or \"rate\""},
      {Erased("/effects/blast/smoke", "rate"), "/effects/blast/smoke: expected either \"burst\""},
      {Set("/effects/blast/sparks/burst", 5000),
       "/effects/blast/sparks/burst: expected a count of particles from 1 to 200"},
      {Set("/effects/blast/sparks/burst", 2.5), "/effects/blast/sparks/burst: expected a whole"},
      {Set("/effects/blast/smoke/sizeEnd", -1),
       "/effects/blast/smoke/sizeEnd: expected a part of the start size from 0 to 10"},
      {Set("/effects/freezeBurst/shards/speed", {9, 5}),
       "/effects/freezeBurst/shards/speed/1: expected a number no lower than the first"},
      {Set("/effects/freezeBurst/cloud/streaks", "yes"),
       "/effects/freezeBurst/cloud/streaks: expected true or false"},
      {Renamed("/effects/freezeBurst", "shards", "splinters"),
       "/effects/freezeBurst/splinters: expected one of the keys"},
      {Set("/pieces/" + piece, nlohmann::json::array()),
       "/pieces/" + piece + ": expected from 1 to 200 boxes"},
      {Set("/pieces/" + piece + "/0/size/1", 0),
       "/pieces/" + piece + "/0/size/1: expected a size greater than 0"},
      {Set("/pieces/" + piece + "/0/kind", "tower"), "/pieces/" + piece + "/0/kind: expected"},
      {Renamed("/arrows", "freeze", "ice"), "/arrows: expected an entry \"freeze\""},
      {Set("/arrows/fire/trail", {{1, 0, 0, 1}}),
       "/arrows/fire/trail: expected an array of 2 colours"},
      {Set("/arrows/fire/trailWidth", 2), "/arrows/fire/trailWidth: expected a width from 0 to 1"},
      {Set("/arrows/common/shaft", "oak"),
       "/arrows/common/shaft: expected an array of 3 or 4 numbers"},
      {Renamed("/arrows/fire", "particles", "flames"),
       "/arrows/fire/flames: expected one of the keys"},
      {Renamed("/arrows/fire", "light", "lamp"), "/arrows/fire/lamp: expected one of the keys"},
      {Set("/arrows/fire/particles/rate", 900),
       "/arrows/fire/particles/rate: expected particles per second from 0 to 500"},
      {Set("/arrows/freeze/particles/size", {0.08, 0.04}),
       "/arrows/freeze/particles/size/1: expected a number no lower than the first"},
      {Set("/arrows/freeze/particles/sparkle", 1),
       "/arrows/freeze/particles/sparkle: expected one of the keys"},
      {Set("/arrows/explosive/particles/streaks", 1),
       "/arrows/explosive/particles/streaks: expected"},
      {Set("/arrows/freeze/light/range", -1),
       "/arrows/freeze/light/range: expected a range from 0 to 50"},
      {Set("/arrows/fire/light", {1, 0.5, 0}), "/arrows/fire/light: expected an object"},
      {Set("/arrows/explosive/charge/glow", 20),
       "/arrows/explosive/charge/glow: expected a glow from 0 to 10"},
      {Set("/arrows/explosive/band", {{"color", {0.1, 0.1, 0.1}}, {"shine", 1}}),
       "/arrows/explosive/band/shine: expected one of the keys"},
      {Erased("/arrows/fire", "particles"),
       "/arrows/fire: expected a \"particles\" entry (its flames)"},
      {Erased("/arrows/freeze", "light"),
       "/arrows/freeze: expected a \"light\" entry (the light of its frost)"},
      {Erased("/arrows/explosive", "charge"),
       "/arrows/explosive: expected a \"charge\" entry (its charge)"},
      {Erased("/arrows/explosive", "band"), "/arrows/explosive: expected a \"band\" entry"},
      {Erased("/arrows/explosive", "particles"), "/arrows/explosive: expected a \"particles\""},
      {Erased("/arrows/common", "shaft"), "/arrows/common/shaft: expected a value"},
      {"[1, 2]", "content/variants.json: /: expected an object"},
      {"{\"format\": 1,", "content/variants.json: parse error at line 1"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the one before can't satisfy the check.
    std::string error;
    // EXPECT keeps the loop going, and the message names the case, so one run lists all the cases
    // that went wrong.
    EXPECT_FALSE(content::Variants::Parse(c.text, "content/variants.json", error)) << c.message;
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

TEST(Variants, LevelFilesNameVariantsAndGetTheirValues) {
  const content::Variants variants = TestVariants();
  std::string error;
  // This overload takes the variants from the caller, so the values below come from kVariants and
  // not from the shipped file.
  auto level = content::LevelFile::Parse(
      LevelWith(R"(, "look": "desert", "outfit": "knight", "tuning": "sniper")",
                R"(, "tuning": "angryCar")"),
      "content/levels/x.json", variants, error);
  ASSERT_TRUE(level.has_value()) << error;
  const content::EnemyDef& enemy = level->waves[0].enemies[0];
  EXPECT_EQ(enemy.lookName, "desert");
  // The red of "desert"; had the name been ignored, the gunman's own look would give 0.1.
  EXPECT_FLOAT_EQ(enemy.look.cloth.r, 0.8f);
  EXPECT_EQ(enemy.outfit, ArmorSetType::HeavyArmor);
  // "knight" and "heavy" share the heavy set and differ in health alone: 4 and 6 here against 2
  // and 3, so these two lines show that the outfit's own numbers arrive and not those of the set's
  // namesake.
  EXPECT_EQ(enemy.helmetHealth, 4);
  EXPECT_EQ(enemy.breastplateHealth, 6);
  EXPECT_EQ(enemy.tuningName, "sniper");
  // All four values differ from the "default" tuning (1, 0.1, 5 and 3.5), so a field left at its
  // default would be caught.
  EXPECT_FLOAT_EQ(enemy.reloadTime, 4.0f);
  EXPECT_FLOAT_EQ(enemy.hitChance, 0.3f);
  EXPECT_EQ(enemy.maxMissCount, 2);
  EXPECT_FLOAT_EQ(enemy.speed, 2.0f);
  const content::BossDef& boss = level->waves[0].bosses[0];
  EXPECT_EQ(boss.tuningName, "angryCar");
  // The boss is a car, whose own tuning has 2.5 and 1.5; the 1.5 and 1 here can come from
  // "angryCar" alone.
  EXPECT_FLOAT_EQ(boss.reloadTime, 1.5f);
  EXPECT_FLOAT_EQ(boss.passengerReloadTime, 1.0f);
  // The level names no effects, yet carries those of the variants it was parsed with. This is the
  // lower end of the flames' size range [0.1, 0.3].
  EXPECT_FLOAT_EQ(level->enemyFlames.sizeMin, 0.1f);

  // Left out, each is the kind's own; a tuning object starts from its variant and changes
  // only what it gives.
  level = content::LevelFile::Parse(
      LevelWith(R"(, "tuning": {"variant": "sniper", "hitChance": 0.05})", ""),
      "content/levels/x.json", variants, error);
  ASSERT_TRUE(level.has_value()) << error;
  // Taken anew from the second level: assigning to `level` replaced the waves that `enemy` and
  // `boss` above referred to, so those must not be used from here on.
  const content::EnemyDef& plain = level->waves[0].enemies[0];
  EXPECT_EQ(plain.lookName, "gunman");
  EXPECT_FLOAT_EQ(plain.look.cloth.r, 0.1f);
  EXPECT_EQ(plain.outfit, ArmorSetType::WithoutArmor);
  EXPECT_EQ(plain.helmetHealth, 0);
  // From "sniper", the variant the object starts from; the default tuning would give 1.
  EXPECT_FLOAT_EQ(plain.reloadTime, 4.0f);
  // The object's own number wins over the sniper's 0.3.
  EXPECT_FLOAT_EQ(plain.hitChance, 0.05f);
  // The boss was given no members at all, so it falls back on the tuning named after its kind.
  EXPECT_EQ(level->waves[0].bosses[0].tuningName, "car");
  EXPECT_FLOAT_EQ(level->waves[0].bosses[0].reloadTime, 2.5f);
}

TEST(Variants, AnUnknownVariantNameIsRefusedAtItsPointer) {
  const content::Variants variants = TestVariants();
  struct Case {
    // JSON for the enemy and the boss as LevelWith takes it; one of the two is empty in each case,
    // so the refusal can be traced to the other.
    const char* enemy;
    const char* boss;
    const char* message;
  };
  // The look message lists the known names in alphabetical order, although kVariants has "gunman"
  // first. In the last case "sniper" does exist, but as an enemy tuning: bosses are looked up in a
  // table of their own and refuse it. An unknown name given inside a tuning object is reported one
  // step deeper, at /tuning/variant.
  const Case cases[] = {
      {R"(, "look": "pirate")", "",
       "/waves/0/enemies/0/look: expected the name of an enemy look in content/variants.json "
       "(\"archer\", \"desert\", \"gunman\")"},
      {R"(, "outfit": "gold")", "", "/waves/0/enemies/0/outfit: expected the name of an outfit"},
      {R"(, "tuning": "deadeye")", "",
       "/waves/0/enemies/0/tuning: expected the name of an enemy tuning"},
      {R"(, "tuning": {"variant": "deadeye"})", "",
       "/waves/0/enemies/0/tuning/variant: expected the name of an enemy tuning"},
      {R"(, "tuning": 3)", "", "/waves/0/enemies/0/tuning: expected an object"},
      {"", R"(, "tuning": "angryTruck")",
       "/waves/0/bosses/0/tuning: expected the name of a boss tuning"},
      {"", R"(, "tuning": {"variant": "sniper"})",
       "/waves/0/bosses/0/tuning/variant: expected the name of a boss tuning"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(content::LevelFile::Parse(LevelWith(c.enemy, c.boss), "content/levels/x.json",
                                           variants, error))
        << c.message;
    // The file name is joined to the message before the search, so the pointer has to follow it
    // directly.
    EXPECT_THAT(error, HasSubstr(std::string("content/levels/x.json: ") + c.message));
  }
}

TEST(Variants, TheLevelCheckReadsTheFoldersVariantsAndReportsTheirProblems) {
  TempDir dir;
  // The level list gives the scene path relative to the content folder, which is why the level
  // goes to levels/a.json under the same root.
  Write(dir.path() / "levels/levels.json", R"({"levels": [{"scene": "levels/a.json"}]})");
  Write(dir.path() / "levels/a.json", LevelWith(R"(, "look": "desert")", ""));
  // Without a variants file of its own the folder uses the game's, which has no "desert".
  std::vector<std::string> problems = content::CheckLevels(dir.path());
  // Stops the test before the first element of an empty list is read.
  ASSERT_FALSE(problems.empty());
  // The message names the file as content/levels/a.json, although it lies in a temporary folder.
  EXPECT_THAT(problems[0], HasSubstr("content/levels/a.json: /waves/0/enemies/0/look"));

  // Its own broken variants file is the one problem named.
  Write(dir.path() / content::Variants::kPath, "{\"format\": 1}");
  problems = content::CheckLevels(dir.path());
  // Exactly one: the level still names a look that could not be found, but with no usable variants
  // that must not be reported as a second problem. The text passes the format check, so the first
  // thing missed is enemyLooks.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("content/variants.json: /enemyLooks: expected a value"));

  // With its own good one the level's names are found.
  Write(dir.path() / content::Variants::kPath, kVariants);
  std::string error;
  // Loaded through the level source rather than the check, so the variants have to be found from
  // the folder alone; nothing is passed in here.
  auto level = content::LevelSource(dir.path()).LoadLevel("levels/a.json", error);
  ASSERT_TRUE(level.has_value()) << error;
  EXPECT_EQ(level->waves[0].enemies[0].lookName, "desert");
}

TEST(Variants, ScenePiecesArePlacedByNameTurnedScaledAndMoved) {
  // Not const like in the other tests, since pieces are put into it by hand before the level is
  // parsed.
  content::Variants variants = TestVariants();
  content::GroundPiece post;
  post.kind = content::GroundPiece::Kind::Wall;
  post.position = {1.0f, 0.5f, 0.0f};
  post.size = {0.2f, 1.0f, 0.4f};
  // Two angles are set so that the test can tell adding the placement's yaw from replacing the
  // whole rotation.
  post.rotation = {0.0f, 10.0f, 5.0f};
  post.walkable = false;
  variants.pieces["post"] = {post};
  std::string error;
  std::string text = LevelWith("", "");
  // Spliced in ahead of the "archer" key, with a closing comma and space so that the level stays
  // valid JSON.
  text.insert(
      text.find("\"archer\""),
      R"("scenery": [{"piece": "post", "position": [10, 2, 20], "yaw": 90, "scale": 2}], )");
  auto level = content::LevelFile::Parse(text, "content/levels/x.json", variants, error);
  ASSERT_TRUE(level.has_value()) << error;
  ASSERT_EQ(level->scenery.size(), 1u);
  // The placement is kept by name in `scenery` as well as being turned into boxes in `ground`.
  EXPECT_EQ(level->scenery[0].piece, "post");
  // The file's one box first, then the piece's.
  ASSERT_EQ(level->ground.size(), 2u);
  const content::GroundPiece& placed = level->ground[1];
  EXPECT_EQ(placed.kind, content::GroundPiece::Kind::Wall);
  // Carried over from the piece, as the kind is; a placement changes where a box stands and how
  // large it is.
  EXPECT_FALSE(placed.walkable);
  // (1, 0.5, 0) doubled and turned right by 90 degrees: (0, 1, -2) from the placement.
  EXPECT_LT(platform::math::Distance(placed.position, {10.0f, 3.0f, 18.0f}), 1e-4f);
  // Scaled by 2 along the box's own axes, 0.2, 1, 0.4 to 0.4, 2, 0.8. The turn does not swap the
  // sides, as it is held in the rotation.
  EXPECT_LT(platform::math::Distance(placed.size, {0.4f, 2.0f, 0.8f}), 1e-5f);
  // The yaw of 90 is added to the box's own 10; the 5 about the last axis stays as it was.
  EXPECT_LT(platform::math::Distance(placed.rotation, {0.0f, 100.0f, 5.0f}), 1e-5f);

  struct Case {
    // A whole JSON array, unlike the fragments given to LevelWith, because the key and comma are
    // added in the loop below.
    const char* scenery;
    const char* message;
  };
  // The unknown piece's message lists the known names, here just "post", since it is the one entry
  // put into `pieces`.
  const Case cases[] = {
      {R"([{"piece": "hut", "position": [0, 0, 0]}])",
       "/scenery/0/piece: expected the name of a scenery piece in content/variants.json "
       "(\"post\")"},
      {R"([{"piece": "post", "position": [0, 0, 0], "scale": 0}])",
       "/scenery/0/scale: expected a scale from 0.05 to 20"},
      {R"([{"piece": "post", "position": [0, 0, 0], "colour": 1}])",
       "/scenery/0/colour: expected one of the keys"},
      {R"([{"piece": "post"}])", "/scenery/0/position: expected a value (it is missing)"},
  };
  for (const Case& c : cases) {
    // A new level for each case, so the scenery of the case before is not in it.
    std::string bad = LevelWith("", "");
    bad.insert(bad.find("\"archer\""), std::string("\"scenery\": ") + c.scenery + ", ");
    EXPECT_FALSE(content::LevelFile::Parse(bad, "content/levels/x.json", variants, error));
    // The string `error` is shared by the cases, but each expects a different message, so text
    // left from an earlier one would not pass.
    EXPECT_THAT(error, HasSubstr(std::string("content/levels/x.json: ") + c.message));
  }

  // Placed boxes count toward the ground limit.
  nlohmann::json many = nlohmann::json::parse(LevelWith("", ""));
  // 200 boxes is the most a piece in a variants file may have. Putting them straight into the map
  // skips that file's parsing, so the limit tested here is the level's.
  variants.pieces["post"] = std::vector<content::GroundPiece>(200, post);
  // Ten placements of 200 boxes and the level's own box make 2001, one over the limit. After nine
  // the count is 1801, so the tenth, at index 9, is the one refused.
  for (int i = 0; i < 10; ++i)
    many["scenery"].push_back({{"piece", "post"}, {"position", {0, 0, 0}}});
  EXPECT_FALSE(content::LevelFile::Parse(many.dump(), "content/levels/x.json", variants, error));
  EXPECT_THAT(error, HasSubstr("/scenery/9: expected at most 2000 ground pieces with the "
                               "scenery's boxes (there are 2001)"));
}

// Every level load asks for variants.json: the same text is read into values once, an edit
// (even one that keeps the file's size) is read again, and a broken file is refused each
// time it is asked for, not served from what was read before.
TEST(Variants, AFileReadAgainWithTheSameTextGivesTheSameValues) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / content::Variants::kPath;
  Write(file, kVariants);
  std::string error;
  // Kept until the end of the test: the later loads are compared with this pointer, and its values
  // are read again after the file has changed.
  auto first = content::Variants::LoadShared(file, "content/variants.json", error);
  ASSERT_NE(first, nullptr) << error;
  auto again = content::Variants::LoadShared(file, "content/variants.json", error);
  // Compares pointers, not contents: both calls have to hand out the very same object.
  EXPECT_EQ(again, first) << "the same text is not read into values twice";
  EXPECT_NE(content::Variants::LoadShared(file, "other/variants.json", error), first)
      << "named otherwise, its messages would be worded for the other name";

  std::string edited = kVariants;
  const size_t at = edited.find("[0.8,0.7,0.4]");
  // Without this, a changed spelling in kVariants would make the replace below throw instead of
  // failing with a clear check.
  ASSERT_NE(at, std::string::npos);
  // The old and the new text are both 13 characters long, so the file keeps its size and a test
  // for change by size alone would miss the edit.
  edited.replace(at, 13, "[0.6,0.7,0.4]");
  Write(file, edited);
  auto changed = content::Variants::LoadShared(file, "content/variants.json", error);
  ASSERT_NE(changed, nullptr) << error;
  EXPECT_NE(changed, first);
  EXPECT_FLOAT_EQ(changed->Look("desert").cloth.r, 0.6f);
  // A level holding the earlier values is not changed under its feet when the file is edited and
  // read again; the new values come in a new object.
  EXPECT_FLOAT_EQ(first->Look("desert").cloth.r, 0.8f) << "values handed out stay as they were";

  Write(file, "{\"format\": 1}");
  // Emptied first, so the message checked below has to come from this call.
  error.clear();
  EXPECT_EQ(content::Variants::LoadShared(file, "content/variants.json", error), nullptr);
  EXPECT_THAT(error, HasSubstr("content/variants.json: /enemyLooks: expected a value"));
  // A file that is gone counts as a failure too, even though good values were read from this path
  // earlier in the test.
  std::filesystem::remove(file);
  error.clear();
  EXPECT_EQ(content::Variants::LoadShared(file, "content/variants.json", error), nullptr);
  EXPECT_THAT(error, HasSubstr("could not be opened"));

  Write(file, edited);
  auto back = content::Variants::LoadShared(file, "content/variants.json", error);
  ASSERT_NE(back, nullptr) << error;
  // Two failed loads must not stop a later good one. The values are checked rather than the
  // pointer, so it is left open whether this text is read into values anew or served from the
  // earlier load.
  EXPECT_FLOAT_EQ(back->Look("desert").cloth.r, 0.6f);
}

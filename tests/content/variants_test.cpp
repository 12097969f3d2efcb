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
#include "tests/game/game_run.h"

using game_test::ContentDir;
using game_test::TempDir;
using testing::HasSubstr;

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string ShippedText() {
  std::ifstream in(ContentDir() / content::Variants::kPath);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped file with `from` replaced once by `to`.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = ShippedText();
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A small level whose one enemy and one boss carry `enemy` and `boss` members.
std::string LevelWith(const std::string& enemy, const std::string& boss) {
  return R"({"format": 2, "name": "X",
      "ground": [{"kind": "box", "position": [0,-0.5,0], "size": [10,1,10]}],
      "archer": {"position": [0,0,0]},
      "waves": [{"point": {"position": [0,0,0]},
                 "enemies": [{"kind": "gunman", "position": [0,0,4])" +
         enemy + R"(}],
                 "bosses": [{"kind": "car", "position": [0,0,8])" +
         boss + R"(}]}]})";
}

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
  "effects": {"enemyFlames": {"at": [0,1,0], "lifetime": [0.4,0.7], "speed": [0.6,1.4],
              "size": [0.1,0.3], "gravity": -0.2, "rate": 40, "radius": 0.3,
              "from": [1,1,0,1], "to": [1,0,0,0]}}})";

content::Variants TestVariants() {
  std::string error;
  auto v = content::Variants::Parse(kVariants, "content/variants.json", error);
  EXPECT_TRUE(v.has_value()) << error;
  return v ? *v : content::Variants{};
}

}  // namespace

TEST(Variants, TheShippedFileLoadsWithEveryEntryTheGameFallsBackOn) {
  std::string error;
  auto v = content::Variants::Load(ContentDir() / content::Variants::kPath, "content/variants.json",
                                   error);
  ASSERT_TRUE(v.has_value()) << error;
  for (const char* look : {"gunman", "archer"})
    EXPECT_TRUE(v->enemyLooks.contains(look)) << look;
  for (const char* boss : {"giant", "car", "helicopter"})
    EXPECT_TRUE(v->bossTunings.contains(boss)) << boss;
  // The outfits named after the sets wear what the set says: light a helmet, heavy a
  // helmet and a breastplate, both tougher.
  EXPECT_EQ(v->Outfit("none").helmet, 0);
  EXPECT_GT(v->Outfit("light").helmet, 0);
  EXPECT_EQ(v->Outfit("light").breastplate, 0);
  EXPECT_GT(v->Outfit("heavy").helmet, v->Outfit("light").helmet);
  EXPECT_GT(v->Outfit("heavy").breastplate, 0);
  EXPECT_EQ(v->Outfit("heavy").set, ArmorSetType::HeavyArmor);
}

TEST(Variants, DamagedVariantFilesNameThePointerAndWhatWasExpected) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {Edited("\"format\": 1", "\"format\": 3"), "/format: expected format 1"},
      {Edited("\"enemyLooks\": {\n    \"gunman\"", "\"enemyLooks\": {\n    \"soldier\""),
       "/enemyLooks: expected an entry \"gunman\""},
      {Edited("\"cloth\": [0.36, 0.40, 0.26]", "\"cloth\": [0.36, 0.40, 1.26]"),
       "/enemyLooks/gunman/cloth/2: expected a number from 0 to 1"},
      {Edited("\"cloth\": [0.36, 0.40, 0.26]", "\"colour\": [0.36, 0.40, 0.26]"),
       "/enemyLooks/gunman/colour: expected one of the keys"},
      {Edited("\"set\": \"heavy\", \"helmet\": 2", "\"set\": \"gold\", \"helmet\": 2"),
       "/outfits/heavy/set: expected \"none\", \"light\", \"medium\" or \"heavy\""},
      {Edited("\"set\": \"heavy\", \"helmet\": 2", "\"set\": \"light\", \"helmet\": 2"),
       "/outfits/heavy/set: expected \"heavy\""},
      {Edited("\"helmet\": 2", "\"helmet\": -2"),
       "/outfits/heavy/helmet: expected a health from 0 to 100"},
      {Edited("\"default\"", "\"plain\""), "/enemyTunings: expected an entry \"default\""},
      {Edited("\"speed\": 3.5 }", "\"speed\": 0 }"),
       "/enemyTunings/default/speed: expected a speed from 0.1 to 30"},
      {Edited("\"car\": {", "\"truck\": {"), "/bossTunings: expected an entry \"car\""},
      {Edited("\"lifetime\": [0.4, 0.7]", "\"lifetime\": [0.7, 0.4]"),
       "/effects/enemyFlames/lifetime/1: expected a number no lower than the first"},
      {Edited("\"enemyFlames\"", "\"flames\""), "/effects/flames: expected one of the keys"},
      {"[1, 2]", "content/variants.json: /: expected an object"},
      {"{\"format\": 1,", "content/variants.json: parse error at line 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(content::Variants::Parse(c.text, "content/variants.json", error)) << c.message;
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

TEST(Variants, LevelFilesNameVariantsAndGetTheirValues) {
  const content::Variants variants = TestVariants();
  std::string error;
  auto level = content::LevelFile::Parse(
      LevelWith(R"(, "look": "desert", "outfit": "knight", "tuning": "sniper")",
                R"(, "tuning": "angryCar")"),
      "content/levels/x.json", variants, error);
  ASSERT_TRUE(level.has_value()) << error;
  const content::EnemyDef& enemy = level->waves[0].enemies[0];
  EXPECT_EQ(enemy.lookName, "desert");
  EXPECT_FLOAT_EQ(enemy.look.cloth.r, 0.8f);
  EXPECT_EQ(enemy.outfit, ArmorSetType::HeavyArmor);
  EXPECT_EQ(enemy.helmetHealth, 4);
  EXPECT_EQ(enemy.breastplateHealth, 6);
  EXPECT_EQ(enemy.tuningName, "sniper");
  EXPECT_FLOAT_EQ(enemy.reloadTime, 4.0f);
  EXPECT_FLOAT_EQ(enemy.hitChance, 0.3f);
  EXPECT_EQ(enemy.maxMissCount, 2);
  EXPECT_FLOAT_EQ(enemy.speed, 2.0f);
  const content::BossDef& boss = level->waves[0].bosses[0];
  EXPECT_EQ(boss.tuningName, "angryCar");
  EXPECT_FLOAT_EQ(boss.reloadTime, 1.5f);
  EXPECT_FLOAT_EQ(boss.passengerReloadTime, 1.0f);
  EXPECT_FLOAT_EQ(level->enemyFlames.sizeMin, 0.1f);

  // Left out, each is the kind's own; a tuning object starts from its variant and changes
  // only what it gives.
  level = content::LevelFile::Parse(
      LevelWith(R"(, "tuning": {"variant": "sniper", "hitChance": 0.05})", ""),
      "content/levels/x.json", variants, error);
  ASSERT_TRUE(level.has_value()) << error;
  const content::EnemyDef& plain = level->waves[0].enemies[0];
  EXPECT_EQ(plain.lookName, "gunman");
  EXPECT_FLOAT_EQ(plain.look.cloth.r, 0.1f);
  EXPECT_EQ(plain.outfit, ArmorSetType::WithoutArmor);
  EXPECT_EQ(plain.helmetHealth, 0);
  EXPECT_FLOAT_EQ(plain.reloadTime, 4.0f);
  EXPECT_FLOAT_EQ(plain.hitChance, 0.05f);
  EXPECT_EQ(level->waves[0].bosses[0].tuningName, "car");
  EXPECT_FLOAT_EQ(level->waves[0].bosses[0].reloadTime, 2.5f);
}

TEST(Variants, AnUnknownVariantNameIsRefusedAtItsPointer) {
  const content::Variants variants = TestVariants();
  struct Case {
    const char* enemy;
    const char* boss;
    const char* message;
  };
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
    EXPECT_THAT(error, HasSubstr(std::string("content/levels/x.json: ") + c.message));
  }
}

TEST(Variants, TheLevelCheckReadsTheFoldersVariantsAndReportsTheirProblems) {
  TempDir dir;
  Write(dir.path() / "levels/levels.json", R"({"levels": [{"scene": "levels/a.json"}]})");
  Write(dir.path() / "levels/a.json", LevelWith(R"(, "look": "desert")", ""));
  // Without a variants file of its own the folder uses the game's, which has no "desert".
  std::vector<std::string> problems = content::CheckLevels(dir.path());
  ASSERT_FALSE(problems.empty());
  EXPECT_THAT(problems[0], HasSubstr("content/levels/a.json: /waves/0/enemies/0/look"));

  // Its own broken variants file is the one problem named.
  Write(dir.path() / content::Variants::kPath, "{\"format\": 1}");
  problems = content::CheckLevels(dir.path());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("content/variants.json: /enemyLooks: expected a value"));

  // With its own good one the level's names are found.
  Write(dir.path() / content::Variants::kPath, kVariants);
  std::string error;
  auto level = content::LevelSource(dir.path()).LoadLevel("levels/a.json", error);
  ASSERT_TRUE(level.has_value()) << error;
  EXPECT_EQ(level->waves[0].enemies[0].lookName, "desert");
}

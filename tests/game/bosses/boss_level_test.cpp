// Bosses in level files: the shipped boss levels read, a boss entry's mistakes are refused
// with the place in the file, and a built level puts its boss in its wave so that the
// wave starts the boss's fight and clears with its death.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/bosses/boss_car.h"
#include "game/bosses/boss_helicopter.h"
#include "game/bosses/boss_shoot.h"
#include "game/bosses/driver_part.h"
#include "game/bosses/helicopter.h"
#include "game/enemies/enemy_shoot.h"
#include "tests/game/level_scene.h"

using testing::HasSubstr;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string here, so
// the failure only shows when the caller parses the text.
std::string ShippedLevel(const char* name) {
  std::ifstream in(game_test::ContentDir() / "levels" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the changed JSON back to text so that it goes through the same parser as a shipped file.
// The check is not fatal: if the level is accepted after all, the error is still returned for the
// caller to compare.
std::string ErrorOf(const nlohmann::json& level) {
  std::string error;
  EXPECT_FALSE(content::LevelFile::Parse(level.dump(), "boss.json", error));
  return error;
}

}  // namespace

TEST(BossLevels, TheShippedBossLevelsReadWithTheirBossInTheLastWave) {
  const std::pair<const char*, content::BossDef::Kind> levels[] = {
      {"level_boss_giant.json", content::BossDef::Kind::Giant},
      {"level_boss_car.json", content::BossDef::Kind::Car},
      {"level_boss_helicopter.json", content::BossDef::Kind::Helicopter}};
  for (const auto& [name, kind] : levels) {
    SCOPED_TRACE(name);
    std::string error;
    const auto level = content::LevelFile::Parse(ShippedLevel(name), name, error);
    // Stops the whole test, not just this level, because the lines below dereference the result.
    ASSERT_TRUE(level) << error;
    const content::WaveDef& last = level->waves.back();
    ASSERT_EQ(last.bosses.size(), 1u);
    EXPECT_EQ(last.bosses[0].kind, kind);
    EXPECT_TRUE(last.startAtActivate) << "hitting a boss does not start its wave";
    // The pointer counts from zero, so in a level of two waves the boss of the last one is at
    // "/waves/1/bosses/0".
    EXPECT_EQ(last.bosses[0].pointer,
              "/waves/" + std::to_string(level->waves.size() - 1) + "/bosses/0");
  }
}

TEST(BossLevels, ABossEntrysMistakesAreRefusedWithTheirPlace) {
  const nlohmann::json good = nlohmann::json::parse(ShippedLevel("level_boss_helicopter.json"));
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* place;
    const char* message;
  };
  // Each case makes one change to the second wave of the helicopter level. A misspelt or missing
  // key is reported at the boss entry, a bad value at its own key. "hover on a car" changes only
  // the kind, so the hover height already in the file becomes the mistake. The last case has an
  // empty message, which matches any text, so only its place is checked.
  const Case cases[] = {
      {"unknown kind", [](auto& j) { j["waves"][1]["bosses"][0]["kind"] = "tank"; },
       "/waves/1/bosses/0/kind", "\"giant\", \"car\" or \"helicopter\""},
      {"misspelt key", [](auto& j) { j["waves"][1]["bosses"][0]["hover"] = 3; },
       "/waves/1/bosses/0", "hover"},
      {"hover on a car", [](auto& j) { j["waves"][1]["bosses"][0]["kind"] = "car"; },
       "/waves/1/bosses/0/hoverHeight", "only a helicopter flies"},
      {"explodes above its hover point",
       [](auto& j) { j["waves"][1]["bosses"][0]["destroyHeight"] = 6.5; },
       "/waves/1/bosses/0/destroyHeight", "below \"hoverHeight\""},
      {"bad chance", [](auto& j) { j["waves"][1]["bosses"][0]["tuning"]["hitChance"] = 2; },
       "/waves/1/bosses/0/tuning/hitChance", "a chance from 0 to 1"},
      {"no position", [](auto& j) { j["waves"][1]["bosses"][0].erase("position"); },
       "/waves/1/bosses/0", "position"},
      {"neither enemies nor bosses",
       [](auto& j) { j["waves"][1]["bosses"] = nlohmann::json::array(); }, "/waves/1/enemies", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so one mistake never carries over into the next.
    nlohmann::json level = good;
    c.change(level);
    const std::string error = ErrorOf(level);
    EXPECT_THAT(error, HasSubstr(c.place));
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

TEST(BossLevels, TheBuiltBossFightsWhenItsWaveComesAndItsDeathClearsTheWave) {
  level_test::LevelScene scene(ShippedLevel("level_boss_car.json"));
  ASSERT_TRUE(scene.loaded);
  AggressorWave* bossWave = scene.wave(1);
  ASSERT_NE(bossWave, nullptr);
  ASSERT_EQ(bossWave->GetAgressorsCount(), 1);
  // This pointer is read again after the death, so the car object has to outlive its removal from
  // the wave's count.
  auto* car = dynamic_cast<BossCar*>(bossWave->Agresses()[0].get());
  ASSERT_NE(car, nullptr);
  auto* cannon = car->GetComponent<BossShoot>();
  // Half a second with the first wave still alive, to show that time alone does not start the
  // cannon.
  scene.Run(0.5f);
  EXPECT_FALSE(cannon->ShootStarted()) << "the car waits for its wave";

  scene.KillWave(0);
  ASSERT_TRUE(scene.RunUntil(15.0f, [&] { return cannon->ShootStarted(); }))
      << "the boss wave starts the car's fight when it comes";
  // Three hits of 1, each followed by 0.6 s. The last pause also gives the wave time to drop the
  // dead car before its count is read.
  for (int i = 0; i < 3; ++i) {
    car->GetDamage(1, true);
    scene.Run(0.6f);
  }
  EXPECT_TRUE(car->IsDead());
  EXPECT_EQ(bossWave->GetAgressorsCount(), 0);
}

// Each boss level played through with hits where an arrow would land: the warm-up wave,
// then the boss (and the helicopter's passengers, each once it fights), then the win.
TEST(BossLevels, EveryBossLevelIsWonByBeatingItsBoss) {
  for (const char* name :
       {"level_boss_giant.json", "level_boss_car.json", "level_boss_helicopter.json"}) {
    SCOPED_TRACE(name);
    level_test::LevelScene scene(ShippedLevel(name));
    ASSERT_TRUE(scene.loaded);
    scene.Run(0.2f);
    scene.KillWave(0);
    AggressorWave* bossWave = scene.wave(1);
    ASSERT_TRUE(scene.RunUntil(15.0f, [&] { return bossWave->FightStarted(); }));
    // Taken before the fight, because the wave's count falls to zero once its boss is dead.
    Aggressor* boss = bossWave->Agresses()[0].get();
    if (auto* heli = dynamic_cast<BossHelicopter*>(boss)) {
      // Left first, then right: each is killed only after its own shooting has started.
      for (Enemy* passenger : {heli->LeftPassanger(), heli->RightPassanger()}) {
        auto* shoot = passenger->GetComponent<EnemyShoot>();
        ASSERT_TRUE(scene.RunUntil(15.0f, [&] { return shoot->ShootStarted(); }));
        level_test::LevelScene::Kill(*passenger);
      }
      // The helicopter takes its hits only after both passengers are down and it reports that it
      // can be damaged.
      ASSERT_TRUE(scene.RunUntil(6.0f, [&] { return heli->CanGetDamage(); }));
      for (int i = 0; i < 3; ++i) {
        heli->Body()->GetComponentInChildren<Helicopter>()->GetDamage(1, true);
        scene.Run(0.6f);
      }
    } else if (auto* car = dynamic_cast<BossCar*>(boss)) {
      for (int i = 0; i < 3; ++i) {
        // The hits go in through the driver's head, not the car itself as in the test above. The
        // cast is unchecked, so the head's first collider must be a DriverPart.
        static_cast<DriverPart*>(car->Driver()->Head().Colliders.front().get())->GetDamage(1, true);
        scene.Run(0.6f);
      }
    } else {
      // The giant has no branch of its own type: whatever is neither helicopter nor car must at
      // least be an Enemy, or the test stops here.
      auto* giant = dynamic_cast<Enemy*>(boss);
      ASSERT_NE(giant, nullptr);
      for (int i = 0; i < 3; ++i) {
        level_test::LevelScene::Kill(*giant);
        scene.Run(0.6f);
      }
    }
    // The win may come some time after the last hit, so the loop is polled for up to 10 s.
    ASSERT_TRUE(scene.RunUntil(10.0f, [&] { return scene.loop->IsWinGame(); }))
        << "the level is won when its boss is down";
    EXPECT_TRUE(boss->IsDead());
  }
}

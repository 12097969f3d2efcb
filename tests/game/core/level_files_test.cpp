// The level list and the level files: every shipped file loads, and damaged files are
// rejected with the file, the JSON pointer and what was expected, without a crash and
// without leaving a half-built level behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include <fstream>
#include <set>
#include <tuple>

#include "content/level_check.h"
#include "content/level_file.h"
#include "content/level_info.h"
#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/core/extensions.h"
#include "game/core/level_container.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_patrol_behaviour.h"
#include "game/enemies/enemy_shoot.h"
#include "game/player/agent_link_mover.h"
#include "game/player/player.h"
#include "game/pools/arrow_box.h"
#include "game/pools/pool_manager.h"
#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "tests/game/game_run.h"

using game_test::ContentDir;
using game_test::TempDir;
using testing::HasSubstr;

namespace {

// Creates the missing parent directories first, because opening an output file does not. The
// stream closes at the end of its statement, so the file is complete when the function returns.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A small valid level that other tests load as it is or extend. Its floor is 10 by 10 with the top
// at height 0, and the one enemy stands 2 units ahead of the wave point. It has no sky and no
// links, so those must be optional.
const char* kGoodLevel = R"({
  "format": 2, "name": "Test Yard",
  "ground": [{"kind": "box", "position": [0, -0.5, 0], "size": [10, 1, 10]}],
  "archer": {"position": [1, 0, 2], "yaw": 90},
  "waves": [{"point": {"position": [1, 0, 2]},
             "enemies": [{"kind": "gunman", "position": [1, 0, 4]}]}]
})";

}  // namespace

TEST(LevelFiles, EveryShippedLevelLoads) {
  std::string error;
  auto container = LevelContainer::Load(ContentDir() / "levels/levels.json",
                                        "content/levels/levels.json", error);
  // A fatal check, because the container is used right below. The loader's message is printed as
  // the reason.
  ASSERT_NE(container, nullptr) << error;
  ASSERT_GE(container->LevelDatas().size(), 15u);
  int bonus = 0;
  // One world serves all the levels, so each load also has to replace the level before it.
  platform::World world;
  content::RegisterGameScenes(world, ContentDir());
  for (const LevelData& data : container->LevelDatas()) {
    // The file is parsed here as well as by the scene load below, which gives the test a
    // definition to compare the built scene with.
    auto level = content::LevelFile::Load(ContentDir() / data.Scene().path(), data.Scene(), error);
    ASSERT_TRUE(level.has_value()) << error;
    EXPECT_FALSE(level->name.empty());
    bonus += data.IsBonusLevel() ? 1 : 0;
    // Built for real: the archer stands on a navigation mesh that reaches the far end.
    ASSERT_TRUE(world.LoadSceneImmediate(data.Scene()));
    ASSERT_TRUE(world.GetSystem<platform::Navigation>().hasNavMesh()) << data.Scene().path();
    platform::GameObject* archer = world.FindWithTag("Player");
    ASSERT_NE(archer, nullptr);
    auto* agent = archer->GetComponent<platform::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // The agent is switched on here so that the mesh and path queries below do not depend on the
    // state the scene left it in.
    agent->SetEnabled(true);
    // Every level has something raised to stand on (a platform, a balcony, a tower: not
    // all of them on the archer's way), and the route's last wave point is reachable.
    float top = -1e9f;
    // Looks for the highest top face among the walkable pieces. A floor centred at -0.5 and 1
    // thick has its top at 0 and does not pass the limit of 0.5, while a box centred at 1 and 2
    // high reaches 2 and does. Ramps do not count, so a slope alone is not enough. With no piece
    // that counts, top stays far below the limit and the check fails.
    for (const content::GroundPiece& piece : level->ground) {
      if (!piece.walkable || piece.kind == content::GroundPiece::Kind::Ramp) continue;
      top = std::max(top, piece.position.y + piece.size.y / 2);
    }
    EXPECT_GT(top, 0.5f) << data.Scene().path();
    // Has to hold before back() is called below, which is undefined on an empty list.
    ASSERT_FALSE(level->waves.empty()) << data.Scene().path();
    platform::NavMeshPath path;
    EXPECT_TRUE(agent->isOnNavMesh()) << data.Scene().path();
    EXPECT_TRUE(agent->CalculatePath(level->waves.back().point, path)) << data.Scene().path();
    // The status is checked apart from the call's result, because a path that stops short of its
    // target is not good enough here.
    EXPECT_EQ(path.status(), platform::NavMeshPathStatus::PathComplete) << data.Scene().path();
  }
  EXPECT_GT(bonus, 0);
}

// What the shipped levels promise a player: a gentle start and a rising fight, every enemy
// kind in every outfit, every arrow box, the route's jumps, wall runs and patrols, routes
// that turn, climb or drop with enemies on heights in most levels, and
// every enemy in reach of the bow from its wave point.
TEST(LevelFiles, TheShippedLevelsRiseInDifficultyAndUseEverything) {
  std::string error;
  auto container = LevelContainer::Load(ContentDir() / "levels/levels.json",
                                        "content/levels/levels.json", error);
  ASSERT_NE(container, nullptr) << error;
  // Pairs of enemy kind and outfit seen in any level, kept as integers so that the set can order
  // them.
  std::set<std::pair<int, int>> kindsAndOutfits;
  std::set<int> arrowBoxes;
  int withPatrols = 0, withJumps = 0, withWallRuns = 0, withDynamiteAndBreakables = 0;
  // Routes that are not one corridor: a turn (a wave facing another way than the start),
  // a climb or a drop between wave points, an enemy standing well above its wave point.
  int withTurns = 0, withClimbs = 0, withHeights = 0;
  // Starts at 0, so the first campaign level passes the comparison whatever its size.
  size_t previousEnemies = 0;
  int index = 0;
  // The boss levels close the list; the campaign before them is what rises to its crowd.
  int lastCampaignLevel = -1;
  // This first pass adds one for each level whose last wave has no bosses. Starting from -1, the
  // result is an index: 12 such levels give 11. It points at the last campaign level only while
  // the boss levels stay at the end of the list.
  for (const LevelData& data : container->LevelDatas()) {
    auto level = content::LevelFile::Load(ContentDir() / data.Scene().path(), data.Scene(), error);
    ASSERT_TRUE(level.has_value()) << error;
    if (level->waves.empty() || level->waves.back().bosses.empty()) ++lastCampaignLevel;
  }
  for (const LevelData& data : container->LevelDatas()) {
    auto level = content::LevelFile::Load(ContentDir() / data.Scene().path(), data.Scene(), error);
    ASSERT_TRUE(level.has_value()) << error;
    const std::string& at = data.Scene().path();
    // Only the last wave decides whether a level counts as a boss level, the same test as in the
    // first pass.
    const bool bossLevel = !level->waves.empty() && !level->waves.back().bosses.empty();
    EXPECT_GE(level->waves.size(), 2u) << at;
    EXPECT_LE(level->waves.size(), 4u) << at;
    size_t enemies = 0, largestWave = 0;
    bool patrols = false, dynamite = false, breakables = false;
    bool turns = false, climbs = false, heights = false;
    for (const content::WaveDef& wave : level->waves) {
      enemies += wave.enemies.size();
      // Turns and climbs are measured against the first wave, not the one before. The flags stay
      // set once a wave has shown the feature, so a route that comes back to its first direction
      // still counts.
      turns = turns || std::abs(wave.yaw - level->waves.front().yaw) > 1.0f;
      climbs = climbs || std::abs(wave.point.y - level->waves.front().point.y) > 0.5f;
      largestWave = std::max(largestWave, wave.enemies.size());
      // The forward axis turned by the wave's yaw about the vertical: the direction in which the
      // archer looks from this point.
      const platform::Vector3 facing =
          platform::math::Euler(0.0f, wave.yaw, 0.0f) * platform::math::kForward;
      for (const content::EnemyDef& enemy : wave.enemies) {
        // Medium armour is counted as light, so the set tells three outfits apart and the check
        // after the loop needs six pairs.
        kindsAndOutfits.insert(
            {static_cast<int>(enemy.kind), enemy.outfit == ArmorSetType::MediumArmor
                                               ? static_cast<int>(ArmorSetType::LightArmor)
                                               : static_cast<int>(enemy.outfit)});
        patrols = patrols || enemy.patrol.has_value();
        // Height is taken from the enemy's own wave point. An enemy on a hill that its wave point
        // shares does not count.
        heights = heights || enemy.position.y - wave.point.y >= 2.0f;
        // In the first-person view from the wave point (30 degrees either way) and within
        // the bow's 35 units, where it stands and where it fights.
        for (const platform::Vector3& p : {enemy.position, enemy.fightPosition}) {
          const platform::Vector3 to = p - wave.point;
          // The side angle ignores height, while the distance below includes it. An enemy 6 to the
          // side and 20 ahead is at about 17 degrees and passes; at 12 to the side it would be at
          // about 31 and fail.
          const platform::Vector3 flat(to.x, 0.0f, to.z);
          EXPECT_LE(std::abs(platform::math::SignedAngle(facing, flat, platform::math::kUp)), 30.0f)
              << at << " " << enemy.pointer;
          EXPECT_LE(glm::length(to), 35.0f) << at << " " << enemy.pointer;
        }
      }
      for (const content::PropDef& prop : wave.props) {
        // The arrow is read only for arrow boxes. Other props must not add to the set, whose size
        // is checked at the end.
        if (prop.kind == content::PropDef::Kind::ArrowBox)
          arrowBoxes.insert(static_cast<int>(prop.arrow));
        dynamite = dynamite || prop.kind == content::PropDef::Kind::Dynamite;
        breakables = breakables || prop.kind == content::PropDef::Kind::Crate ||
                     prop.kind == content::PropDef::Kind::Barrel;
      }
    }
    if (index == 0) {
      EXPECT_LE(largestWave, 3u) << "the first level starts gently";
    }
    // Relies on index counting the levels in the same order as the first pass did.
    if (index == lastCampaignLevel) {
      EXPECT_GE(largestWave, 5u) << "the last level before the bosses ends in a crowd";
    }
    // Boss levels are left out of the rising count in both ways: they are not compared, and they
    // do not change the number the next level is compared with. An equal number of enemies is
    // allowed.
    if (!bossLevel) {
      EXPECT_GE(enemies, previousEnemies) << at << " has fewer enemies than the level before";
      previousEnemies = enemies;
    }
    bool jumps = false, wallRuns = false;
    // Area 2 is a jump, and areas 3 and 4 are wall runs.
    for (const content::LinkDef& link : level->links) {
      jumps = jumps || link.area == 2;
      wallRuns = wallRuns || link.area == 3 || link.area == 4;
    }
    // Each level adds at most one to a total, however many of its waves show the feature.
    withPatrols += patrols ? 1 : 0;
    withTurns += turns ? 1 : 0;
    withClimbs += climbs ? 1 : 0;
    withHeights += heights ? 1 : 0;
    withJumps += jumps ? 1 : 0;
    withWallRuns += wallRuns ? 1 : 0;
    // Dynamite and something breakable have to occur in the same level, though not in the same
    // wave.
    withDynamiteAndBreakables += dynamite && breakables ? 1 : 0;
    // A place, not a test floor: scenery beside the route, in colours of its own.
    std::set<std::tuple<float, float, float>> colours;
    int decoration = 0;
    for (const content::GroundPiece& piece : level->ground) {
      // Colours are compared exactly, so two shades that differ slightly count as two.
      colours.insert({piece.color.r, piece.color.g, piece.color.b});
      decoration += piece.kind == content::GroundPiece::Kind::Decoration ? 1 : 0;
    }
    EXPECT_GE(colours.size(), 6u) << at;
    EXPECT_GE(decoration, 20) << at;
    ++index;
  }
  // The numbers are the enemy kinds as integers, matching the cast used when the set was filled.
  for (int kind : {0, 1}) {
    for (ArmorSetType outfit :
         {ArmorSetType::WithoutArmor, ArmorSetType::LightArmor, ArmorSetType::HeavyArmor})
      EXPECT_TRUE(kindsAndOutfits.contains({kind, static_cast<int>(outfit)}))
          << "enemy kind " << kind << ", outfit " << static_cast<int>(outfit);
  }
  // The set holds distinct arrow types, so several boxes of one type count once.
  EXPECT_EQ(arrowBoxes.size(), 3u) << "fire, freeze and explosive arrow boxes";
  EXPECT_GE(withPatrols, 3);
  EXPECT_GE(withJumps, 3);
  EXPECT_GE(withWallRuns, 3);
  EXPECT_GE(withDynamiteAndBreakables, 5);
  EXPECT_GE(withTurns, 8) << "levels whose route turns";
  EXPECT_GE(withClimbs, 8) << "levels whose route climbs or drops";
  EXPECT_GE(withHeights, 8) << "levels with enemies on heights";
}

TEST(LevelFiles, AGoodFileBuildsGroundManagersAndTheArcher) {
  TempDir content;
  // The file is written before the scenes are registered and loaded, so both steps find it in
  // place.
  Write(content.path() / "levels/yard.json", kGoodLevel);
  platform::World world;
  content::RegisterGameScenes(world, content.path());
  ASSERT_TRUE(world.LoadSceneImmediate("levels/yard.json"));
  // The scene is named after the file without its folder and extension. The name inside the file,
  // "Test Yard", is the display name checked below.
  EXPECT_EQ(world.activeScene()->name(), "yard");
  ASSERT_NE(world.FindObjectOfType<content::LevelInfo>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<content::LevelInfo>()->displayName(), "Test Yard");
  // A ground object is named after its kind and its place in the ground array, counted from 0.
  EXPECT_NE(world.Find("Box 0"), nullptr);
  EXPECT_NE(world.FindObjectOfType<GameLoop>(), nullptr);
  platform::GameObject* archer = world.FindWithTag("Player");
  ASSERT_NE(archer, nullptr);
  EXPECT_FLOAT_EQ(archer->transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(archer->transform().position().z, 2.0f);
  // Needs a tolerance, unlike the position, because the angle is computed back from a rotation.
  EXPECT_NEAR(archer->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(LevelFiles, ALevelsSkyColoursItsCameraAndLightsItsSun) {
  TempDir content;
  std::string dusk = kGoodLevel;
  // Inserts the sky object in front of the archer key. A replaced length of 0 removes nothing, and
  // the comma at the end of the inserted text keeps the JSON valid. The quoted word occurs only
  // once in the base text, where the enemy is a gunman, so the search finds the key.
  dusk.replace(
      dusk.find(R"("archer")"), 0,
      R"("sky": {"color": [0.7, 0.4, 0.3], "sun": [1, 0.6, 0.3], "ambient": [0.3, 0.25, 0.35]}, )");
  Write(content.path() / "levels/dusk.json", dusk);
  Write(content.path() / "levels/day.json", kGoodLevel);
  platform::World world;
  content::RegisterGameScenes(world, content.path());

  ASSERT_TRUE(world.LoadSceneImmediate("levels/dusk.json"));
  auto* camera = world.FindObjectOfType<platform::Camera>();
  ASSERT_NE(camera, nullptr);
  // The red and blue parts differ in the file, 0.7 and 0.3, so swapped channels would be noticed.
  EXPECT_FLOAT_EQ(camera->backgroundColor.r, 0.7f);
  EXPECT_FLOAT_EQ(camera->backgroundColor.b, 0.3f);
  platform::GameObject* sunObject = world.Find("Sun");
  ASSERT_NE(sunObject, nullptr);
  auto* sun = sunObject->GetComponent<platform::Light>();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type, platform::LightType::Directional);
  EXPECT_FLOAT_EQ(sun->color.g, 0.6f);
  EXPECT_FLOAT_EQ(sun->ambient.b, 0.35f);
  // The file gives colours only, so the direction is the loader's own. It has to point clearly
  // downwards.
  EXPECT_LT(sun->direction().y, -0.5f) << "the sun shines down";

  // Without a sky the level keeps the rig's daylight and adds no light of its own.
  ASSERT_TRUE(world.LoadSceneImmediate("levels/day.json"));
  EXPECT_EQ(world.Find("Sun"), nullptr);
  // Looked up again, because the camera found before belonged to the scene that has just been
  // replaced.
  camera = world.FindObjectOfType<platform::Camera>();
  ASSERT_NE(camera, nullptr);
  // Differs from the dusk value of 0.7, which shows that the earlier sky does not carry over into
  // the next level.
  EXPECT_FLOAT_EQ(camera->backgroundColor.r, 0.55f);
}

TEST(LevelFiles, DamagedLevelFilesNameTheFileThePointerAndWhatWasExpected) {
  // A file's text paired with the part of the error that follows the file name.
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"([1, 2])", "/: expected an object"},
      {R"({"format": 2, "ground": [], "archer": {}, "waves": []})",
       "/name: expected a value (it is missing)"},
      {R"({"name": "X", "ground": [], "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/ground: expected at least one ground piece"},
      {R"({"name": "X", "ground": [{"kind": "cone", "position": [0,0,0], "size": [1,1,1]}],
          "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/ground/0/kind: expected \"box\", \"platform\", \"ramp\", \"wall\" or \"decoration\""},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,"a",0], "size": [1,1,1]}],
          "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/ground/0/position/1: expected a number"},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,0,0], "size": [1,0,1]}],
          "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/ground/0/size/1: expected a size greater than 0"},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,0,0], "size": [1,1,1],
          "walkable": false}], "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/ground: expected at least one walkable ground piece"},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,0,0], "size": [1,1,1],
          "color": [1, 2, 0]}], "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/ground/0/color/1: expected a number from 0 to 1"},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,0,0], "size": [1,1,1]}],
          "archer": {"position": [0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/archer/position: expected an array of 3 numbers"},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,0,0], "size": [1,1,1]}],
          "archer": {"position": [0,0,0]}, "wavez": []})",
       "/wavez: expected one of the keys"},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,0,0], "size": [1,1,1]}],
          "sky": {"sun": [1, 0.5]}, "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/sky/sun: expected an array of 3 or 4 numbers"},
      {R"({"name": "X", "ground": [{"kind": "box", "position": [0,0,0], "size": [1,1,1]}],
          "sky": {"fog": 1}, "archer": {"position": [0,0,0]}, "waves": [{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,3]}]}]})",
       "/sky/fog: expected one of the keys"},
      {R"({"format": 3, "name": "X"})", "/format: expected format 2"},
      {R"({"format": 1, "name": "X", "singletons": ["GameLoop"]})",
       "/format: expected format 2 (a format 1 file has ground only"},
      {"{\n  \"name\": \"X\",\n  \"ground\": [\n}", "parse error at line 4, column 1"},
  };
  for (const Case& c : cases) {
    TempDir content;
    Write(content.path() / "levels/bad.json", c.text);
    std::string error;
    // The file is read from the first path, while messages carry the second. The error can then be
    // compared without knowing the temporary directory.
    auto level = content::LevelFile::Load(content.path() / "levels/bad.json",
                                          "content/levels/bad.json", error);
    // The text is printed on failure, because it is what tells the cases apart.
    EXPECT_FALSE(level.has_value()) << c.text;
    EXPECT_THAT(error, HasSubstr("content/levels/bad.json: ")) << c.text;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
  }
}

TEST(LevelFiles, ABadLevelFileLeavesPlayWhereItIs) {
  TempDir content;
  Write(content.path() / "levels/yard.json", kGoodLevel);
  // The name is a number here, so the file parses as JSON but fails at its first check.
  Write(content.path() / "levels/broken.json", R"({"name": 7})");
  platform::World world;
  content::RegisterGameScenes(world, content.path());
  ASSERT_TRUE(world.LoadSceneImmediate("levels/yard.json"));
  // Taken after the good level is built, so any object left over from a failed load would change
  // the count.
  const int objects = world.objectCount();

  // Starts after the good load, so it holds only what the two failed loads and the frames after
  // them write.
  platform::LogCapture log;
  // The refusal has to come back from the call itself, while the good level is still active.
  EXPECT_FALSE(world.LoadScene("levels/broken.json"));
  EXPECT_FALSE(world.LoadScene("levels/missing.json"));
  // If a refused load had been queued all the same, these frames would carry it out and the checks
  // below would fail.
  world.RunFrames(2);
  EXPECT_EQ(world.activeScene()->name(), "yard");
  EXPECT_EQ(world.objectCount(), objects);
  EXPECT_TRUE(log.Contains("content/levels/broken.json: /name: expected a non-empty string"));
  EXPECT_TRUE(log.Contains("content/levels/missing.json: the file could not be opened"));
}

TEST(LevelFiles, ADamagedLevelListIsRejectedAndTheGameKeepsRunning) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The texts cover an empty list, an empty scene name, a flag of the wrong type, unknown keys at
  // both depths and a trailing comma, which JSON does not allow.
  const Case cases[] = {
      {R"({"levels": []})", "/levels: expected at least one level"},
      {R"({"levels": [{"scene": ""}]})", "/levels/0/scene: expected a non-empty string"},
      {R"({"levels": [{"scene": "a.json", "isBonusLevel": 1}]})",
       "/levels/0/isBonusLevel: expected true or false"},
      {R"({"levels": [{"scene": "a.json", "bonus": true}]})", "/levels/0/bonus: expected one of"},
      {R"({"list": []})", "/list: expected one of the keys \"levels\""},
      {R"({"levels": [{"scene": "a.json"},]})", "parse error at line 1"},
  };
  for (const Case& c : cases) {
    TempDir content;
    Write(content.path() / "levels/levels.json", c.text);
    // Set up before the scenes are registered and loaded, so the message is captured whichever of
    // these steps reads the list.
    platform::LogCapture log;
    platform::World world;
    content::RegisterGameScenes(world, content.path());
    // Scene 0 is Startup, as the name check below shows. Its load must succeed even though the
    // list is damaged.
    ASSERT_TRUE(world.LoadSceneImmediate(0));
    world.RunFrames(5);
    EXPECT_TRUE(log.Contains(std::string("content/levels/levels.json: ") + c.message)) << c.text;
    // Two messages are wanted: the loader's reason for refusing the file, and the notice that play
    // has no levels to go to.
    EXPECT_TRUE(log.Contains("the level list is empty")) << c.text;
    ASSERT_NE(world.activeScene(), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "Startup");
    // The level system refuses to go on rather than index an empty list.
    LoadSystem::Instance()->CalculateNextLevel();
    LoadSystem::Instance()->ForceReloadScene();
    // Gives a load that was wrongly requested the time to happen before the scene is checked
    // again.
    world.RunFrames(2);
    EXPECT_EQ(world.activeScene()->name(), "Startup");
  }
}

TEST(LevelFiles, TheGroundIsSolidAndWalkableAndPathsAcrossItHaveALength) {
  TempDir content;
  // The wall covers x -6 to 6, z -0.5 to 0.5 and heights 0 to 2. The floor reaches 10 on each
  // side, which leaves room to walk round either end. The archer and the enemy stand on opposite
  // sides, so the straight line between them is blocked.
  Write(content.path() / "levels/yard.json", R"({
    "name": "Yard",
    "ground": [{"kind": "box", "position": [0, -0.5, 0], "size": [20, 1, 20]},
               {"kind": "box", "position": [0, 1, 0], "size": [12, 2, 1], "walkable": false}],
    "archer": {"position": [0, 0, -6]},
    "waves": [{"point": {"position": [0, 0, -6]},
               "enemies": [{"kind": "gunman", "position": [0, 0, 6]}]}]
  })");
  platform::World world;
  content::RegisterGameScenes(world, content.path());
  ASSERT_TRUE(world.LoadSceneImmediate("levels/yard.json"));
  auto& nav = world.GetSystem<platform::Navigation>();
  ASSERT_TRUE(nav.hasNavMesh());
  EXPECT_GT(nav.polygonCount(), 0);
  ASSERT_NE(world.Find("Ground"), nullptr);
  // Two colliders for two boxes: a piece that is not walkable still has to be solid.
  EXPECT_EQ(world.Find("Ground")->GetComponentsInChildren<platform::BoxCollider>().size(), 2u);

  platform::GameObject* walker = world.CreateGameObject("Walker");
  walker->transform().SetPosition(platform::Vector3(0, 0, -6));
  auto* agent = walker->AddComponent<platform::NavMeshAgent>();
  EXPECT_FLOAT_EQ(Vantorel::Utils::Extensions::GetPathRemainingDistance(*agent), -1.0f)
      << "no path yet";
  // The request is accepted at once, but the path counts as pending, so the length stays -1 until
  // a frame has run.
  ASSERT_TRUE(agent->SetDestination(platform::Vector3(0, 0, 6)));
  EXPECT_FLOAT_EQ(Vantorel::Utils::Extensions::GetPathRemainingDistance(*agent), -1.0f)
      << "pending until the agent's next step";
  world.Frame(1.0f / 60.0f);
  const float length = Vantorel::Utils::Extensions::GetPathRemainingDistance(*agent);
  // Around the wall: longer than the straight 12 units, shorter than a wide detour.
  EXPECT_GT(length, 12.5f);
  // Round a corner at x 6 the way is about 8.1 + 1 + 8.1, or 17.3 units, and a little more with
  // the distance an agent keeps from the wall. That is well inside both limits, while a path
  // through the wall would be about 12.
  EXPECT_LT(length, 30.0f);
  // The sum over the corners has to agree with the distance the agent keeps itself, taken in the
  // same frame.
  EXPECT_NEAR(length, agent->remainingDistance(), 1e-3f);
  // Straight line from where the agent stands now (it took one step).
  EXPECT_FLOAT_EQ(
      Vantorel::Utils::Extensions::GetPathRemainingDistance(*agent, platform::Vector3(0, 0, 0)),
      glm::distance(walker->transform().position(), platform::Vector3(0, 0, 0)));
}

TEST(LevelFiles, TheLevelCheckReportsEveryBadFileOfTheList) {
  // The shipped content comes first, to show that a good list gives an empty report.
  EXPECT_TRUE(content::CheckLevels(ContentDir()).empty());

  TempDir content;
  Write(content.path() / "levels/levels.json",
        R"({"levels": [{"scene": "levels/a.json"}, {"scene": "levels/b.json"},
                       {"scene": "levels/c.json"}]})");
  Write(content.path() / "levels/a.json", kGoodLevel);
  // Has a name but no ground, so the missing ground is the first thing reported for it.
  Write(content.path() / "levels/b.json", R"({"name": "B"})");
  // The problems come in list order, and a.json, which is valid, adds none. The third file was not
  // written, so its line only needs the right start: the rest names a place that changes from run
  // to run.
  EXPECT_THAT(
      content::CheckLevels(content.path()),
      testing::ElementsAre(
          "content/levels/b.json: /ground: expected a value (it is missing)",
          testing::StartsWith("content/levels/c.json: the file could not be opened (looked for ")));
}

TEST(LevelFiles, AWholeLevelIsBuiltAsItsFileDescribesIt) {
  TempDir content;
  // Covers the optional parts in one file: a link, a camera rig, outfits, a separate fight
  // position, a prop, a patrol and tuned values. Where the two waves differ, one gives a key and
  // the other leaves it out, so the defaults are checked as well.
  Write(content.path() / "levels/whole.json", R"({
    "format": 2, "name": "Whole",
    "ground": [{"kind": "box", "position": [0, -0.5, 10], "size": [20, 1, 30]},
               {"kind": "wall", "position": [6, 1, 10], "size": [1, 2, 8]},
               {"kind": "decoration", "position": [-6, 0.5, 3], "size": [1, 1, 1],
                "color": [0.2, 0.3, 0.4]}],
    "links": [{"from": [0, 0, 2], "to": [0, 0, 6], "area": 3, "bidirectional": true}],
    "archer": {"position": [0, 0, 0], "jumpHeight": 3.5,
               "camera": {"holder": [0, 1.5, 0.1], "thirdView": [0.5, 0.7, -3]}},
    "waves": [
      {"point": {"position": [0, 0, 0], "yaw": 0}, "startAtActivate": true,
       "enemies": [{"kind": "archer", "outfit": "heavy", "position": [2, 0, 12], "yaw": 180,
                    "fightPosition": [3, 0, 9]}],
       "props": [{"kind": "arrowBox", "arrow": "fire", "position": [1, 0, 5]}]},
      {"point": {"position": [0, 0, 16], "yaw": 90},
       "enemies": [{"kind": "gunman", "position": [-2, 0, 20], "yaw": 90,
                    "patrol": {"points": [{"position": [-4, 0, 20], "stay": 2},
                                          {"position": [-2, 0, 22], "lookAtPlayer": true}]},
                    "tuning": {"speed": 2.5, "hitChance": 0.5}}]}]
  })");
  platform::LogCapture log;
  platform::World world;
  content::RegisterGameScenes(world, content.path());
  ASSERT_TRUE(world.LoadSceneImmediate("levels/whole.json"));

  // One of each manager.
  EXPECT_EQ(world.FindObjectsOfType<GameLoop>().size(), 1u);
  // A count of one rules out both a missing manager and one that was built twice.
  EXPECT_EQ(world.FindObjectsOfType<WaveController>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<PoolManager>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Player>().size(), 1u);

  // Walls block, decoration is only drawn, links keep their area.
  EXPECT_EQ(world.Find("Ground")->GetComponentsInChildren<platform::BoxCollider>().size(), 2u);
  // The number is the place in the whole ground array, so the only decoration, in third place, is
  // number 2. It has no collider, which leaves the two counted above for the floor and the wall.
  EXPECT_EQ(world.Find("Decoration 2")->GetComponent<platform::BoxCollider>(), nullptr);
  auto links = world.FindObjectsOfType<platform::NavMeshLink>();
  // A fatal check, because the first link is read right after it.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->area(), 3);
  EXPECT_TRUE(links[0]->bidirectional());
  // Comes from the archer's entry in the file, although it ends up in the component that moves the
  // agent across links.
  EXPECT_FLOAT_EQ(world.FindObjectOfType<AgentLinkMover>()->JumpHeight(), 3.5f);
  // The camera rig where the file puts it, the camera starting at the third-person place.
  auto* rig = world.FindObjectOfType<CameraSystem>();
  ASSERT_NE(rig, nullptr);
  // Local positions are compared, because the file gives these places relative to the rig.
  EXPECT_LT(platform::math::Distance(rig->Holder()->transform().localPosition(), {0, 1.5f, 0.1f}),
            1e-4f);
  EXPECT_LT(
      platform::math::Distance(rig->ThirdView()->transform().localPosition(), {0.5f, 0.7f, -3}),
      1e-4f);
  // World positions are compared here, so the check holds whichever parents the camera and the
  // third-person place have.
  EXPECT_LT(platform::math::Distance(rig->Camera()->transform().position(),
                                     rig->ThirdView()->transform().position()),
            1e-3f);

  WaveController* controller = WaveController::Instance();
  // The order matters as well as the count: the waves are read by index below and have to follow
  // the order in the file.
  ASSERT_EQ(controller->Waves().size(), 2u);
  // The controller's list is cast to the concrete wave type. A wave of another type gives null and
  // stops the test at the check below.
  auto* first = dynamic_cast<AggressorWave*>(controller->Waves()[0].get());
  auto* second = dynamic_cast<AggressorWave*>(controller->Waves()[1].get());
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->StartAtActivate());
  // The second wave leaves the key out, so this checks the default.
  EXPECT_FALSE(second->StartAtActivate());
  // The archer faces along a wave point's downward axis.
  const platform::Transform& point = second->WavePoint()->transform();
  // The second point has a yaw of 90, which faces along +x. Its negated up axis has to be parallel
  // to that, so the dot product is 1.
  EXPECT_NEAR(glm::dot(-point.up(), platform::Vector3(1, 0, 0)), 1.0f, 1e-4f);
  EXPECT_NEAR(point.position().z, 16.0f, 1e-4f);

  // Holds before the first entry is read below.
  ASSERT_EQ(first->GetAgressorsCount(), 1);
  auto* archerEnemy = dynamic_cast<Enemy*>(first->Agresses()[0].get());
  ASSERT_NE(archerEnemy, nullptr);
  EXPECT_EQ(archerEnemy->gameObject().name(), "EnemyArcher");
  // The outfit "heavy" in the file has to arrive both as the armour type and as the two armour
  // pieces checked next.
  EXPECT_EQ(archerEnemy->GetArmorSetType(), ArmorSetType::HeavyArmor);
  EXPECT_EQ(archerEnemy->ArmorSet().size(), 2u);
  EXPECT_LT(platform::math::Distance(archerEnemy->transform().position(), {2, 0, 12}), 1e-3f);
  // The fight position is given in the file here and differs from where the enemy stands, so
  // mixing up the two would be noticed.
  EXPECT_LT(platform::math::Distance(archerEnemy->FightPosition(), {3, 0, 9}), 1e-3f);
  // This enemy has no patrol entry, so it must not be marked as patrolling. The gunman of the
  // second wave has one.
  EXPECT_FALSE(archerEnemy->Patrol());

  auto* gunman = dynamic_cast<Enemy*>(second->Agresses()[0].get());
  ASSERT_NE(gunman, nullptr);
  EXPECT_TRUE(gunman->Patrol());
  // Speed and hit chance come from the same tuning entry but belong to different components, the
  // agent and the shooting.
  EXPECT_FLOAT_EQ(gunman->Agent()->speed(), 2.5f);
  EXPECT_FLOAT_EQ(gunman->GetComponent<EnemyShoot>()->HitChance(), 0.5f);
  EXPECT_LT(platform::math::Distance(gunman->FightPosition(), {-2, 0, 20}), 1e-3f)
      << "the fight position defaults to the enemy's own";
  // Checked for null before use, since the path exists only if the patrol entry was built.
  PatrolPath* path = gunman->GetComponent<EnemyPatrolBehaviour>()->GetPatrolPath();
  ASSERT_NE(path, nullptr);
  // The file does not mention looping, so this is the default.
  EXPECT_FALSE(path->Loop());
  ASSERT_EQ(path->pointCount(), 2);
  // The stay of 2 is written on the first patrol point only, so at this stage the path has to
  // answer for that point.
  EXPECT_FLOAT_EQ(path->GetStayTime(), 2.0f);
  // Patrol points are given in world space. Offsets from the enemy at (-2, 0, 20) would put this
  // one somewhere else.
  EXPECT_LT(platform::math::Distance(path->FirstPatrolPoint()->transform().position(), {-4, 0, 20}),
            1e-3f);

  // The prop stands below its wave, so touching it starts that wave.
  auto props = first->GetComponentsInChildren<InteractionObjects>();
  // A fatal check, because the one prop is read by index below.
  ASSERT_EQ(props.size(), 1u);
  EXPECT_NE(dynamic_cast<ArrowBox*>(props[0]), nullptr);
  // The arrow type becomes part of the object's name.
  EXPECT_EQ(props[0]->gameObject().name(), "FireArrowBox");
  EXPECT_LT(platform::math::Distance(props[0]->transform().position(), {1, 0, 5}), 1e-3f);
  // The prop must belong to its own wave only; under the second wave it would start the wrong
  // fight.
  EXPECT_TRUE(second->GetComponentsInChildren<InteractionObjects>().empty());
}

TEST(LevelFiles, DamagedWavesLinksAndEnemiesNameThePointerAndWhatWasExpected) {
  // The waves and links are raw JSON, pasted into a level that is otherwise valid. The message
  // starts with the JSON pointer.
  struct Case {
    const char* waves;
    const char* links;
    const char* message;
  };
  // The third case has an unknown key in the point and no enemies. The key is what gets reported,
  // so the point is checked before the enemies. The arrow rule works both ways: an arrow box
  // without one is refused, and so is a crate with one. A patrol needs two points, a hit chance of
  // 2 is over the limit of 1, and area 99 is over 62. The last two cases have good waves, so only
  // the links can fail.
  const Case cases[] = {
      {"[]", "[]", "/waves: expected at least one wave"},
      {R"([{"point": {"position": [0,0,0]}, "enemies": []}])", "[]",
       "/waves/0/enemies: expected at least one enemy"},
      {R"([{"point": {"position": [0,0,0], "facing": 3}, "enemies": []}])", "[]",
       "/waves/0/point/facing: expected one of the keys"},
      {R"([{"point": {"position": [0,0,0]}, "enemies": [{"kind": "ninja", "position": [0,0,1]}]}])",
       "[]", "/waves/0/enemies/0/kind: expected \"gunman\" or \"archer\""},
      {R"([{"point": {"position": [0,0,0]},
            "enemies": [{"kind": "gunman", "outfit": "gold", "position": [0,0,1]}]}])",
       "[]",
       "/waves/0/enemies/0/outfit: expected the name of an outfit in content/variants.json "
       "(\"heavy\", \"light\", \"medium\", \"none\")"},
      {R"([{"point": {"position": [0,0,0]},
            "enemies": [{"kind": "gunman", "position": [0,0,1],
                         "patrol": {"points": [{"position": [1,0,1]}]}}]}])",
       "[]", "/waves/0/enemies/0/patrol/points: expected at least two points"},
      {R"([{"point": {"position": [0,0,0]},
            "enemies": [{"kind": "gunman", "position": [0,0,1], "tuning": {"hitChance": 2}}]}])",
       "[]", "/waves/0/enemies/0/tuning/hitChance: expected a chance from 0 to 1"},
      {R"([{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,1]}],
            "props": [{"kind": "arrowBox", "position": [0,0,2]}]}])",
       "[]", "/waves/0/props/0/arrow: expected a value (it is missing)"},
      {R"([{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,1]}],
            "props": [{"kind": "crate", "arrow": "fire", "position": [0,0,2]}]}])",
       "[]", "/waves/0/props/0/arrow: expected no \"arrow\" here"},
      {R"([{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,1]}]}])",
       R"([{"from": [0,0,0], "to": [0,0,3], "area": 99}])",
       "/links/0/area: expected an area type from 0 to 62"},
      {R"([{"point": {"position": [0,0,0]}, "enemies": [{"kind": "gunman", "position": [0,0,1]}]}])",
       R"([{"from": [0,0,0], "area": 2}])", "/links/0/to: expected a value (it is missing)"},
  };
  for (const Case& c : cases) {
    TempDir content;
    // Built in three parts around the two fragments. The braces and commas between them belong to
    // this frame, so each fragment must be one complete JSON array.
    std::string text = R"({"format": 2, "name": "X",
        "ground": [{"kind": "box", "position": [0,-0.5,0], "size": [10,1,10]}],
        "archer": {"position": [0,0,0]}, "links": )";
    text += c.links;
    text += R"(, "waves": )";
    text += c.waves;
    text += "}";
    Write(content.path() / "levels/bad.json", text);
    std::string error;
    auto level = content::LevelFile::Load(content.path() / "levels/bad.json",
                                          "content/levels/bad.json", error);
    EXPECT_FALSE(level.has_value()) << c.message;
    // The file name and the message are matched as one piece, so the pointer has to follow the
    // file name directly.
    EXPECT_THAT(error, HasSubstr(std::string("content/levels/bad.json: ") + c.message));
  }
}

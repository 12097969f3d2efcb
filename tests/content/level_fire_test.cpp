// The flame prop in level files: "fire" places the Fire template under its wave where the
// file says, the flames set off dynamite placed in them, and the shipped levels use them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "content/game_scenes.h"
#include "content/level_file.h"
#include "game/pools/dynamite.h"
#include "game/projectiles/fire.h"
#include "platform/core/debug_log.h"
#include "platform/math/math.h"
#include "platform/scene/world.h"
#include "tests/game/game_run.h"

using game_test::ContentDir;
using game_test::TempDir;

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The dynamite stands 0.2 from the second fire and about 8.4 from the first (8.2 across, 2 along),
// so it is the second one that reaches it.
const char* kLevel = R"({"format": 2, "name": "Camp",
  "ground": [{"kind": "box", "position": [0, -0.5, 10], "size": [20, 1, 30]}],
  "archer": {"position": [0, 0, 0]},
  "waves": [{"point": {"position": [0, 0, 0]},
             "enemies": [{"kind": "gunman", "position": [0, 0, 14]}],
             "props": [{"kind": "fire", "position": [4, 0, 6]},
                       {"kind": "fire", "position": [-4, 0, 8]},
                       {"kind": "dynamite", "position": [-4.2, 0, 8]}]}]})";

}  // namespace

TEST(LevelFire, AFirePropIsPlacedUnderItsWaveAndSetsOffDynamiteInIt) {
  // The folder is declared before the world, so it is destroyed after it. A local named content
  // does not hide the namespace, since a name before :: is looked up only among namespaces and
  // types.
  TempDir content;
  Write(content.path() / "levels/camp.json", kLevel);
  platform::LogCapture log;
  platform::World world;
  content::RegisterGameScenes(world, content.path());
  ASSERT_TRUE(world.LoadSceneImmediate("levels/camp.json"));

  const auto fires = world.FindObjectsOfType<Fire>();
  // The count is asserted, not just expected, because fires[0] is read next. Those checks also
  // need the fires to come back in the file's order.
  ASSERT_EQ(fires.size(), 2u);
  EXPECT_LT(platform::math::Distance(fires[0]->transform().position(), {4, 0, 6}), 1e-4f);
  EXPECT_EQ(fires[0]->transform().parent()->gameObject().name(), "Wave 0");
  ASSERT_EQ(world.FindObjectsOfType<Dynamite>().size(), 1u);

  // The dynamite standing in the second fire blows within a few frames; nothing else goes.
  world.RunFrames(60);
  EXPECT_TRUE(world.FindObjectsOfType<Dynamite>().empty());
  // Both flames outlast the blast, the one next to the dynamite included.
  EXPECT_EQ(world.FindObjectsOfType<Fire>().size(), 2u);
}

TEST(LevelFire, SomeShippedLevelsLightFires) {
  int levels = 0;
  for (const char* name : {"level_07", "level_09", "level_11", "level_15"}) {
    std::string error;
    auto level = content::LevelFile::Load(ContentDir() / "levels" / (std::string(name) + ".json"),
                                          name, error);
    // A level that does not load ends the test here with the loader's message, before level is
    // dereferenced.
    ASSERT_TRUE(level.has_value()) << error;
    bool fire = false;
    for (const content::WaveDef& wave : level->waves)
      for (const content::PropDef& prop : wave.props)
        fire = fire || prop.kind == content::PropDef::Kind::Fire;
    // A level counts once however many fires its waves hold, so the 4 below means that each of the
    // four named levels has at least one.
    levels += fire ? 1 : 0;
  }
  EXPECT_EQ(levels, 4);
}

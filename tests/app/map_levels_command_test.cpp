// `archery map-levels`: one PNG per level of the list, problems reported and marked with a
// failing exit code, a refused file drawn as a card, and clear errors for a bad --out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/archery_process.h"

using testing_support::ArcheryLaunch;
using testing_support::ArcheryRun;
using testing_support::RunArchery;

namespace {

namespace fs = std::filesystem;

// A scratch folder for one test. The pid keeps test processes apart and the counter keeps folders
// within one process apart. The destructor also runs when a failed ASSERT returns early from the
// test.
struct MapsDir {
  MapsDir() {
    static int counter = 0;
    path = fs::temp_directory_path() /
           ("archery-maps-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~MapsDir() { fs::remove_all(path); }
  fs::path path;
};

// Compares the first eight bytes with the PNG signature. A missing file or one shorter than eight
// bytes fails the read and gives false; the rest of the image is not checked.
bool IsPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[8] = {};
  in.read(head, 8);
  return in && std::string(head, 8) == "\x89PNG\r\n\x1a\n";
}

// The parent folders are made first because ofstream does not create them. The temporary stream
// closes at the end of the statement, so the text is written out before the program is started.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A level of one floor and one wave; `enemyX` 20 puts its enemy off the floor.
std::string Level(int enemyX) {
  // With position as the box's centre, the floor spans x -5 to 5 and its top lies at y 0: an enemy
  // at x 1 stands on it, one at x 20 is 15 beyond its edge.
  return R"({"name": "Yard", "ground": [{"kind": "box", "position": [0, -0.5, 10],
    "size": [10, 1, 30]}], "archer": {"position": [0, 0, 0]},
    "waves": [{"point": {"position": [0, 0, 0]}, "enemies": [{"kind": "gunman",
    "position": [)" +
         std::to_string(enemyX) + R"(, 0, 12]}]}]})";
}

}  // namespace

TEST(MapLevelsCommand, DrawsEveryShippedLevel) {
  MapsDir dir;
  const ArcheryRun r = RunArchery("map-levels --out " + (dir.path / "maps").string());
  // Stops here on failure, because the directory_iterator below throws if the folder was never
  // made.
  ASSERT_EQ(r.code, 0) << r.output;
  size_t maps = 0;
  for (const auto& entry : fs::directory_iterator(dir.path / "maps")) {
    EXPECT_TRUE(IsPng(entry.path())) << entry.path();
    ++maps;
  }
  // The number of different level files in the shipped list; it has to change along with that
  // list.
  EXPECT_EQ(maps, 18u) << r.output;
  EXPECT_TRUE(fs::exists(dir.path / "maps" / "level_01.png")) << r.output;
}

TEST(MapLevelsCommand, ProblemsAreMarkedAndFailTheRun) {
  MapsDir dir;
  const fs::path content = dir.path / "content";
  // Four entries, three files: one sound, one that loads but has its enemy off the floor, one
  // whose ground is a number instead of a list, and the sound one again.
  Write(content / "levels/levels.json",
        R"({"levels": [{"scene": "levels/good.json"}, {"scene": "levels/off.json"},
                       {"scene": "levels/broken.json"}, {"scene": "levels/good.json"}]})");
  Write(content / "levels/good.json", Level(1));
  Write(content / "levels/off.json", Level(20));
  Write(content / "levels/broken.json", R"({"name": "Broken", "ground": 3})");
  ArcheryLaunch launch;
  launch.args = "map-levels --out " + (dir.path / "maps").string();
  // Makes the program read this test's levels in place of the shipped ones.
  launch.environment = {"ARCHERY_CONTENT_DIR=" + content.string()};
  const ArcheryRun r = RunArchery(launch);
  // Problems in the levels give 1, while the unusable --out folders in the next test give 2.
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("off.json: /waves/0/enemies/0/position: off the navigation mesh"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("broken.json: /ground"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("marked on their maps"), std::string::npos) << r.output;
  // The refused file must leave a picture too, named after its level file like the others.
  for (const char* name : {"good.png", "off.png", "broken.png"})
    EXPECT_TRUE(IsPng(dir.path / "maps" / name)) << name << "\n" << r.output;
  // The file named twice is drawn once.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "maps"), fs::directory_iterator()), 3);
}

TEST(MapLevelsCommand, BadArgumentsAreRefusedClearly) {
  MapsDir dir;
  Write(dir.path / "file", "not a folder");
  struct Case {
    std::string args;
    // A negative code stands for any failure: only a non-zero exit is asked for, not a certain
    // number.
    int code;
    const char* said;
  };
  // "file" is a regular file, so it can neither serve as the output folder nor have the folder
  // "below" made inside it.
  const Case cases[] = {
      {"map-levels --out", -2, "--out"},
      {"map-levels --out " + (dir.path / "file").string(), 2, "is not a folder"},
      {"map-levels --out ''", 2, "--out needs a folder"},
      {"map-levels --colour red", -2, "--colour"},
      {"map-levels --out " + (dir.path / "file" / "below").string(), 2, "cannot make"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ArcheryRun r = RunArchery(c.args);
    if (c.code >= 0) {
      EXPECT_EQ(r.code, c.code) << r.output;
    } else {
      EXPECT_NE(r.code, 0) << r.output;
    }
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

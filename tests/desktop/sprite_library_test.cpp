/*
 * Checks which look a sprite name gets when no picture can be loaded for it, first by the name
 * alone and then through a library that searches folders on disk. The second test writes PNG files
 * with unreadable contents and counts warnings in a captured log, which tells whether a file was
 * opened, something the returned look cannot show.
 */
#include "platform/desktop/sprite_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/debug_log.h"

namespace platform::desktop {
namespace {

TEST(SpriteLibraryTest, NamesWithoutArtGetALookFromTheirName) {
  struct Case {
    const char* name;
    bool round;
    bool rounded;
  };
  // Case does not matter to the rule, and "pill" and "fill" differ by one letter yet only the
  // first is rounded.
  const Case cases[] = {{"Circle", true, false},       {"coin_dot", true, false},
                        {"Knob", true, false},         {"panel", false, true},
                        {"Button", false, true},       {"pill", false, true},
                        {"WhiteSquare", false, false}, {"fill", false, false}};
  for (const Case& c : cases) {
    const SpriteLook look = SpriteLook::ForName(c.name);
    EXPECT_EQ(look.round, c.round) << c.name;
    EXPECT_EQ(look.cornerRadius > 0.0f, c.rounded) << c.name;
    EXPECT_EQ(look.texture, 0u) << c.name;
  }
}

// Only paths that hold no readable image are tried here, so no GL context is needed.
TEST(SpriteLibraryTest, DamagedFilesAndNamesThatLeaveTheFolderFallBackSafely) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "archery-sprites-test";
  std::filesystem::create_directories(dir / "sub");
  { std::ofstream(dir / "broken.png") << "not an image"; }
  { std::ofstream(dir / "sub" / "inner.png") << "not an image either"; }
  SpriteLibrary library;
  // A folder that does not exist must not stop the lookup from reaching the one that does.
  library.AddFolder(dir / "missing");
  library.AddFolder(dir);
  LogCapture log;
  const SpriteLook broken = library.Find("broken");
  EXPECT_EQ(broken.texture, 0u);
  EXPECT_GT(broken.cornerRadius, 0.0f);
  EXPECT_TRUE(log.Contains("cannot read sprite"));
  // Asked again, the answer comes from the cache without a second warning.
  library.Find("broken");
  EXPECT_EQ(log.Count("cannot read sprite"), 1);

  log.Clear();
  // Joined to the folder, both names would lead to real files. Texture 0 proves little, since
  // those files are unreadable anyway; the absent warning is the evidence.
  EXPECT_EQ(library.Find("sub/inner").texture, 0u);
  EXPECT_EQ(library.Find("../archery-sprites-test/broken").texture, 0u);
  EXPECT_FALSE(log.Contains("cannot read sprite"));  // never opened
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::desktop

// Finding the content folder from wherever the program was built, installed or started.

#include "content/content_directory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/game_run.h"

namespace fs = std::filesystem;

namespace {

// The file's text is a bare object: the cases compare only paths, so it need not list a level.
void MakeContent(const fs::path& dir) {
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "levels.json") << "{}";
}

}  // namespace

TEST(ContentDirectory, FoundFromTheBuildTheInstallTheWorkingFolderOrTheRecordedSource) {
  game_test::TempDir root;
  const fs::path r = root.path();
  MakeContent(r / "src" / "content");                      // a source tree
  MakeContent(r / "P" / "share" / "archery" / "content");  // an installed tree
  fs::create_directories(r / "P" / "bin");
  fs::create_directories(r / "elsewhere" / "deep");
  fs::create_directories(r / "out-of-tree" / "app");
  // The executables are only paths, no such file is made. An empty expect means that no content
  // folder should be found.
  struct Case {
    const char* name;
    fs::path executable, workingDir, recorded;
    fs::path expect;
  };
  // The first three cases leave the recorded folder empty, so the answer has to come from the
  // executable or the working folder. In the fourth neither of those leads to content, which
  // leaves the recorded one.
  const Case cases[] = {
      {"built in the tree",
       r / "src" / "build" / "app" / "archery",
       r / "elsewhere",
       {},
       r / "src" / "content"},
      {"installed, started anywhere",
       r / "P" / "bin" / "archery",
       r / "elsewhere" / "deep",
       {},
       r / "P" / "share" / "archery" / "content"},
      {"started inside the tree",
       r / "out-of-tree" / "app" / "archery",
       r / "src" / "levels",
       {},
       r / "src" / "content"},
      {"built out of tree: the recorded source", r / "out-of-tree" / "app" / "archery",
       r / "elsewhere", r / "src" / "content", r / "src" / "content"},
      {"a recorded folder that has gone",
       r / "out-of-tree" / "app" / "archery",
       r / "elsewhere",
       r / "gone" / "content",
       {}},
      {"nowhere", {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Some working folders, such as src/levels, are not made above and have to exist before the
    // search. An empty one is swapped for the root, as there is no folder to make.
    fs::create_directories(c.workingDir.empty() ? r : c.workingDir);
    EXPECT_EQ(content::FindContentDirectory(c.executable, c.workingDir, c.recorded), c.expect)
        << c.name;
  }
}

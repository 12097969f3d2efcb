// The file watcher behind --watch: which edits it reports, that it waits for a file to hold
// still before reporting, and that it looks only every few frames.

#include "platform/storage/file_watcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/game/game_run.h"

namespace {

namespace fs = std::filesystem;
using platform::FileWatcher;

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct EditCase {
  const char* name;
  bool existsBefore;
  std::function<void(const fs::path&)> edit;
  bool reported;
};

TEST(FileWatcher, ReportsEveryEditThatChangesTheFileOnceItHoldsStill) {
  const EditCase cases[] = {
      {"left alone", true, [](const fs::path&) {}, false},
      {"rewritten with the same bytes", true, [](const fs::path& f) { Write(f, "{\"a\": 1}"); },
       false},
      // The same length and (within the clock's step) the same time: only the bytes differ.
      {"rewritten, same size", true, [](const fs::path& f) { Write(f, "{\"a\": 2}"); }, true},
      {"grown", true, [](const fs::path& f) { Write(f, "{\"a\": 1, \"b\": 2}"); }, true},
      {"emptied", true, [](const fs::path& f) { Write(f, ""); }, true},
      {"removed", true, [](const fs::path& f) { fs::remove(f); }, true},
      {"made", false, [](const fs::path& f) { Write(f, "{}"); }, true},
      {"replaced by a rename", true,
       [](const fs::path& f) {
         Write(fs::path(f) += ".new", "{\"a\": 3}");
         fs::rename(fs::path(f) += ".new", f);
       },
       true},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    game_test::TempDir dir;
    const fs::path file = dir.path() / "level.json";
    if (c.existsBefore) Write(file, "{\"a\": 1}");
    FileWatcher watcher(1);
    watcher.Watch({file, dir.path() / "other.json"});
    c.edit(file);
    // The first look sees the change, the second finds it settled and reports it, once.
    EXPECT_TRUE(watcher.Look().empty());
    const std::vector<fs::path> changed = watcher.Look();
    if (c.reported) {
      ASSERT_EQ(changed.size(), 1u);
      EXPECT_EQ(changed[0], file);
    } else {
      EXPECT_TRUE(changed.empty());
    }
    EXPECT_TRUE(watcher.Look().empty());
  }
}

TEST(FileWatcher, AFileStillBeingWrittenIsReportedOnlyWhenItHoldsStill) {
  game_test::TempDir dir;
  const fs::path file = dir.path() / "level.json";
  Write(file, "{}");
  FileWatcher watcher(1);
  watcher.Watch({file});
  for (const char* part : {"{\"gro", "{\"ground\": [", "{\"ground\": [1, 2"}) {
    Write(file, part);
    EXPECT_TRUE(watcher.Look().empty()) << part;
  }
  Write(file, "{\"ground\": [1, 2]}");
  EXPECT_TRUE(watcher.Look().empty());
  EXPECT_EQ(watcher.Look(), std::vector<fs::path>{file});
}

TEST(FileWatcher, LooksEveryFewFramesAndKeepsWhatItSawOfFilesStillWatched) {
  game_test::TempDir dir;
  const fs::path a = dir.path() / "a.json";
  const fs::path b = dir.path() / "b.json";
  Write(a, "1");
  Write(b, "1");
  FileWatcher watcher(3);
  watcher.Watch({a});
  Write(a, "22");
  // Looks at the 3rd and 6th frame: seen at the first, reported at the second.
  for (int frame = 1; frame <= 5; ++frame)
    EXPECT_TRUE(watcher.Tick().empty()) << frame;
  EXPECT_EQ(watcher.Tick(), std::vector<fs::path>{a});

  // Watching another set keeps a's state (its edit already seen) and starts b from now.
  Write(a, "333");
  EXPECT_TRUE(watcher.Look().empty());
  watcher.Watch({a, b});
  Write(b, "4444");
  EXPECT_EQ(watcher.Look(), std::vector<fs::path>{a});
  EXPECT_EQ(watcher.Look(), std::vector<fs::path>{b});
  watcher.Watch({});
  Write(a, "55555");
  EXPECT_TRUE(watcher.Look().empty());
  EXPECT_TRUE(watcher.Look().empty());
}

}  // namespace

// The preference store: typed values, readable file, atomic saves, damaged files.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/storage/preference_store.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("archery-prefs-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  int CountFiles(const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }
  fs::path dir;
};

}  // namespace

TEST_F(PrefsTest, ValuesRoundTripThroughAHumanReadableFile) {
  PreferenceStore store(dir);
  store.SetInt("levelKey", 12);
  store.SetFloat("volume", 0.75f);
  store.SetFloat("whole", 2.0f);  // must read back as a float, not an int
  store.SetString("name", "Robin \"Hood\"");
  ASSERT_TRUE(store.Save());

  const auto doc = nlohmann::json::parse(Read(dir / "prefs.json"));
  EXPECT_EQ(doc["levelKey"], 12);
  EXPECT_EQ(doc["name"], "Robin \"Hood\"");

  PreferenceStore again(dir);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt("levelKey"), 12);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.75f);
  EXPECT_FLOAT_EQ(again.GetFloat("whole"), 2.0f);
  EXPECT_TRUE(again.HasKey("whole"));
  EXPECT_EQ(again.GetString("name"), "Robin \"Hood\"");
  // Asking with the wrong type gives the default, as does a missing key.
  EXPECT_EQ(again.GetInt("name", -1), -1);
  EXPECT_EQ(again.GetString("missing", "d"), "d");
  again.DeleteKey("levelKey");
  EXPECT_FALSE(again.HasKey("levelKey"));
  EXPECT_TRUE(again.dirty());
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideLoggedAndDefaultsUsed) {
  const std::string damaged[] = {"{\"levelKey\": 3", "[1,2,3]", "{\"a\": [1]}",
                                 "{\"big\": 99999999999}", "\x01\x02garbage"};
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "prefs.json", text);
    LogCapture log;
    PreferenceStore store(dir);
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(log.Contains("moved aside"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    ASSERT_EQ(CountFiles("prefs.json.damaged-"), 1);
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
        EXPECT_EQ(Read(e.path()), text);  // kept as it was
      }
    }
    // The game carries on and can save fresh values.
    store.SetInt("levelKey", 1);
    EXPECT_TRUE(store.Save());
  }
}

namespace {
[[noreturn]] void CrashBeforeRename(const fs::path&) {
  ::_exit(3);
}
}  // namespace

TEST_F(PrefsTest, ACrashInTheMiddleOfASaveLeavesThePreviousContentsIntact) {
  {
    PreferenceStore store(dir);
    store.SetInt("levelKey", 5);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = Read(dir / "prefs.json");

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store(dir);
    store.Load();
    store.SetInt("levelKey", 6);
    store.SetString("filler", std::string(100000, 'x'));
    PreferenceStore::SetBeforeRenameHookForTests(&CrashBeforeRename);
    store.Save();
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3);  // it died inside the save

  EXPECT_EQ(Read(dir / "prefs.json"), before);
  PreferenceStore after(dir);
  EXPECT_TRUE(after.Load());
  EXPECT_EQ(after.GetInt("levelKey"), 5);
  // The next save replaces the leftover temporary file.
  after.SetInt("levelKey", 7);
  EXPECT_TRUE(after.Save());
  PreferenceStore last(dir);
  last.Load();
  EXPECT_EQ(last.GetInt("levelKey"), 7);
}

TEST_F(PrefsTest, TheWorldLoadsAtStartAndSavesAtExit) {
  {
    WorldOptions options;
    options.dataDir = dir;
    World world(options);
    world.prefs().SetInt("coins", 30);
  }
  {
    WorldOptions options;
    options.dataDir = dir;
    World world(options);
    EXPECT_EQ(PreferenceStore::Shared().GetInt("coins"), 30);
    EXPECT_FALSE(world.prefs().dirty());
  }
}

TEST_F(PrefsTest, AnUnwritableFolderFailsWithAMessage) {
  Write(dir / "blocker", "a file where the folder should be");
  PreferenceStore store(dir / "blocker");
  store.SetInt("a", 1);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("Couldn't save preferences"));
  EXPECT_TRUE(store.dirty());
}

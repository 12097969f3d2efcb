// The preference store: typed values, readable file, atomic saves, damaged files.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/storage/json_text.h"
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
  // Only a file that is not a JSON object at all; bad values alone are kept (see below),
  // and so are values past the reader's limits, such as 1e400.
  const std::string damaged[] = {"{\"levelKey\": 3", "[1,2,3]", "\x01\x02garbage",
                                 std::string("{\"a\": 1}\0{\"b\": 2}", 17),
                                 "{\"x\": 1e400, \"y\": tru}"};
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

TEST_F(PrefsTest, OneBadValueIsKeptAsItIsAndEveryOtherValueIsUsed) {
  // Each of these once set the whole store aside (level, money and counters lost), or
  // read back as a different number.
  const std::string bad[] = {"true",
                             "null",
                             "[1, 2]",
                             "{\"nested\": {\"x\": 1}}",
                             "99999999999",
                             "-2147483649",
                             "9223372036854775808",
                             "18446744073709551615",
                             "1e39",
                             "{\"float\": 1e39}",
                             "{\"float\": 1, \"extra\": 2}"};
  for (const std::string& value : bad) {
    SCOPED_TRACE(value);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "prefs.json",
          "{\"levelKey\": 7, \"money\": 250, \"name\": \"Robin\", \"bad\": " + value + "}");
    LogCapture log;
    PreferenceStore store(dir);
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("levelKey"), 7);
    EXPECT_EQ(store.GetInt("money"), 250);
    EXPECT_EQ(store.GetString("name"), "Robin");
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_EQ(store.GetInt("bad", -1), -1) << "never a wrapped or clamped number";
    EXPECT_EQ(store.GetFloat("bad", -1.0f), -1.0f);
    EXPECT_TRUE(log.Contains("'bad' is ")) << "the value set aside is named";
    EXPECT_EQ(CountFiles("prefs.json.damaged-"), 0);

    // Saved again, the value is still there, unchanged, for the version that wrote it.
    store.SetInt("levelKey", 8);
    ASSERT_TRUE(store.Save());
    const auto doc = nlohmann::json::parse(Read(dir / "prefs.json"));
    EXPECT_EQ(doc["bad"], nlohmann::json::parse(value));
    EXPECT_EQ(doc["levelKey"], 8);
  }
}

TEST_F(PrefsTest, AKnownKeyOfTheWrongTypeIsLoggedAndKeptAsItIs) {
  // Each of these once reset its counter silently, and the next save wrote the reset.
  struct Case {
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {R"("8")", "holds a string (\"8\"), not an int"},
      {"41.5", "holds a float (41.5), not an int"},
      {"2147483648", "out of the int range (2147483648)"},
      {"-2147483649", "out of the int range (-2147483649)"},
      {R"({"float": 3})", "holds a float"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(dir / "prefs.json",
          std::string(R"({"levelIdKey": 7, "levelKey": )") + c.text + R"(, "coins": 3})");
    LogCapture log;
    PreferenceStore store(dir);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt("levelKey", 1), 1);
    EXPECT_EQ(store.GetInt("levelIdKey"), 7);
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_TRUE(log.Contains("'levelKey'")) << "the value the game cannot use was not named";
    EXPECT_TRUE(log.Contains(c.logged));
    // The game plays on and saves; the file's value stays for whoever wrote it.
    store.SetInt("levelKey", 2);
    EXPECT_EQ(store.GetInt("levelKey"), 2) << "the run itself goes on with its own value";
    store.SetInt("coins", 4);
    ASSERT_TRUE(store.Save());
    const auto doc = nlohmann::json::parse(Read(dir / "prefs.json"));
    EXPECT_EQ(doc["levelKey"], nlohmann::json::parse(c.text)) << "the file's value was overwritten";
    EXPECT_EQ(doc["coins"], 4);
  }

  // Set before it is ever read, it is kept as well; an int serves as a float.
  Write(dir / "prefs.json", R"({"name": 5, "volume": 1})");
  PreferenceStore store(dir);
  ASSERT_TRUE(store.Load());
  store.SetString("name", "Robin");
  EXPECT_FLOAT_EQ(store.GetFloat("volume"), 1.0f);
  store.SetFloat("volume", 0.5f);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(nlohmann::json::parse(Read(dir / "prefs.json")),
            nlohmann::json::parse(R"({"name": 5, "volume": 0.5})"));

  // A kept value goes when its key is deleted.
  Write(dir / "prefs.json", R"({"flag": true, "other": [1], "levelKey": "9"})");
  ASSERT_TRUE(store.Load());
  store.GetInt("levelKey");
  store.DeleteKey("other");
  store.DeleteKey("levelKey");
  store.SetInt("flag", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(nlohmann::json::parse(Read(dir / "prefs.json")),
            nlohmann::json::parse(R"({"flag": true})"));
}

TEST_F(PrefsTest, ValuesPastTheReadersLimitsAreKeptAsWrittenAndTheRestIsUsed) {
  std::string deep;
  for (int i = 0; i < 65; ++i)
    deep += R"({"a": )";
  deep += "1";
  for (int i = 0; i < 65; ++i)
    deep += "}";
  const std::string cases[] = {deep, "1e400", "-1e400", "[1, 2, 1e999]",
                               "123456789012345678901234567890e300"};
  for (const std::string& value : cases) {
    SCOPED_TRACE(value.substr(0, 20));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string text =
        "{\n  \"levelKey\": 7,\n  \"newer\": " + value + ",\n  \"name\": \"Robin\"\n}\n";
    Write(dir / "prefs.json", text);
    LogCapture log;
    PreferenceStore store(dir);
    EXPECT_TRUE(store.Load()) << "a valid file was set aside";
    EXPECT_EQ(CountFiles("prefs.json.damaged-"), 0);
    EXPECT_EQ(store.GetInt("levelKey"), 7);
    EXPECT_EQ(store.GetString("name"), "Robin");
    EXPECT_TRUE(log.Contains("'newer' is ")) << "the value kept was not named";
    // Saved, the value is there byte for byte; read again, it is kept again.
    store.SetInt("levelKey", 8);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(dir / "prefs.json"),
              "{\n  \"levelKey\": 8,\n  \"name\": \"Robin\",\n  \"newer\": " + value + "\n}\n");
    PreferenceStore again(dir);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("levelKey"), 8);
  }

  // Not JSON at all around a value past the limits: set aside as before.
  Write(dir / "prefs.json", R"({"levelKey": 7, "newer": 1e400, })");
  PreferenceStore store(dir);
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(CountFiles("prefs.json.damaged-"), 1);
}

TEST_F(PrefsTest, ALinkToAPlaceThatIsNotThereIsSaidLeftAloneAndNotSaved) {
  fs::create_symlink(dir / "unmounted" / "archery.json", dir / "prefs.json");
  LogCapture log;
  PreferenceStore store(dir);
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(log.Contains("is not there")) << "the run said nothing";
  EXPECT_TRUE(store.readOnly());
  store.SetInt("levelKey", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs.json"))) << "the link was replaced";
  EXPECT_EQ(fs::read_symlink(dir / "prefs.json"), dir / "unmounted" / "archery.json");
}

TEST_F(PrefsTest, DuplicateKeysAreWarnedAboutAndTheLastOneIsUsed) {
  Write(dir / "prefs.json", R"({"levelKey": 3, "coins": 1, "levelKey": 4})");
  LogCapture log;
  PreferenceStore store(dir);
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(store.GetInt("levelKey"), 4);
  EXPECT_TRUE(log.Contains("/levelKey appears more than once"));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(nlohmann::json::parse(Read(dir / "prefs.json")).size(), 2u);
}

TEST_F(PrefsTest, TextThatIsNotUtf8NeverMakesASaveFail) {
  PreferenceStore store(dir);
  store.SetInt("levelKey", 9);
  store.SetString("lastScene", "levels/\xff\xfe-bad.json");
  store.SetInt("key \xc3", 1);
  ASSERT_TRUE(store.Save());
  PreferenceStore again(dir);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt("levelKey"), 9);
  EXPECT_EQ(again.GetString("lastScene"), "levels/\xef\xbf\xbd\xef\xbf\xbd-bad.json");
  EXPECT_TRUE(again.Save());
}

TEST_F(PrefsTest, ASaveNeverWritesThroughALinkPlantedAsItsTemporaryFile) {
  const fs::path victim = dir / "victim.txt";
  Write(victim, "precious");
  fs::create_symlink(victim, dir / "prefs.json.tmp");
  for (int n = 0; n < 4; ++n)
    fs::create_symlink(
        victim, dir / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)));
  PreferenceStore store(dir);
  store.SetInt("levelKey", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Read(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(dir / "prefs.json"));
  PreferenceStore again(dir);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt("levelKey"), 2);
  // Loading by the copy that owns the folder clears what killed runs left behind.
  EXPECT_EQ(CountFiles("prefs.json.tmp"), 0);
  EXPECT_EQ(Read(victim), "precious");
}

TEST_F(PrefsTest, AStoreThatIsALinkKeepsBeingWrittenThroughTheLink) {
  fs::create_directories(dir / "synced");
  Write(dir / "synced" / "archery.json", R"({"levelKey": 4})");
  fs::create_directories(dir / "data");
  fs::create_symlink("../synced/archery.json", dir / "data" / "prefs.json");
  PreferenceStore store(dir / "data");
  ASSERT_TRUE(store.Load());
  EXPECT_EQ(store.GetInt("levelKey"), 4);
  store.SetInt("levelKey", 5);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "prefs.json"));
  EXPECT_EQ(nlohmann::json::parse(Read(dir / "synced" / "archery.json"))["levelKey"], 5);
}

TEST_F(PrefsTest, AStoreThatCannotBeReadIsLeftAloneAndNotOverwritten) {
  // A folder where the file should be: not damaged, only out of reach.
  fs::create_directories(dir / "prefs.json");
  {
    LogCapture log;
    PreferenceStore store(dir);
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_TRUE(store.readOnly());
    store.SetInt("levelKey", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("Preferences are not saved"));
    EXPECT_TRUE(fs::is_directory(dir / "prefs.json"));
    EXPECT_EQ(CountFiles("prefs.json.damaged-"), 0);
  }
  fs::remove_all(dir / "prefs.json");

  // A file left owned by another user (here: this user reading as "nobody" when root).
  const std::string saved = R"({"levelKey": 12, "money": 900})";
  Write(dir / "prefs.json", saved);
  fs::permissions(dir / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(dir, fs::perms::all);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(9);
    PreferenceStore store(dir);
    const bool loaded = store.Load();
    store.SetInt("levelKey", 1);
    const bool wrote = store.Save();
    ::_exit(!loaded && store.readOnly() && !wrote && store.GetInt("levelKey") == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(dir / "prefs.json"), saved) << "never overwritten";
  EXPECT_EQ(CountFiles("prefs.json.damaged-"), 0) << "never moved aside";
}

TEST_F(PrefsTest, AReadOnlyStoreReadsButNeverWritesNorSetsAside) {
  Write(dir / "prefs.json", R"({"levelKey": 6})");
  PreferenceStore store(dir);
  store.SetReadOnly("another copy of the game is using this data folder");
  ASSERT_TRUE(store.Load());
  EXPECT_EQ(store.GetInt("levelKey"), 6);
  store.SetInt("levelKey", 7);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count("another copy of the game"), 1) << "said once";
  EXPECT_EQ(Read(dir / "prefs.json"), R"({"levelKey": 6})");

  Write(dir / "prefs.json", "{damaged");
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(Read(dir / "prefs.json"), "{damaged") << "the owner decides what is damaged";
  EXPECT_EQ(CountFiles("prefs.json.damaged-"), 0);
}

// The saved-callback writes a store kept in memory through to lasting storage (the
// browser's): it runs once per save that reached the file, never for one that did not.
TEST_F(PrefsTest, TheSavedCallbackRunsOnlyAfterASaveReachedTheFile) {
  PreferenceStore store(dir);
  int saved = 0;
  store.SetOnSaved([&] {
    ++saved;
    EXPECT_NE(Read(dir / "prefs.json").find("\"levelKey\": 3"), std::string::npos)
        << "the file is complete when the callback runs";
  });
  store.SetInt("levelKey", 3);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(store.SaveIfDirty());
  EXPECT_EQ(saved, 1) << "nothing changed, nothing written";

  store.SetReadOnly("another copy of the game is using this data folder");
  store.SetInt("levelKey", 4);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(saved, 1) << "a refused save is not reported as saved";

  PreferenceStore unwritable(dir / "prefs.json" / "sub");
  int unwritableSaved = 0;
  unwritable.SetOnSaved([&] { ++unwritableSaved; });
  unwritable.SetInt("levelKey", 5);
  EXPECT_FALSE(unwritable.Save());
  EXPECT_EQ(unwritableSaved, 0) << "a failed save is not reported as saved";
}

TEST_F(PrefsTest, CopiesSavingAtOnceNeverLeaveAPartialOrMissingStore) {
  // Without a temporary file of each process's own, one copy renamed the other's
  // half-written file into place, or found its own gone.
  constexpr int kCopies = 4;
  constexpr int kSaves = 150;
  {
    PreferenceStore seed(dir);
    seed.SetInt("levelKey", 1);
    ASSERT_TRUE(seed.Save());
  }
  std::vector<pid_t> children;
  for (int c = 0; c < kCopies; ++c) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PreferenceStore store(dir);
      int failures = 0;
      for (int i = 0; i < kSaves; ++i) {
        store.SetInt("levelKey", i);
        store.SetString("filler", std::string(static_cast<size_t>(2000 + 97 * c), 'a' + c));
        if (!store.Save()) ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  int badReads = 0;
  for (int i = 0; i < 300; ++i) {
    JsonText::FileText read = JsonText::ReadFile(dir / "prefs.json");
    const auto doc = nlohmann::json::parse(read.text, nullptr, false);
    if (read.problem != JsonText::FileProblem::None || doc.is_discarded() ||
        !doc.contains("levelKey"))
      ++badReads;
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save succeeded";
  }
  EXPECT_EQ(badReads, 0);
  PreferenceStore after(dir);
  EXPECT_TRUE(after.Load());
  EXPECT_EQ(CountFiles("prefs.json.damaged-"), 0);
}

// A save writes only when the store differs from its file: after a load or a save with
// nothing changed (a key set to the value it has is no change) the file is left alone.
TEST_F(PrefsTest, ASaveWithNothingChangedLeavesTheFileAlone) {
  const fs::path file = dir / "prefs.json";
  {
    PreferenceStore store(dir);
    store.SetInt("levelKey", 3);
    store.SetString("name", "Robin");
    ASSERT_TRUE(store.Save());
  }
  struct Step {
    const char* what;
    void (*change)(PreferenceStore&);
    bool writes;
  };
  const Step steps[] = {
      {"nothing", [](PreferenceStore&) {}, false},
      {"the same int", [](PreferenceStore& s) { s.SetInt("levelKey", 3); }, false},
      {"the same string", [](PreferenceStore& s) { s.SetString("name", "Robin"); }, false},
      {"another int", [](PreferenceStore& s) { s.SetInt("levelKey", 4); }, true},
      {"an int as a float", [](PreferenceStore& s) { s.SetFloat("levelKey", 3.0f); }, true},
      {"a new key", [](PreferenceStore& s) { s.SetInt("coins", 0); }, true},
      {"a key deleted", [](PreferenceStore& s) { s.DeleteKey("name"); }, true},
      {"a missing key deleted", [](PreferenceStore& s) { s.DeleteKey("nobody"); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Back to the saved store, then a marker in the file shows whether a save rewrote it.
    PreferenceStore reset(dir);
    reset.SetInt("levelKey", 3);
    reset.SetString("name", "Robin");
    ASSERT_TRUE(reset.Save());
    PreferenceStore store(dir);
    ASSERT_TRUE(store.Load());
    std::string text = Read(file);
    text.insert(text.rfind('}'), ", \"marker\": 1");
    Write(file, text);
    step.change(store);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(file).find("marker") == std::string::npos, step.writes);
    // A second save right after writes nothing more.
    Write(file, text);
    ASSERT_TRUE(store.Save());
    EXPECT_NE(Read(file).find("marker"), std::string::npos);
  }
  // A rewrite writes the file whatever it holds.
  {
    PreferenceStore store(dir);
    ASSERT_TRUE(store.Load());
    Write(file, "{\"stray\": 1}");
    ASSERT_TRUE(store.Rewrite());
    EXPECT_EQ(Read(file).find("stray"), std::string::npos);
  }
  // A store that was never read or written writes its file even when empty.
  fs::remove(file);
  PreferenceStore fresh(dir);
  ASSERT_TRUE(fresh.Save());
  EXPECT_TRUE(fs::exists(file));
}

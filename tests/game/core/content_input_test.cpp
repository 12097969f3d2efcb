// Hostile and clumsy content input: every damaged level file, level list or path gets a
// clear rejection naming the file and the place, never a crash, a hang or a silent wrong
// result; the level check and the game accept and reject exactly the same entries.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/game_scenes.h"
#include "content/level_check.h"
#include "content/level_file.h"
#include "game/core/level_container.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "tests/game/game_run.h"

using game_test::ContentDir;
using game_test::TempDir;
using testing::HasSubstr;
using testing::Not;

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A shipped level, so these cases stay valid whatever fields levels gain.
std::string GoodLevel() {
  return Read(ContentDir() / "levels/level_01.json");
}

// The good level with `member` ("\"key\": value") added as its first member.
std::string WithFirstMember(const std::string& member) {
  std::string text = GoodLevel();
  text.insert(text.find('{') + 1, member + ",");
  return text;
}

// The good level with its format number written as `value`.
std::string WithFormat(const std::string& value) {
  std::string text = GoodLevel();
  if (const size_t at = text.find("\"format\": "); at != std::string::npos) {
    const size_t number = at + 10;
    const size_t end = text.find_first_not_of("0123456789", number);
    return text.replace(number, end - number, value);
  }
  return WithFirstMember("\"format\": " + value);
}

std::string LoadError(const std::filesystem::path& file, const std::string& shown) {
  std::string error;
  auto level = content::LevelFile::Load(file, shown, error);
  EXPECT_FALSE(level.has_value());
  return error;
}

}  // namespace

TEST(ContentInput, EveryReaderErrorIsARejectionNamingTheFileAndThePlace) {
  {
    std::string error;
    ASSERT_TRUE(content::LevelFile::Parse(GoodLevel(), "content/levels/good.json", error)) << error;
  }
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      // Too large for a double: this aborted the game and the checker.
      {WithFormat("1e400"), "a number too large to represent"},
      {"{\"name\": -1e400}", "parse error at line 1, column 15: a number too large to represent"},
      // Duplicate keys no longer pass with the last one winning.
      {WithFirstMember("\"name\": \"Shadow\""), "/name: the key appears more than once"},
      // Text after a NUL byte is not ignored.
      {GoodLevel() + std::string("\0{\"junk\": 1}", 12), "a NUL byte"},
      {std::string("{\"na\0me\": 1}", 12), "parse error at line 1, column 5: a NUL byte"},
      // 2^64 - 1 once wrapped to -1, a different number instead of an error.
      {WithFormat("18446744073709551615"),
       "/format: expected a whole number in the range of a 32-bit int"},
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir content;
    Write(content.path() / "levels/bad.json", c.text);
    const std::string error =
        LoadError(content.path() / "levels/bad.json", "content/levels/bad.json");
    EXPECT_THAT(error, testing::StartsWith("content/levels/bad.json: "));
    EXPECT_THAT(error, HasSubstr(c.message));
    // Read from memory, the same text gets the same answer.
    std::string fromText;
    EXPECT_FALSE(content::LevelFile::Parse(c.text, "content/levels/bad.json", fromText));
    EXPECT_EQ(fromText, error);
  }

  // The level list goes through the same reader.
  TempDir content;
  Write(content.path() / "levels/levels.json", R"({"levels": [{"scene": "a.json"}], "x": 1e999})");
  std::string error;
  EXPECT_EQ(LevelContainer::Load(content.path() / "levels/levels.json",
                                 "content/levels/levels.json", error),
            nullptr);
  EXPECT_THAT(error, HasSubstr("content/levels/levels.json: parse error at line 1, column"));
  Write(content.path() / "levels/levels.json",
        R"({"levels": [{"scene": "levels/a.json", "scene": "levels/b.json"}]})");
  EXPECT_EQ(LevelContainer::Load(content.path() / "levels/levels.json",
                                 "content/levels/levels.json", error),
            nullptr);
  EXPECT_THAT(error, HasSubstr("/levels/0/scene: the key appears more than once"));
}

TEST(ContentInput, OnlyRegularFilesWithinTheSizeLimitAreRead) {
  TempDir content;
  std::filesystem::create_directories(content.path() / "levels/folder.json");
  ASSERT_EQ(::mkfifo((content.path() / "levels/pipe.json").c_str(), 0644), 0);
  Write(content.path() / "levels/huge.json", "{\"name\": \"" + std::string(9u << 20, 'x') + "\"}");
  struct Case {
    std::filesystem::path file;
    const char* message;
  };
  const Case cases[] = {
      // Once "unexpected end of input".
      {content.path() / "levels/folder.json", "it is a folder, not a file"},
      // Once a hang until something wrote to the pipe.
      {content.path() / "levels/pipe.json", "not a regular file"},
      // Once read until memory ran out.
      {"/dev/zero", "not a regular file"},
      {content.path() / "levels/huge.json", "larger than the limit of 8388608 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const std::string error = LoadError(c.file, "content/levels/x.json");
    EXPECT_THAT(error, testing::StartsWith("content/levels/x.json: "));
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

TEST(ContentInput, ErrorsNeverEchoTheBytesOfTheFileThatWasRead) {
  TempDir content;
  Write(content.path() / "secret", "tok3n-SECRET-value\nmore secrets\n");
  Write(content.path() / "levels/bad.json", "{\"name\": \"x\", \"ground\": tru-SECRET}");
  for (const auto& file : {content.path() / "secret", content.path() / "levels/bad.json"}) {
    const std::string error = LoadError(file, "content/x.json");
    EXPECT_THAT(error, HasSubstr("parse error at line 1, column"));
    EXPECT_THAT(error, Not(HasSubstr("SECRET")));
    EXPECT_THAT(error, Not(HasSubstr("last read")));
  }
}

TEST(ContentInput, TheLevelCheckAndTheGameAgreeOnEveryLevelListEntry) {
  TempDir outside;
  Write(outside.path() / "elsewhere.json", GoodLevel());
  const std::string entries[] = {
      "Boot",     // a built-in scene: loaded by the game, rejected by the check
      "Startup",  // likewise
      (outside.path() / "elsewhere.json").string(),  // absolute: shown as "content//..."
      "levels/../levels/a.json",                     // out and back through ".."
      "levels/a.json\\u0000.txt",                    // NUL: read as levels/a.json
      "levels/a.txt",
  };
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    TempDir content;
    Write(content.path() / "levels/a.json", GoodLevel());
    Write(content.path() / "levels/a.txt", GoodLevel());
    Write(content.path() / "levels/levels.json", "{\"levels\": [{\"scene\": \"" + entry + "\"}]}");
    const std::string rejection =
        "content/levels/levels.json: /levels/0/scene: expected the path of a .json level "
        "file inside the content folder";

    const std::vector<std::string> problems = content::CheckLevels(content.path());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr(rejection));

    platform::LogCapture log;
    platform::World world;
    content::RegisterGameScenes(world, content.path());
    ASSERT_TRUE(world.LoadSceneImmediate(0));
    world.RunFrames(5);
    EXPECT_TRUE(log.Contains(rejection));
    ASSERT_NE(world.activeScene(), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "Startup") << "no level was played";
  }

  // And what the check passes, the game plays.
  TempDir content;
  Write(content.path() / "levels/a.json", GoodLevel());
  Write(content.path() / "levels/levels.json", R"({"levels": [{"scene": "levels/a.json"}]})");
  EXPECT_TRUE(content::CheckLevels(content.path()).empty());
}

TEST(ContentInput, AGroundPieceCountThatWouldTakeSecondsToBuildIsRefused) {
  // Each piece's whole area is rasterised into the navmesh, overlapping or not: 10,000
  // identical pieces once took many seconds to load. The limit keeps a load short.
  nlohmann::json level = nlohmann::json::parse(GoodLevel());
  const nlohmann::json piece = level["ground"][0];
  for (const size_t count : {size_t{2000}, size_t{2001}}) {
    SCOPED_TRACE(count);
    level["ground"] = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i)
      level["ground"].push_back(piece);
    std::string error;
    const auto loaded = content::LevelFile::Parse(level.dump(), "content/levels/pile.json", error);
    if (count <= 2000) {
      EXPECT_TRUE(loaded.has_value()) << error;
    } else {
      EXPECT_FALSE(loaded.has_value());
      EXPECT_EQ(error,
                "content/levels/pile.json: /ground: expected at most 2000 ground pieces (there "
                "are 2001)");
    }
  }
}

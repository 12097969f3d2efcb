// `archery --record FILE` and `--replay FILE`: a whole level played by the bot and recorded
// replays to the same fingerprint headless and in a window, a replay driven elsewhere says
// so and fails, and a file that is not a recording is refused with what is wrong.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/game/game_run.h"
#include "tests/support/archery_process.h"
#include "tests/support/skip_unless_ci.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ArcheryRun;
using testing_support::RunArchery;

// The hex digits of the output's last line when it is `fingerprint: <16 hex digits>`.
std::string LastFingerprint(const std::string& output) {
  std::istringstream in(output);
  std::string last;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) last = line;
  const std::string prefix = "fingerprint: ";
  if (last.rfind(prefix, 0) != 0 || last.size() != prefix.size() + 16) return "";
  return last.substr(prefix.size());
}

bool XvfbAvailable() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

class ReplayCommand : public ::testing::Test {
 protected:
  // One recorded level for the whole group: the bot wins the first level from a first start.
  static void SetUpTestSuite() {
    dir_ = new game_test::TempDir();
    recording_ = dir_->path() / "level1.json";
    const ArcheryRun r =
        RunArchery("--headless --autoplay --levels 1 --seed 7 --data-dir " +
                   (dir_->path() / "data").string() + " --record " + recording_.string());
    recordedOutput_ = r.output;
    recordedCode_ = r.code;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static nlohmann::json Recording() {
    return nlohmann::json::parse(game_test::ReadFile(recording_));
  }
  static fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = dir_->path() / name;
    std::ofstream(file) << text;
    return file;
  }

  static game_test::TempDir* dir_;
  static fs::path recording_;
  static std::string recordedOutput_;
  static int recordedCode_;
};

game_test::TempDir* ReplayCommand::dir_ = nullptr;
fs::path ReplayCommand::recording_;
std::string ReplayCommand::recordedOutput_;
int ReplayCommand::recordedCode_ = -1;

TEST_F(ReplayCommand, ARecordedLevelReplaysHeadlessToItsFingerprint) {
  ASSERT_EQ(recordedCode_, 0) << recordedOutput_;
  const std::string recorded = LastFingerprint(recordedOutput_);
  ASSERT_FALSE(recorded.empty()) << recordedOutput_;
  EXPECT_NE(recordedOutput_.find("autoplay: 1 of 1 levels won"), std::string::npos);
  const nlohmann::json file = Recording();
  EXPECT_EQ(file["fingerprint"], recorded);
  EXPECT_EQ(file["seed"], 7);
  EXPECT_GT(file["frames"].get<int>(), 600);  // a whole level, not its first seconds
  EXPECT_GT(file["events"].size(), 20u);

  const ArcheryRun replay = RunArchery("--headless --replay " + recording_.string());
  EXPECT_EQ(replay.code, 0) << replay.output;
  EXPECT_EQ(LastFingerprint(replay.output), recorded) << replay.output;
  EXPECT_NE(replay.output.find("the replay ended where the recorded run did"), std::string::npos);
}

TEST_F(ReplayCommand, ARecordedLevelReplaysInAWindowToItsFingerprint) {
  if (!XvfbAvailable()) SKIP_UNLESS_CI("xvfb-run is not installed");
  ASSERT_EQ(recordedCode_, 0) << recordedOutput_;
  testing_support::ArcheryLaunch launch;
  launch.args = "--replay " + recording_.string() + " --screenshot " +
                (dir_->path() / "replayed.png").string();
  launch.underXvfb = true;
  const ArcheryRun r = RunArchery(launch);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(LastFingerprint(r.output), LastFingerprint(recordedOutput_)) << r.output;
  EXPECT_TRUE(fs::exists(dir_->path() / "replayed.png")) << r.output;
}

TEST_F(ReplayCommand, AReplayThatEndsElsewhereSaysSoAndFails) {
  ASSERT_EQ(recordedCode_, 0) << recordedOutput_;
  // The first touches of the run moved off to a corner: the bot's presses miss.
  nlohmann::json changed = Recording();
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& e : changed["events"])
    if (e[1] != "touch") kept.push_back(e);
  changed["events"] = kept;
  const fs::path file = Write("changed.json", changed.dump());
  const ArcheryRun r = RunArchery("--headless --replay " + file.string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("the replay ended elsewhere than the recorded run"), std::string::npos)
      << r.output;
  // The last line is still the fingerprint the replay ended on.
  EXPECT_FALSE(LastFingerprint(r.output).empty()) << r.output;
  EXPECT_NE(LastFingerprint(r.output), LastFingerprint(recordedOutput_));
}

// The seed moves the enemies' aim (their arrows land elsewhere, the archer keeps other
// health) while the bot's touches and the scene the level ends on stay the same: the
// fingerprint follows the whole run, not only its last frame.
TEST_F(ReplayCommand, AReplayUnderAnotherSeedEndsElsewhere) {
  ASSERT_EQ(recordedCode_, 0) << recordedOutput_;
  nlohmann::json changed = Recording();
  changed["seed"] = 8;
  const fs::path file = Write("reseeded.json", changed.dump());
  const ArcheryRun r = RunArchery("--headless --replay " + file.string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("the replay ended elsewhere than the recorded run"), std::string::npos)
      << r.output;
}

TEST_F(ReplayCommand, AFileThatIsNoRecordingIsRefused) {
  struct Case {
    std::string name, text, message;
  };
  const Case cases[] = {
      {"empty.json", "", "parse error"},
      {"list.json", "[]", "must be an object"},
      {"old.json",
       R"({"format": 9, "seed": 1, "scene": "", "frames": 0, "frameTime": 0.02, "events": [],)"
       R"( "fingerprint": "0000000000000000"})",
       "/format"},
  };
  for (const Case& c : cases) {
    const ArcheryRun r = RunArchery("--headless --replay " + Write(c.name, c.text).string());
    EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ": " << r.output;
  }
  const ArcheryRun missing =
      RunArchery("--headless --replay " + (dir_->path() / "none.json").string());
  EXPECT_EQ(missing.code, 2) << missing.output;
  EXPECT_NE(missing.output.find("none.json"), std::string::npos) << missing.output;
}

}  // namespace

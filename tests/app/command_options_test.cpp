// The command line's own rules: where options may stand, the bounds of numbers, what
// --frames 0 means, and --touches read as strictly as every other file the game reads.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/archery_process.h"

using testing_support::ArcheryLaunch;
using testing_support::ArcheryRun;
using testing_support::RunArchery;

namespace {

namespace fs = std::filesystem;

struct OptionsDir {
  OptionsDir() {
    static int counter = 0;
    path = fs::temp_directory_path() /
           ("archery-options-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~OptionsDir() { fs::remove_all(path); }
  fs::path path;
};

// The program under `timeout`, so that a run that blocks or reads for ever ends the test
// with a failure, not a hang.
ArcheryRun RunWithin(int seconds, const std::string& args) {
  ArcheryLaunch launch;
  launch.program = "timeout";
  launch.args = "-s KILL " + std::to_string(seconds) + " " + ARCHERY_BINARY + " " + args;
  return RunArchery(launch);
}

}  // namespace

TEST(CommandOptions, OptionsAreTakenOnEitherSideOfTheSubcommand) {
  OptionsDir dir;
  const ArcheryRun r = RunArchery("check-levels --data-dir " + dir.path.string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("is valid"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir.path / "cache" / "navmesh")) << "--data-dir was not used";
}

TEST(CommandOptions, NumbersOutOfRangeAreRefusedWithTheirBound) {
  struct Case {
    const char* args;
    const char* said;
  };
  const Case cases[] = {
      {"--headless --seed 18446744073709551616", "--seed"},
      {"--headless --seed -1", "--seed"},
      {"--headless --seed 12abc", "--seed"},
      {"--headless --frames -1", "2147483647"},
      {"--headless --frames 2147483648", "--frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ArcheryRun r = RunArchery(c.args);
    EXPECT_NE(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    // A bound is a number a reader can read, not hundreds of digits.
    EXPECT_FALSE(std::regex_search(r.output, std::regex("[0-9]{21,}"))) << r.output;
  }
  const ArcheryRun top = RunArchery("--headless --frames 2 --seed 18446744073709551615");
  EXPECT_EQ(top.code, 0) << top.output;
}

TEST(CommandOptions, FramesZeroRunsHeadlessUntilTheGameQuits) {
  OptionsDir dir;
  // How long the default headless run of 600 frames takes here.
  const auto start = std::chrono::steady_clock::now();
  const ArcheryRun bounded = RunArchery("--headless --data-dir " + dir.path.string());
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(bounded.code, 0) << bounded.output;
  ASSERT_NE(bounded.output.find("ran 600 frames"), std::string::npos) << bounded.output;
  // With --frames 0 it is still playing well after that, and stops only when told to.
  const int seconds =
      3 + 3 * static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(took).count());
  ArcheryLaunch launch;
  launch.program = "timeout";
  launch.args = "-s TERM " + std::to_string(seconds) + " " + ARCHERY_BINARY +
                " --headless --frames 0 --data-dir " + dir.path.string();
  const ArcheryRun r = RunArchery(launch);
  EXPECT_EQ(r.output.find("ran 600 frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("stopped by SIGTERM"), std::string::npos) << r.output;
  std::smatch ran;
  ASSERT_TRUE(std::regex_search(r.output, ran, std::regex("ran ([0-9]+) frames"))) << r.output;
  EXPECT_GT(std::stol(ran[1]), 600) << r.output;
}

TEST(CommandOptions, ATouchScriptIsReadOnlyFromARegularFileOfBoundedSize) {
  OptionsDir dir;
  ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0644), 0);
  { std::ofstream(dir.path / "big") << std::string(5u << 20, '#'); }
  { std::ofstream(dir.path / "bad") << "1 down 10 10\n\n2 sideways 5 5\n"; }
  struct Case {
    fs::path file;
    const char* said;
  };
  const Case cases[] = {
      {dir.path / "pipe", "not a regular file"}, {"/dev/zero", "not a regular file"},
      {dir.path, "a folder, not a file"},        {dir.path / "big", "larger than the limit"},
      {dir.path / "missing", "does not exist"},  {dir.path / "bad", ":3: unknown touch 'sideways'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    // A window run (none opens here: the script is read first).
    const ArcheryRun r = RunWithin(
        30, "--frames 1 --data-dir " + (dir.path / "d").string() + " --touches " + c.file.string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--touches " + c.file.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

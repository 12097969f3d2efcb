// The executable as a user runs it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/archery_process.h"

using testing_support::ArcheryRun;
using testing_support::RunArchery;

TEST(CommandLine, HelpListsTheOptions) {
  const ArcheryRun r = RunArchery("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* option : {"--headless", "--frames", "--data-dir", "--seed", "--scene",
                             "--screenshot", "--width", "--height"}) {
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, HeadlessRunOfTheBootSceneExitsCleanly) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("archery-cli-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const ArcheryRun r = RunArchery("--headless --frames 60 --data-dir " + dir.string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("ran 60 frames"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, BadArgumentsAreRejected) {
  EXPECT_NE(RunArchery("--frames -3").code, 0);
  EXPECT_NE(RunArchery("--no-such-option").code, 0);
  EXPECT_NE(
      RunArchery("--headless --frames 1 --scene NoSuchScene --data-dir /tmp/archery-cli-bad").code,
      0);
}

TEST(CommandLine, CheckLevelsValidatesTheShippedLevels) {
  const ArcheryRun r = RunArchery("check-levels");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("is valid"), std::string::npos) << r.output;
}

// The interface in a real window under Xvfb, pressed by scripted SDL finger events: the
// settings button, the vibration and sound switches in the opened panel, and continue on
// the win screen; the stored values change and the next level is on screen.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/game/game_run.h"
#include "tests/support/archery_process.h"

namespace {

TEST(WindowTouchTest, SettingsSwitchesAndContinuePressedInTheWindow) {
  game_test::TempDir dir;
  std::ofstream(dir.path() / "prefs.json")
      << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1, "TutorialComplete": 1})";
  // Window pixels of the 540 x 960 window (the 1080 x 1920 layout at half size).
  std::ofstream(dir.path() / "touches.txt") << "25 down 485 60\n"  // settings button
                                               "27 up 485 60\n"
                                               "50 down 465 275\n"  // vibration switch
                                               "52 up 465 275\n"
                                               "60 down 465 340\n"  // sound switch
                                               "62 up 465 340\n"
                                               "240 down 270 680\n"  // continue
                                               "242 up 270 680\n";
  testing_support::ArcheryLaunch launch;
  launch.underXvfb = true;
  launch.workingDir = dir.path();
  // The showcase starts the game and wins its first level a second in.
  launch.args = "--scene interface-win --frames 300 --data-dir " +
                testing_support::ShellQuoted(dir.path().string()) + " --touches " +
                testing_support::ShellQuoted((dir.path() / "touches.txt").string()) +
                " --screenshot " + testing_support::ShellQuoted((dir.path() / "out.png").string());
  const testing_support::ArcheryRun run = testing_support::RunArchery(launch);
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string prefs = game_test::ReadFile(dir.path() / "prefs.json");
  EXPECT_NE(prefs.find("\"Vibration\": 0"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"Sound\": 0"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"levelKey\": 2"), std::string::npos) << prefs;
  EXPECT_NE(run.output.find("levelName: level_02"), std::string::npos) << run.output;
}

TEST(WindowTouchTest, ABadTouchScriptIsRefusedWithItsLine) {
  game_test::TempDir dir;
  std::ofstream(dir.path() / "touches.txt") << "10 down 1 2\n11 sideways 1 2\n";
  testing_support::ArcheryLaunch launch;
  launch.underXvfb = true;
  launch.args = "--scene renderer --frames 2 --data-dir " +
                testing_support::ShellQuoted(dir.path().string()) + " --touches " +
                testing_support::ShellQuoted((dir.path() / "touches.txt").string()) +
                " --screenshot " + testing_support::ShellQuoted((dir.path() / "x.png").string());
  const testing_support::ArcheryRun run = testing_support::RunArchery(launch);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.output.find("touches.txt:2: unknown touch 'sideways'"), std::string::npos)
      << run.output;
}

}  // namespace

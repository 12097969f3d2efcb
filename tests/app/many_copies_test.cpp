// Many copies of the game started at once on one data folder and killed at random
// moments: the store is never set aside, never partial, and the saved level stays.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns the child's pid to the parent at once, while the child replaces itself with the game, so
// a signal sent to that pid reaches the game directly. The frame count is far too high to be
// reached before the kill. If exec fails, _exit ends the child without running the exit handlers
// it shares with the test process.
pid_t StartHeadless(const fs::path& data, int seed) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::freopen("/dev/null", "w", stdout);
  ::freopen("/dev/null", "w", stderr);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const std::string seedText = std::to_string(seed);
  ::execl(ARCHERY_BINARY, ARCHERY_BINARY, "--headless", "--frames", "100000000", "--data-dir",
          data.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

}  // namespace

TEST(ManyCopies, RandomKillsOfCopiesOnOneDataFolderNeverLoseTheStore) {
  const fs::path data =
      fs::temp_directory_path() / ("archery-copies-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  { std::ofstream(data / "prefs.json") << R"({"Level": 7, "CurrentLevelNumber": 6})"; }

  // A fixed seed gives the same delays and signals on each run; where a copy is when its signal
  // lands still varies.
  std::mt19937 random(20261223);
  int lastSessions = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<pid_t> copies;
    for (int c = 0; c < 6; ++c)
      copies.push_back(StartHeadless(data, c + 1));
    // The waits add up: the first copy lives for under 0.25 s, the sixth for up to about 1.5 s.
    // Roughly one signal in four is SIGTERM, which a program can handle; SIGKILL gives it no
    // chance to finish a write.
    for (pid_t copy : copies) {
      ::usleep(static_cast<useconds_t>(random() % 250000));
      ::kill(copy, random() % 4 == 0 ? SIGTERM : SIGKILL);
    }
    // All six must be gone before the folder is read, or a copy could still be writing to it.
    for (pid_t copy : copies)
      ::waitpid(copy, nullptr, 0);

    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
          << entry.path();
    std::ifstream in(data / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, an empty or cut-off file gives a discarded value, which fails the
    // is_object check below and prints the text.
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << text.str();
    EXPECT_EQ(doc.value("Level", 0), 7);
    EXPECT_EQ(doc.value("CurrentLevelNumber", 0), 6);
    // A missing counter reads as 0. An equal count passes, since every copy of a round may die
    // before it saves.
    const int sessions = doc.value("Analytics_SessionCounter", 0);
    EXPECT_GE(sessions, lastSessions) << "the session count never goes back";
    lastSessions = sessions;
  }
  fs::remove_all(data);
}

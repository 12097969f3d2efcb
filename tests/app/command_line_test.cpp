// The executable as a user runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/data_folder_lock.h"

#include "tests/support/archery_process.h"

using testing_support::ArcheryRun;
using testing_support::RunArchery;
using Result = testing_support::ArcheryRun;

TEST(CommandLine, HelpListsTheOptions) {
  const ArcheryRun r = RunArchery("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* option : {"--headless", "--frames", "--data-dir", "--seed", "--scene",
                             "--screenshot", "--width", "--height"}) {
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, HeadlessRunOfTheBootSceneExitsCleanly) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folders.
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
  // The scene name is only looked up once a run starts, so this case needs a complete command line
  // with a frame limit and a data folder.
  EXPECT_NE(
      RunArchery("--headless --frames 1 --scene NoSuchScene --data-dir /tmp/archery-cli-bad").code,
      0);
}

TEST(CommandLine, CheckLevelsValidatesTheShippedLevelsAndBakesTheirMeshes) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("archery-bake-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const ArcheryRun r = RunArchery("--data-dir " + dir.string() + " check-levels");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("is valid"), std::string::npos) << r.output;
  int baked = 0;
  // The iterator throws if the folder is missing, so a run that baked nothing fails here and not
  // at the count. Only files with the mesh extension add 1.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "cache" / "navmesh"))
    baked += entry.path().extension() == ".navmesh";
  EXPECT_GE(baked, 15) << "every level's mesh is baked for the game";
  std::filesystem::remove_all(dir);
}

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed after.
struct CliDir {
  // The process id separates test processes and the counter separates folders within one. A
  // leftover folder from an earlier process with the same id is cleared first, so a test starts
  // with an empty one.
  CliDir() {
    static int counter = 0;
    path = fs::temp_directory_path() /
           ("archery-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~CliDir() { fs::remove_all(path); }
  fs::path path;
};

// A file that is missing or can't be opened gives an empty string and no error, so callers that
// must tell the two apart check for the file first.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the game headless with its output in `log`; returns its process id.
pid_t StartArchery(const std::vector<std::string>& args, const fs::path& log) {
  const pid_t child = ::fork();
  // The parent returns here with the child's id, or -1 if the fork failed. The child goes on and
  // either becomes the game or leaves with 127 through _exit, which keeps the test program's exit
  // handlers and unwritten output from running a second time.
  if (child != 0) return child;
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  // execv wants pointers to writable text, so the binary's name and the arguments are copied into
  // strings that live until the call. Growing the copied list after taking the pointers would
  // break them.
  std::vector<char*> argv;
  std::string binary = ARCHERY_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy)
    argv.push_back(a.data());
  // The null pointer marks the end of the list for execv.
  argv.push_back(nullptr);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

// Tries up to 3000 times with 10 ms between, about 30 s in all, so a game that never gets ready
// fails the test and does not hang it.
bool WaitFor(const std::function<bool()>& ready) {
  for (int i = 0; i < 3000; ++i) {
    if (ready()) return true;
    ::usleep(10000);
  }
  return false;
}

}  // namespace

TEST(CommandLine, SigtermAndSigintSaveTheStoreBeforeTheRunEnds) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    CliDir dir;
    const fs::path data = dir.path / "data";
    // The frame count is far more than the run needs, so that it is the signal and not the limit
    // that ends it.
    const pid_t child = StartArchery(
        {"--headless", "--frames", "100000000", "--data-dir", data.string()}, dir.path / "log");
    ASSERT_GT(child, 0);
    // The boot scene saves the session count: the run is under way.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "prefs.json"); }));
    struct stat before {};
    ASSERT_EQ(::stat((data / "prefs.json").c_str(), &before), 0);
    ASSERT_EQ(::kill(child, signal), 0);
    int status = 0;
    // Blocks until the game has ended, and collects it. Only then are the log and the store
    // complete enough to read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string log = ReadFile(dir.path / "log");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << log;
    // A handled signal ends in a normal exit with the shell's convention for the code: 143 for
    // SIGTERM (15) and 130 for SIGINT (2).
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_NE(log.find("progress saved in"), std::string::npos) << log;
    struct stat after {};
    ASSERT_EQ(::stat((data / "prefs.json").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a save replaces the file";
    // The parser is told not to throw: an empty or cut-off file gives a discarded value, which is
    // not an object and fails here.
    EXPECT_TRUE(nlohmann::json::parse(ReadFile(data / "prefs.json"), nullptr, false).is_object());
  }
}

TEST(CommandLine, ASecondCopyOnTheSameDataFolderPlaysWithoutSaving) {
  CliDir dir;
  const fs::path data = dir.path / "data";
  fs::create_directories(data);
  const std::string saved = R"({"Analytics_SessionCounter": 41, "Level": 3})";
  { std::ofstream(data / "prefs.json") << saved; }
  platform::DataFolderLock owner;
  std::string error;
  // The test process itself plays the part of the first copy and holds the lock while the game
  // runs.
  ASSERT_EQ(owner.Acquire(data, error), platform::DataFolderLock::Result::Held) << error;

  const Result r = RunArchery("--headless --frames 30 --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("this copy plays without saving"), std::string::npos) << r.output;
  EXPECT_EQ(ReadFile(data / "prefs.json"), saved) << "never touched by the second copy";
  EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));

  // The lock must be given up before the next run, or that one would play without saving too.
  owner.Release();
  const Result alone = RunArchery("--headless --frames 30 --data-dir " + data.string());
  EXPECT_EQ(alone.code, 0) << alone.output;
  EXPECT_EQ(alone.output.find("without saving"), std::string::npos) << alone.output;
  const auto doc = nlohmann::json::parse(ReadFile(data / "prefs.json"));
  // The run that may save loads 41 from the file and adds its own session. A count of 42 also
  // shows that the blocked run before it added nothing.
  EXPECT_EQ(doc["Analytics_SessionCounter"], 42);
}

TEST(CommandLine, ALockThatCannotBeTakenIsSaidForWhatItIs) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing.
    void (*plant)(const fs::path& lock);
    const char* said;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& lock) { fs::create_directories(lock); },
       "is a folder, not a file"},
      {"a FIFO", [](const fs::path& lock) { ::mkfifo(lock.c_str(), 0644); },
       "is not a regular file"},
      {"a link", [](const fs::path& lock) { fs::create_symlink("elsewhere", lock); },
       "is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliDir dir;
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    c.plant(data / platform::DataFolderLock::kFileName);
    const Result r = RunArchery("--headless --frames 30 --data-dir " + data.string());
    // A lock that can't be taken costs only the saving: the game still runs to its end and exits
    // with 0.
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("without saving"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("another copy"), std::string::npos) << "the wrong cause: " << r.output;
  }
}

TEST(CommandLine, ARelativeXdgDataHomeIsIgnored) {
  CliDir dir;
  fs::create_directories(dir.path / "cwd");
  // The run starts inside an empty folder, so a relative data path that was followed would show up
  // there as a new folder. HOME points into the test's folder, which keeps the fallback away from
  // the user's own saves.
  const std::string cmd = "cd " + (dir.path / "cwd").string() +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=relative HOME=" +
                          (dir.path / "home").string() + " " + ARCHERY_BINARY +
                          " --headless --frames 5 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(dir.path / "cwd" / "relative"));
  EXPECT_TRUE(fs::exists(dir.path / "home" / ".local/share/archery/prefs.json"));
}

TEST(CommandLine, ASceneThatIsNotARegularFileIsRefusedAtOnce) {
  CliDir dir;
  ASSERT_EQ(::mkfifo((dir.path / "pipe.json").c_str(), 0644), 0);
  // Reading any of these as a file would go wrong in its own way: /dev/zero never ends, a FIFO
  // without a writer blocks, and a folder has no content to read. The type has to be checked
  // before the read.
  for (const std::string& scene :
       {std::string("/dev/zero"), (dir.path / "pipe.json").string(), dir.path.string()}) {
    SCOPED_TRACE(scene);
    const Result r = RunArchery("--headless --frames 1 --data-dir " + (dir.path / "d").string() +
                                " --scene " + scene);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.output.find("not a regular file") != std::string::npos ||
                r.output.find("a folder, not a file") != std::string::npos)
        << r.output;
  }
}

TEST(CommandLine, CheckLevelsRejectsWhatTheGameWouldNotPlay) {
  CliDir dir;
  fs::create_directories(dir.path / "content/levels");
  {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it. The entry names a scene where the path of a .json level file is expected.
    std::ofstream(dir.path / "content/levels/levels.json") << R"({"levels": [{"scene": "Boot"}]})";
  }
  // The variable is set for this one command only, and the error output is joined in because popen
  // reads just the standard output.
  const std::string cmd = "ARCHERY_CONTENT_DIR=" + (dir.path / "content").string() + " " +
                          ARCHERY_BINARY + " check-levels 2>&1";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buf{};
  // Reads until the game closes its end, so a long report can't fill the pipe and block it before
  // pclose waits for the exit code.
  while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
    output.append(buf.data(), n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find("content/levels/levels.json: /levels/0/scene: expected the path of a "
                        ".json level file"),
            std::string::npos)
      << output;
}

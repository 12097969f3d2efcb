// `archery --watch` in a window (under xvfb-run), on a copy of the content folder: an edit
// of the running level's file is in the scene within a second; a broken edit keeps the old
// level running and the error is drawn over it.

#include <fcntl.h>
#include <poll.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop/error_banner.h"
#include "tests/game/game_run.h"
#include "tests/support/archery_process.h"
#include "tests/support/skip_unless_ci.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using testing_support::ShellQuoted;

// A run of the program that the test talks to while it runs: its output is read as it
// comes, and it can be stopped as a player closing the window would (SIGTERM).
class LiveRun {
 public:
  LiveRun(const fs::path& dir, const std::string& environment, const std::string& args) {
    pidFile_ = dir / "archery.pid";
    std::string cmd = "cd " + ShellQuoted(dir.string()) +
                      " && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                      environment + " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
                      std::to_string(100 + getpid() % 800) +
                      // The program's own pid, for the signal: the shell becomes it.
                      " sh -c 'echo $$ > archery.pid; exec \"$0\" \"$@\"' " +
                      ShellQuoted(ARCHERY_BINARY) + " " + args + " 2>&1";
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~LiveRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  // Reads output until it holds `text` after `from` (an offset into the output); returns
  // the offset just past it, or npos when the time ran out or the program ended first.
  size_t WaitFor(const std::string& text, size_t from, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
      const size_t at = output_.find(text, from);
      if (at != std::string::npos) return at + text.size();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return std::string::npos;
    }
  }

  // Sends SIGTERM to the program and returns its exit code once it ended (-1: it did not).
  int Stop() {
    std::ifstream in(pidFile_);
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0) return -1;
    ::kill(pid, SIGTERM);
    while (ReadSome(60000)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& output() const { return output_; }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  fs::path pidFile_;
  std::string output_;
};

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Pixels of the error band's fill in the upper half of a screenshot.
int BannerPixels(const fs::path& png) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  if (!data) return -1;
  int count = 0;
  const auto& fill = platform::desktop::ErrorBanner::kFill;
  for (int y = 0; y < h / 2; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4;
      if (std::abs(p[0] - fill[0]) <= 6 && std::abs(p[1] - fill[1]) <= 6 &&
          std::abs(p[2] - fill[2]) <= 6)
        ++count;
    }
  }
  stbi_image_free(data);
  return count;
}

TEST(WatchCommand, AnEditedLevelIsInTheWindowWithinASecondAndABrokenOneIsShownOverTheOld) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    SKIP_UNLESS_CI("xvfb-run is not installed");
  game_test::TempDir dir;
  const fs::path content = dir.path() / "content";
  fs::create_directories(content);
  for (const char* part : {"levels", "sprites", "sounds"})
    fs::copy(game_test::ContentDir() / part, content / part, fs::copy_options::recursive);
  fs::copy_file(game_test::ContentDir() / "variants.json", content / "variants.json");
  const fs::path level = content / "levels" / "level_01.json";
  json file = json::parse(game_test::ReadFile(level));
  const size_t pieces = file["ground"].size();

  const fs::path shot = dir.path() / "shot.png";
  const std::string cache = (fs::path(ARCHERY_BINARY).parent_path() / "test-cache").string();
  LiveRun run(dir.path(),
              "ARCHERY_CONTENT_DIR=" + ShellQuoted(content.string()) +
                  " XDG_CACHE_HOME=" + ShellQuoted(cache),
              "--watch --scene levels/level_01.json --data-dir " +
                  ShellQuoted((dir.path() / "data").string()) + " --screenshot " +
                  ShellQuoted(shot.string()) + " --frames 100000000");
  const std::string watching = "archery: --watch: watching content/levels/level_01.json (" +
                               std::to_string(pieces) + " ground pieces";
  size_t at = run.WaitFor(watching, 0, std::chrono::seconds(90));
  ASSERT_NE(at, std::string::npos) << run.output();
  // The level's first frames (shaders made, the first mesh drawn) are over.
  run.WaitFor("never printed", at, std::chrono::milliseconds(1500));

  // A new wall beside the path, written in place as an editor does.
  file["ground"].push_back({{"kind", "wall"},
                            {"position", {5, 1, 10}},
                            {"size", {0.5, 2, 4}},
                            {"color", {0.8, 0.2, 0.8, 1}}});
  Write(level, file.dump(2));
  const Clock::time_point written = Clock::now();
  const std::string rebuilt = "archery: --watch: rebuilt content/levels/level_01.json (" +
                              std::to_string(pieces + 1) + " ground pieces";
  at = run.WaitFor(rebuilt, at, std::chrono::seconds(10));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - written);
  ASSERT_NE(at, std::string::npos) << run.output();
  EXPECT_LT(took.count(), 1000) << "the new layout took " << took.count() << " ms";

  // A broken edit: the old level stays, the error is told and drawn.
  file["ground"][0]["size"] = "huge";
  Write(level, file.dump(2));
  at = run.WaitFor("the edit was refused:\ncontent/levels/level_01.json: /ground/0/size", at,
                   std::chrono::seconds(10));
  ASSERT_NE(at, std::string::npos) << run.output();
  // Some frames with the error over the level.
  run.WaitFor("never printed", at, std::chrono::milliseconds(500));
  const int code = run.Stop();
  // xvfb-run now and then answers 5 under heavy load when only its own clean-up failed.
  const bool cleanUpOnly =
      code == 5 &&
      run.output().find("problem while cleaning up temporary directory") != std::string::npos;
  if (!cleanUpOnly) {
    EXPECT_EQ(code, 128 + SIGTERM) << run.output();
  }
  EXPECT_NE(run.output().find("stopped by SIGTERM"), std::string::npos) << run.output();
  EXPECT_EQ(run.output().find("rebuilt", at), std::string::npos) << run.output();
  ASSERT_TRUE(fs::exists(shot)) << run.output();
  // The band spans the column and holds a few lines of text: thousands of pixels.
  EXPECT_GT(BannerPixels(shot), 540 * 40) << shot;
}

// --watch is for a window: refused with --headless and --replay, and said to be off when
// no window can be opened and the run goes on headless.
TEST(WatchCommand, WatchingNeedsAWindow) {
  struct Case {
    const char* args;
    int code;  // -1: any failure
    const char* said;
  };
  const Case cases[] = {
      {"--headless --watch --frames 2", 2, "--watch shows the level in a window"},
      {"--watch --replay nothing.json", -1, "excludes"},
      {"--watch --frames 2", 0, "running headless (and not watching the level files)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const testing_support::ArcheryRun r = testing_support::RunArchery(c.args);
    if (c.code < 0) {
      EXPECT_NE(r.code, 0) << r.output;
    } else {
      EXPECT_EQ(r.code, c.code) << r.output;
    }
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

}  // namespace

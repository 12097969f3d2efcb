// Runs the real executable under a virtual X server and looks at the image it wrote.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/archery_process.h"
#include "tests/support/skip_unless_ci.h"

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs(path);
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::error_code ec;
    if (!dir.empty() && fs::exists(fs::path(dir) / program, ec)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  unsigned Pixel(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return (unsigned{rgba[i]} << 16) | (unsigned{rgba[i + 1]} << 8) | rgba[i + 2];
  }
  // Distinct colours in a region given in fractions of the image, quantised to 5 bits.
  size_t Colours(float x0, float y0, float x1, float y1) const {
    std::set<unsigned> seen;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        seen.insert(Pixel(x, y) & 0xF8F8F8u);
      }
    }
    return seen.size();
  }
  // Pixels in the region brighter than `level` on every channel.
  int Bright(float x0, float y0, float x1, float y1, int level) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const unsigned p = Pixel(x, y);
        if (static_cast<int>(p >> 16) > level && static_cast<int>((p >> 8) & 255) > level &&
            static_cast<int>(p & 255) > level) {
          ++n;
        }
      }
    }
    return n;
  }
};

class DesktopRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) SKIP_UNLESS_CI("xvfb-run is not installed");
    dir_ = fs::temp_directory_path() /
           ("archery-run-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Exit code of `archery <args>` under xvfb-run, started in the test's folder.
  int Run(const std::string& args) {
    testing_support::ArcheryLaunch launch;
    launch.args = "--data-dir \"" + dir_.string() + "\" " + args;
    launch.workingDir = dir_;
    launch.underXvfb = true;
    const testing_support::ArcheryRun r = testing_support::RunArchery(launch);
    log_ = r.output;
    return r.code;
  }
  std::string Log() const { return log_; }
  Image Load(const fs::path& file) {
    Image image;
    int channels = 0;
    unsigned char* data =
        stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (data) {
      image.rgba.assign(
          data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
      stbi_image_free(data);
    }
    return image;
  }

  fs::path dir_;
  std::string log_;
};

TEST_F(DesktopRunTest, RendererDemoShowsTheSceneEffectsAndInterfaceText) {
  const fs::path out = dir_ / "out.png";
  ASSERT_EQ(Run("--screenshot \"" + out.string() + "\" --frames 60 --scene renderer"), 0);
  const Image image = Load(out);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  // A lit 3D scene has many shades; a blank or clear-only frame has one or two.
  EXPECT_GT(image.Colours(0.0f, 0.0f, 1.0f, 1.0f), 200u);
  EXPECT_GT(image.Colours(0.0f, 0.3f, 1.0f, 0.75f), 60u);
  // The level label in the top bar: white glyphs over the dark bar.
  const float x0 = 0.62f, y0 = 0.035f, x1 = 0.95f, y1 = 0.1f;
  EXPECT_GT(image.Colours(x0, y0, x1, y1), 8u);
  EXPECT_GT(image.Bright(x0, y0, x1, y1, 225), 150);
  // The button label at the bottom.
  EXPECT_GT(image.Colours(0.3f, 0.82f, 0.7f, 0.9f), 8u);
  // Shaders stay inside what phones compile, where the driver can tell.
  const std::string log = Log();
  if (log.find("checked as GLSL ES 3.00") != std::string::npos) {
    EXPECT_NE(log.find("checked as GLSL ES 3.00, 0 outside it"), std::string::npos) << log;
  }
}

TEST_F(DesktopRunTest, SpriteFilesAreDrawnAsTexturedImages) {
  const fs::path plain = dir_ / "plain.png";
  ASSERT_EQ(Run("--screenshot \"" + plain.string() + "\" --frames 2 --scene renderer"), 0) << Log();
  // A plain magenta "panel" sprite where the executable looks for sprites.
  fs::create_directories(dir_ / "content" / "sprites");
  std::vector<unsigned char> magenta(16 * 16 * 4);
  for (size_t i = 0; i < magenta.size(); i += 4) {
    magenta[i] = 255;
    magenta[i + 1] = 0;
    magenta[i + 2] = 255;
    magenta[i + 3] = 255;
  }
  ASSERT_TRUE(stbi_write_png((dir_ / "content" / "sprites" / "panel.png").string().c_str(), 16, 16,
                             4, magenta.data(), 16 * 4));
  const fs::path textured = dir_ / "textured.png";
  ASSERT_EQ(Run("--screenshot \"" + textured.string() + "\" --frames 2 --scene renderer"), 0)
      << Log();
  const Image a = Load(plain);
  const Image b = Load(textured);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  auto green = [](unsigned p) { return static_cast<int>((p >> 8) & 255); };
  auto red = [](unsigned p) { return static_cast<int>(p >> 16); };
  // The top bar's middle: the texture takes the green out, red stays.
  EXPECT_LT(green(b.Pixel(200, 80)), green(a.Pixel(200, 80)) - 5);
  EXPECT_NEAR(red(b.Pixel(200, 80)), red(a.Pixel(200, 80)), 6);
  // Textured images have square corners: the bar's corner pixel is bar, not sky.
  EXPECT_LT(green(b.Pixel(22, 26)), green(a.Pixel(22, 26)) - 40);
  // Elsewhere nothing changed.
  EXPECT_EQ(a.Pixel(270, 600), b.Pixel(270, 600));
}

TEST_F(DesktopRunTest, AWindowedRunEndsCleanlyAndSavesThePreferences) {
  ASSERT_EQ(Run("--frames 20 --scene renderer"), 0) << Log();
  EXPECT_TRUE(fs::exists(dir_ / "prefs.json"));
}

TEST_F(DesktopRunTest, SizeOptionsAndTheBootSequenceWork) {
  const fs::path out = dir_ / "boot.png";
  // A player who has accepted the policies and played before, so neither the policies
  // pop-up nor the first-play overlay covers the level.
  std::ofstream(dir_ / "prefs.json")
      << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1, "TutorialComplete": 1})";
  ASSERT_EQ(Run("--screenshot \"" + out.string() + "\" --frames 30 --width 360 --height 640"), 0)
      << Log();
  const Image image = Load(out);
  ASSERT_EQ(image.width, 360);
  ASSERT_EQ(image.height, 640);
  // The boot sequence goes on to the current level: sky above (deeper blue at the top
  // than at the horizon), the level's ground and blocks below.
  auto blueness = [&](int y) {
    const unsigned p = image.Pixel(180, y);
    return static_cast<int>(p & 255) - static_cast<int>(p >> 16);
  };
  EXPECT_GT(blueness(2), blueness(320) + 30);
  EXPECT_GT(image.Colours(0.0f, 0.55f, 1.0f, 1.0f), 12u);
}

TEST_F(DesktopRunTest, AnUnknownSceneFailsWithoutWritingAnImage) {
  const fs::path out = dir_ / "none.png";
  EXPECT_EQ(Run("--screenshot \"" + out.string() + "\" --frames 2 --scene no-such-scene"), 1);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(DesktopRunTest, AnUnwritableFileIsAnErrorNotACrash) {
  EXPECT_EQ(Run("--screenshot \"" + (dir_ / "missing" / "dir" / "x.png").string() +
                "\" --frames 1 --scene renderer"),
            1);
}

TEST_F(DesktopRunTest, AFullDiskOrASpecialFileIsAnErrorNeverAReportedSuccess) {
  // Once "wrote /dev/full" and exit 0: the image went nowhere.
  for (const char* target : {"/dev/full", "/dev/null"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(Run(std::string("--screenshot ") + target + " --frames 1 --scene renderer"), 1);
    const std::string log = Log();
    EXPECT_EQ(log.find("archery: wrote"), std::string::npos) << log;
    EXPECT_NE(log.find("is not a regular file"), std::string::npos) << log;
  }
  // A file that cannot grow past 4 KiB fails its writes as a full disk does.
  const fs::path out = dir_ / "cut.png";
  const std::string command = "cd \"" + dir_.string() +
                              "\" && trap '' XFSZ && ulimit -f 8 && env -u SDL_VIDEODRIVER "
                              "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
                              std::to_string(100 + getpid() % 800) + " \"" +
                              std::string(ARCHERY_BINARY) + "\" --data-dir \"" + dir_.string() +
                              "\" --screenshot \"" + out.string() +
                              "\" --frames 1 --scene renderer > log.txt 2>&1";
  const int status = std::system(command.c_str());
  {
    std::ifstream in(dir_ / "log.txt");
    std::ostringstream text;
    text << in.rdbuf();
    log_ = text.str();
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << Log();
  EXPECT_NE(Log().find("screenshot: cannot write"), std::string::npos) << Log();
}

TEST_F(DesktopRunTest, SigtermEndsAWindowedRunAndSavesTheStore) {
  const std::string command =
      "cd \"" + dir_.string() + "\" && env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
      "xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
      " timeout --preserve-status -s TERM 4 \"" + std::string(ARCHERY_BINARY) + "\" --data-dir \"" +
      dir_.string() + "\" --scene renderer > log.txt 2>&1";
  // xvfb-run answers 5 when only its own cleanup failed (seen under heavy load): run again.
  int status = std::system(command.c_str());
  for (int retry = 0; retry < 2 && WIFEXITED(status) && WEXITSTATUS(status) == 5; ++retry)
    status = std::system(command.c_str());
  {
    std::ifstream in(dir_ / "log.txt");
    std::ostringstream text;
    text << in.rdbuf();
    log_ = text.str();
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << Log();
  EXPECT_NE(Log().find("stopped by SIGTERM; progress saved in"), std::string::npos) << Log();
  EXPECT_TRUE(fs::exists(dir_ / "prefs.json"));
}

// Without any display, a run meant for play falls back to headless rather than drawing
// into a window nobody can see (SDL would otherwise pick its offscreen driver).
TEST(DesktopFallbackTest, WithoutADisplayPlayRunsHeadless) {
  const fs::path dir =
      fs::temp_directory_path() / ("archery-nodisplay-" + std::to_string(getpid()));
  fs::create_directories(dir);
  testing_support::ArcheryLaunch launch;
  launch.args = "--frames 5 --scene renderer --data-dir \"" + dir.string() + "\"";
  launch.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  const testing_support::ArcheryRun r = testing_support::RunArchery(launch);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.output.find("ran 5 frames headless"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

}  // namespace

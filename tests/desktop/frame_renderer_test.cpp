// Pixel checks of the renderer with a real GL context. Each case runs in a child process
// that opens a hidden window through SDL's offscreen driver (Mesa's EGL), renders, reads
// the pixels back and reports through its exit code; the GL driver's own allocations
// then never reach this process's leak checker. Without a GL context the cases skip.

#include "platform/desktop/frame_renderer.h"
#include "tests/support/skip_unless_ci.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/desktop_window.h"

namespace platform::desktop {
namespace {

constexpr int kNoGl = 77;
constexpr int kSize = 64;

struct Pixel {
  int r, g, b;
};

Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// A camera at the origin looking along +z, a box of `color` `distance` ahead.
RenderFrame BoxAhead(Vector4 color, float distance = 3.0f) {
  RenderFrame frame;
  frame.camera.position = Vector3(0.0f);
  frame.camera.rotation = math::Identity();
  frame.environment.lightDirection = Vector3(0.0f, 0.0f, 1.0f);  // from behind the camera
  MeshDraw box;
  box.shape = MeshShape::Box;
  box.model = glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.0f, distance));
  box.color = color;
  frame.meshes.push_back(box);
  return frame;
}

// Runs `check` (returning 0 when it passed) in a child with a GL context.
int InChild(const std::function<int(FrameRenderer&)>& check) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DesktopWindow window;
    WindowOptions options;
    options.width = kSize;
    options.height = kSize;
    options.hidden = true;
    options.vsync = false;
    options.allowWithoutDisplay = true;
    if (!window.Open(options)) _exit(kNoGl);
    int code = kNoGl;
    {
      FrameRenderer renderer;
      if (renderer.Initialize()) {
        code = check(renderer);
        if (code == 0 && renderer.glErrors() != 0) code = 50;  // the GL complained
      }
    }
    window.Close();
    _exit(code);  // skips exit-time handlers, the leak checker among them
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status)
                           : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::vector<uint8_t> Draw(FrameRenderer& renderer, const RenderFrame& frame, int w = kSize,
                          int h = kSize) {
  renderer.Render(frame, UiDrawList{}, w, h, {});
  return renderer.ReadPixels();
}

class FrameRendererTest : public ::testing::Test {
 protected:
  void Expect(const char* what, const std::function<int(FrameRenderer&)>& check) {
    const int code = InChild(check);
    if (code == kNoGl) SKIP_UNLESS_CI("no GL context through SDL's offscreen driver");
    EXPECT_EQ(code, 0) << what;
  }
};

TEST_F(FrameRendererTest, AnOpaqueBoxAheadShowsItsLitFrontFace) {
  Expect("red box in the middle", [](FrameRenderer& r) {
    const auto px = Draw(r, BoxAhead({0.9f, 0.1f, 0.1f, 1.0f}));
    const Pixel c = At(px, kSize, kSize / 2, kSize / 2);
    const Pixel corner = At(px, kSize, 1, 1);
    if (c.r < 150 || c.g > 90 || c.b > 90) return 1;
    if (corner.r == c.r && corner.g == c.g) return 2;  // the box must not fill the view
    return r.stats().meshInstances == 1 ? 0 : 3;
  });
}

TEST_F(FrameRendererTest, WhatIsBehindTheCameraIsCulledAndTheSkyShows) {
  Expect("box behind", [](FrameRenderer& r) {
    const auto px = Draw(r, BoxAhead({0.9f, 0.1f, 0.1f, 1.0f}, -3.0f));
    const Pixel c = At(px, kSize, kSize / 2, kSize / 2);
    if (c.r > c.b) return 1;  // sky blue, not the red box
    if (r.stats().culled != 1 || r.stats().meshInstances != 0) return 2;
    const Pixel top = At(px, kSize, kSize / 2, 0);
    const Pixel bottom = At(px, kSize, kSize / 2, kSize - 1);
    return (top.b - top.r) > (bottom.b - bottom.r) ? 0 : 3;  // deeper blue overhead
  });
}

TEST_F(FrameRendererTest, EmissionBrightensAndTransparencyBlends) {
  Expect("flash and glass", [](FrameRenderer& r) {
    RenderFrame plain = BoxAhead({0.4f, 0.4f, 0.4f, 1.0f});
    const Pixel a = At(Draw(r, plain), kSize, kSize / 2, kSize / 2);
    RenderFrame flash = plain;
    flash.meshes[0].emission = Vector4(0.4f, 0.0f, 0.0f, 0.0f);
    const Pixel b = At(Draw(r, flash), kSize, kSize / 2, kSize / 2);
    if (b.r < a.r + 60 || std::abs(b.g - a.g) > 3) return 1;

    // Half-transparent red in front of opaque blue: both show.
    RenderFrame glass = BoxAhead({0.1f, 0.1f, 0.9f, 1.0f}, 6.0f);
    MeshDraw front = BoxAhead({1.0f, 0.0f, 0.0f, 0.5f}).meshes[0];
    glass.meshes.push_back(front);
    const Pixel c = At(Draw(r, glass), kSize, kSize / 2, kSize / 2);
    return (c.r > 80 && c.b > 60) ? 0 : 2;
  });
}

TEST_F(FrameRendererTest, ParticlesAndTrailsDrawInFrontOfTheScene) {
  Expect("particle and trail", [](FrameRenderer& r) {
    RenderFrame frame = BoxAhead({0.1f, 0.1f, 0.6f, 1.0f}, 5.0f);
    frame.particles.push_back(
        {Vector3(0.0f, 0.0f, 2.0f), 0.8f, Vector4(1.0f, 1.0f, 0.2f, 1.0f), Vector3(0.0f)});
    StripDraw trail;
    trail.points = {{Vector3(-2.0f, -0.6f, 3.0f), 0.3f, Vector4(0, 1, 0, 1)},
                    {Vector3(2.0f, -0.6f, 3.0f), 0.3f, Vector4(0, 1, 0, 1)}};
    frame.trails.push_back(trail);
    const auto px = Draw(r, frame);
    const Pixel spark = At(px, kSize, kSize / 2, kSize / 2);
    if (spark.r < 200 || spark.g < 200) return 1;
    // The trail crosses below the middle (y down in the image).
    bool green = false;
    for (int y = kSize / 2; y < kSize; ++y) {
      const Pixel p = At(px, kSize, kSize / 4, y);
      if (p.g > 200 && p.r < 80) green = true;
    }
    if (!green) return 2;
    return r.stats().particles == 1 && r.stats().trails == 1 ? 0 : 3;
  });
}

TEST_F(FrameRendererTest, TheImageFollowsSizeChanges) {
  Expect("resize", [](FrameRenderer& r) {
    const RenderFrame frame = BoxAhead({0.9f, 0.1f, 0.1f, 1.0f});
    if (Draw(r, frame, 64, 64).size() != 64u * 64u * 4u) return 1;
    if (Draw(r, frame, 80, 48).size() != 80u * 48u * 4u || r.width() != 80 || r.height() != 48)
      return 2;
    // A wider image shows the same box, still centred.
    const auto px = Draw(r, frame, 80, 48);
    const Pixel c = At(px, 80, 40, 24);
    return c.r > 150 && c.g < 90 ? 0 : 3;
  });
}

}  // namespace
}  // namespace platform::desktop

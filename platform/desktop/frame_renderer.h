#pragma once
// Draws one whole frame offscreen: the 3D view, then the interface and the developer
// overlay through Dear ImGui; then shows it in the window or reads it back.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/desktop/render_target.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_painter.h"
#include "platform/frame/render_frame.h"
#include "platform/frame/ui_draw_list.h"

namespace platform::desktop {

class FrameRenderer {
 public:
  // Needs the window's GL context and ImGui; false (logged) when shaders do not build.
  bool Initialize();
  // `overlay` builds ImGui windows on top of the interface (may be empty).
  void Render(const RenderFrame& scene, const UiDrawList& ui, int width, int height,
              const std::function<void()>& overlay);
  void Present(int x, int y, int width, int height, int windowHeight) {
    target_.PresentToWindow(x, y, width, height, windowHeight);
  }
  std::vector<uint8_t> ReadPixels() { return target_.ReadPixels(); }

  // Counts of the last finished frame (during a frame, the one before it).
  const FrameStats& stats() const { return finished_; }
  const UiPainter& painter() const { return painter_; }
  int width() const { return target_.width(); }
  // GL errors seen after frames so far (each kind is logged the first time).
  int glErrors() const { return glErrors_; }
  int height() const { return target_.height(); }

 private:
  SceneRenderer scene_;
  RenderTarget target_;
  UiPainter painter_;
  FrameStats stats_;
  FrameStats finished_;
  int glErrors_ = 0;
  unsigned loggedErrors_ = 0;  // bit per error kind already logged
};

}  // namespace platform::desktop

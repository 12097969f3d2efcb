#pragma once
// The developer panel (toggled with F1): frame time, draw calls and what the world holds.

#include <array>

#include "platform/frame/render_frame.h"

struct ImFont;

namespace platform {
class World;
}

namespace platform::desktop {

class DeveloperOverlay {
 public:
  void Toggle() { visible_ = !visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }

  // Records the real time the last frame took.
  void AddFrameTime(float seconds);
  float averageFrameMs() const;
  // Builds the panel in the current ImGui frame.
  void Draw(const World& world, const FrameStats& stats, ImFont* font) const;

 private:
  bool visible_ = false;
  std::array<float, 120> frameMs_{};
  int next_ = 0;
  int filled_ = 0;
};

}  // namespace platform::desktop

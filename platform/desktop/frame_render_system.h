#pragma once
// Hooks the desktop renderer into the world's frame at the drawing step (after
// LateUpdate, before end-of-frame destroys), so what is drawn is the frame's final state.

#include <functional>

#include "platform/scene/world_system.h"

namespace platform {
class World;
}

namespace platform::desktop {

class FrameRenderSystem final : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kFrameRender; }
  explicit FrameRenderSystem(World&) {}
  void SetCallback(std::function<void()> draw) { draw_ = std::move(draw); }
  void OnRender() override {
    if (draw_) draw_();
  }
  // After every other system's drawing hook.

 private:
  std::function<void()> draw_;
};

}  // namespace platform::desktop

#pragma once
// Reads what the loaded scenes hold (cameras, lights, mesh renderers, particle systems,
// trails and interface canvases) into the renderer's plain frame data.

#include <string>
#include <unordered_map>

#include "platform/desktop/render_frame.h"
#include "platform/desktop/ui_draw_list.h"

namespace platform {
class World;
}

namespace platform::desktop {

class UiPainter;

class SceneCollector {
 public:
  // `width` x `height` is the size of the image in pixels.
  void Collect(World& world, int width, int height, RenderFrame& frame, UiDrawList& ui);

 private:
  void CollectScene(World& world, int width, int height, RenderFrame& frame);
  void CollectInterface(World& world, int width, int height, UiDrawList& ui);
};

}  // namespace platform::desktop

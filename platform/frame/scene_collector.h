#pragma once
// Reads what the loaded scenes hold (the main camera, the first light, mesh renderers,
// particle systems, trails and interface canvases) into the renderer's plain frame data.

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/frame/render_frame.h"
#include "platform/frame/ui_draw_list.h"

namespace platform {

class World;
class Graphic;
class ParticleSystem;
struct Color;
class SpriteSource;

class SceneCollector {
 public:
  // Sprites are looked up here when given (not owned); otherwise images with a sprite
  // draw as rounded or round quads by the sprite's name.
  void SetSprites(SpriteSource* sprites) { sprites_ = sprites; }
  // `width` x `height` is the size of the image in pixels.
  void Collect(World& world, int width, int height, RenderFrame& frame, UiDrawList& ui);

 private:
  void CollectView(World& world, RenderFrame& frame);
  void CollectMeshes(World& world, RenderFrame& frame);
  void CollectEffects(World& world, RenderFrame& frame);
  void CollectChunks(const ParticleSystem& system, const Color& tint, RenderFrame& frame);
  void CollectInterface(World& world, int height, UiDrawList& ui);
  void WarnOnce(const std::string& message);

  SpriteSource* sprites_ = nullptr;
  std::vector<Graphic*> graphics_;
  std::unordered_set<std::string> warned_;
};

}  // namespace platform

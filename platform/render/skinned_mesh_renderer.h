#pragma once
// A character body surface. Bodies here are built from primitives, so it draws like a mesh
// renderer (see renderer.h); it is its own type because effects emit from its surface and
// game code looks it up by type.

#include "platform/render/renderer.h"

namespace platform {

class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}
  SkinnedMeshRenderer(PrimitiveShape shape, const Vector3& size, MaterialPtr material = nullptr)
      : Renderer(RendererKind::SkinnedMesh) {
    SetShape(shape, size);
    if (material) SetSharedMaterial(std::move(material));
  }

  // Keeps animating while off screen (kept for content that sets it; always true here).
  bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
  void SetUpdateWhenOffscreen(bool update) { updateWhenOffscreen_ = update; }

 private:
  bool updateWhenOffscreen_ = true;
};

}  // namespace platform

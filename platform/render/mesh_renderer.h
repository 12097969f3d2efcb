#pragma once
// A rigid surface: a primitive shape or named mesh drawn at its object's transform.
// See renderer.h for how a renderer reads it.

#include "platform/render/renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
  MeshRenderer(PrimitiveShape shape, const Vector3& size, MaterialPtr material = nullptr)
      : Renderer(RendererKind::Mesh) {
    SetShape(shape, size);
    if (material) SetSharedMaterial(std::move(material));
  }
};

}  // namespace platform

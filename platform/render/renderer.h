#pragma once
// Base of the components that put a surface in the scene: a primitive shape with its size
// or a named mesh, drawn with one or more materials.
//
// Renderer note: every enabled renderer on an active object is listed, in registration
// order, by `world.GetSystem<RenderRegistry>().renderers()`. Draw each with
// `localToWorldMatrix()` (the object's matrix with `center()` applied) scaled by the
// primitive's `size()`: Box = full edge lengths; Sphere = diameter in x; Capsule and
// Cylinder = diameter in x, height in y, axis along local Y; Plane = width x, depth z, facing
// +Y. `meshName()` names a content mesh when shape() is PrimitiveShape::Mesh.
// `sharedMaterials()` holds one material per sub-mesh (primitives use the first).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Mesh };

enum class RendererKind { Mesh, SkinnedMesh };

class Renderer : public Component {
 public:
  RendererKind kind() const { return kind_; }

  PrimitiveShape shape() const { return shape_; }
  const Vector3& size() const { return size_; }
  // Sizes below zero are taken as their absolute value.
  void SetShape(PrimitiveShape shape, const Vector3& size = Vector3(1.0f));
  // A named content mesh with its local bounds (used for culling and world bounds).
  void SetMesh(std::string meshName, const Bounds& localBounds);
  const std::string& meshName() const { return meshName_; }

  // Offset of the shape from the object's origin, in local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center) { center_ = center; }

  // The material shared with other renderers (may be null: default white).
  const MaterialPtr& sharedMaterial() const;
  void SetSharedMaterial(MaterialPtr material);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // This renderer's own copy of its first material, made on first use (a copy of the shared
  // one, or a default one); changing it never touches other renderers.
  Material& material();
  bool hasInstanceMaterial() const { return ownsMaterial_; }

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }

  // Object-space box of the shape and its world-space axis-aligned box.
  Bounds localBounds() const;
  Bounds bounds() const;
  Matrix4 localToWorldMatrix() const;

  // A uniformly spread random point on the shape's surface in world space, with the
  // outward normal (particle emission from a mesh surface).
  Vector3 RandomSurfacePoint(Random& random, Vector3* normal = nullptr) const;

 protected:
  explicit Renderer(RendererKind kind) : kind_(kind) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  RendererKind kind_;
  PrimitiveShape shape_ = PrimitiveShape::Box;
  Vector3 size_{1.0f};
  Vector3 center_{0.0f};
  std::string meshName_;
  Bounds meshBounds_;
  std::vector<MaterialPtr> materials_;
  bool ownsMaterial_ = false;
  bool castShadows_ = true;

  friend class RenderRegistry;
  // When the registry listed it (0: not listed).
  uint64_t listedAs_ = 0;
};

}  // namespace platform

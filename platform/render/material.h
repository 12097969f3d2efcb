#pragma once
// Surface description a renderer draws with: a colour, an optional texture name and a
// shader name. Materials are values: copying one (or asking a renderer for its own
// instance) copies every field, so tinting a copy never changes the original.
//
// Renderer note: read `color`, `texture` and `shader`; `emission` adds to the lit colour.
// A null material on a renderer means "default white lit".

#include <memory>
#include <string>

#include "platform/render/color.h"

namespace platform {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, Color color = Color::White())
      : name_(std::move(name)), color_(color) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  const Color& emission() const { return emission_; }
  void SetEmission(const Color& emission) { emission_ = emission; }

  // Name of an image in the content folder; empty means untextured.
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string texture) { texture_ = std::move(texture); }

  // "lit" (default), "unlit", "particle" (additive-friendly, unlit), "transparent".
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  // Renderers share materials through this handle.
  static std::shared_ptr<Material> Create(std::string name, Color color = Color::White()) {
    return std::make_shared<Material>(std::move(name), color);
  }

 private:
  std::string name_ = "Default";
  Color color_ = Color::White();
  Color emission_ = Color::Clear();
  std::string texture_;
  std::string shader_ = "lit";
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform

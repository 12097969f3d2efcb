#pragma once
// A light source. Renderer note: lights are listed by
// `world.GetSystem<RenderRegistry>().lights()`; a directional light shines along its
// object's forward (+Z), a point light from its position up to `range`.

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
  // Ambient term the front end adds to every lit surface (read from the first light).
  Color ambient{0.35f, 0.35f, 0.4f, 1.0f};

  Vector3 direction() const { return transform().forward(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform

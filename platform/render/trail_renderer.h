#pragma once
// Leaves a fading ribbon behind a moving object: records world points while the object
// moves at least `minVertexDistance`, each living `time` seconds.
//
// Renderer note: trails are listed by `world.GetSystem<RenderRegistry>().trails()`. Draw a
// camera-facing strip through `points()` (oldest first) and then the object's current
// position, width and colour interpolated from start (newest) to end (oldest) by
// `WidthAt` / `ColorAt` with the point's age over `time`.

#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

struct TrailPoint {
  Vector3 position{0.0f};
  double time = 0.0;  // game time when it was recorded
};

class TrailRenderer : public Component {
 public:
  float time = 0.5f;
  float minVertexDistance = 0.1f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0.0f);
  bool emitting = true;
  MaterialPtr material;

  // Erases every recorded point (a pooled arrow that is fired again starts a fresh trail).
  void Clear();
  const std::vector<TrailPoint>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;

  // Width and colour for a point of age `age` seconds.
  float WidthAt(float age) const;
  Color ColorAt(float age) const;

  // Records and expires points for the current game time (the registry calls it each frame).
  void Tick(double now);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<TrailPoint> points_;
};

}  // namespace platform

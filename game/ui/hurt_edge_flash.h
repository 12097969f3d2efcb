#pragma once
// A hit on the archer flashes the screen's edge red toward the shooter: the left or the
// right edge when the shot came from that side of the view, both when it came from
// ahead or from behind. The flash fades over `showTime` seconds.

#include "platform/math/math.h"
#include "platform/scene/world.h"

class HurtEdgeFlash : public platform::Component {
 public:
  enum class Side { None, Left, Right, Both };

  // Each edge is an object with a CanvasGroup that fades it.
  void SetParts(platform::GameObject* leftEdge, platform::GameObject* rightEdge);
  void ShowFrom(const platform::Vector3& from);
  void Show(Side side);

  // Which edge a shot from `from` lights for a view at `eye` whose right is `right`.
  static Side SideOf(const platform::Vector3& eye, const platform::Vector3& right,
                     const platform::Vector3& from);

  Side Shown() const { return _shown; }
  float Alpha() const;

  float showTime = 0.6f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply(float alpha);

  platform::Ref<platform::GameObject> _leftEdge;
  platform::Ref<platform::GameObject> _rightEdge;
  Side _shown = Side::None;
  float _left = 0.0f;
};

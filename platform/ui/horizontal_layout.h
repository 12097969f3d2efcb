#pragma once
// Lines up the active children of an element in a centred row, `spacing` reference pixels
// between their centres, every frame before drawing (so children switched on or off later
// close ranks).

#include <vector>

#include "platform/scene/component.h"

namespace platform {

class RectTransform;

class HorizontalLayout : public Component {
 public:
  float spacing = 100.0f;

  void Arrange();

 protected:
  void Start() override { Arrange(); }
  void LateUpdate() override { Arrange(); }

 private:
  std::vector<RectTransform*> row_;  // scratch
};

}  // namespace platform

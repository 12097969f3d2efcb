#pragma once
// A sprite drawn in its rectangle, optionally filled only in part (health bars, gauges).
//
// Renderer note: `sprite` names an image in the content folder (empty: a plain quad in
// `drawColor()`). For Filled images draw only `fillAmount` of the rect: Horizontal from the
// left (`fillOrigin` 0) or right (1), Vertical from the bottom (0) or top (1), Radial360
// clockwise from the top.

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Image() : Graphic(GraphicKind::Image) {}
  explicit Image(std::string spriteName, Color tint = Color::White())
      : Graphic(GraphicKind::Image), sprite(std::move(spriteName)) {
    color = tint;
  }

  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform

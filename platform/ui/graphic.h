#pragma once
// Base of the drawable interface elements (images and texts): a colour, whether it takes
// pointer hits, and the tint its selectable applies when pressed or disabled.
// A Graphic adds a RectTransform to its object when there is none.

#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class GraphicKind { Image, Text };

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  GraphicKind kind() const { return kind_; }
  RectTransform& rectTransform() const;
  Canvas* canvas() const { return rectTransform().canvas(); }

  // Colour to draw with: colour x selectable tint x the alpha of the enclosing groups.
  Color drawColor() const;
  // Set by a Selectable whose target graphic this is.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

 protected:
  explicit Graphic(GraphicKind kind) : kind_(kind) {}
  void Awake() override;

 private:
  GraphicKind kind_;
  Color tint_ = Color::White();
  mutable Ref<RectTransform> rect_;
};

}  // namespace platform

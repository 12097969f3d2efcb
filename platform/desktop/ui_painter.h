#pragma once
// Paints a UiDrawList with Dear ImGui's draw lists: rounded and filled quads, textured
// quads and anti-aliased text from the font atlas (DejaVu Sans from the system fonts).

#include "platform/frame/ui_draw_list.h"

struct ImFont;
struct ImDrawList;

namespace platform::desktop {

class UiPainter {
 public:
  // Adds the interface fonts to the ImGui atlas; call before the atlas is built. Falls
  // back to ImGui's built-in font (logged) when no font file is found.
  void LoadFonts();
  // Paints every item onto `drawList` in order.
  void Paint(const UiDrawList& list, ImDrawList& drawList) const;
  // The font the developer overlay uses (null: ImGui's default).
  ImFont* overlayFont() const { return overlay_; }
  // Width and height of `text` at `fontSize` pixels.
  Vector2 Measure(const UiLabel& label) const;

 private:
  // The baked size closest above `pixels`, so small texts stay crisp.
  ImFont* Font(bool bold, float pixels) const;
  void PaintQuad(const UiQuad& q, ImDrawList& drawList) const;
  void PaintLabel(const UiLabel& l, ImDrawList& drawList) const;
  void PaintTaggedLabel(const UiLabel& l, ImDrawList& drawList) const;

  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  ImFont* smallRegular_ = nullptr;
  ImFont* smallBold_ = nullptr;
  ImFont* overlay_ = nullptr;
};

}  // namespace platform::desktop

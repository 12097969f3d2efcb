#pragma once
// The lettering of the level maps: DejaVu Sans from the system fonts, drawn with coverage
// into a MapCanvas; without that font file, a built-in stroke font, so a map always has its
// texts.

#include <map>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/color.h"

namespace content {

class MapCanvas;

class MapFont {
 public:
  MapFont();
  ~MapFont();
  MapFont(const MapFont&) = delete;
  MapFont& operator=(const MapFont&) = delete;

  // The one font, loaded on first use.
  static const MapFont& Shared();

  bool truetype() const { return info_ != nullptr; }
  // Width in pixels of `text` at `size` (the font's line height in pixels).
  float Width(const std::string& text, float size) const;
  // Draws `text` with its baseline's left end at `at`.
  void Draw(MapCanvas& canvas, platform::Vector2 at, float size, const std::string& text,
            const platform::Color& color) const;
  // Splits `text` into lines no wider than `width` at spaces (a longer word keeps its line).
  std::vector<std::string> Wrap(const std::string& text, float size, float width) const;

 private:
  struct Glyph {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<unsigned char> alpha;
  };
  const Glyph& GlyphOf(int codepoint, float scale) const;

  std::vector<unsigned char> file_;
  struct Info;
  Info* info_ = nullptr;
  mutable std::map<std::pair<int, int>, Glyph> glyphs_;
};

}  // namespace content

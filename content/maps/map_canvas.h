#pragma once
// An RGBA picture drawn in software: anti-aliased filled polygons, circles, thick and dashed
// lines and text over an opaque background, for pictures made without a window (the level
// maps). Pixel (0, 0) is the top-left corner; coordinates are in pixels and may be fractional.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/color.h"

namespace content {

class MapFont;

class MapCanvas {
 public:
  MapCanvas(int width, int height, const platform::Color& background);

  int width() const { return width_; }
  int height() const { return height_; }
  // Four bytes a pixel, row after row from the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  platform::Color Pixel(int x, int y) const;

  // Fills the polygon (any shape; overlaps by the non-zero rule), blending
  // `color` over what is there by its alpha.
  void FillPolygon(std::span<const platform::Vector2> points, const platform::Color& color);
  void FillCircle(platform::Vector2 center, float radius, const platform::Color& color);
  void FillRect(platform::Vector2 min, platform::Vector2 max, const platform::Color& color);
  // A ring of the given line width centred on the radius.
  void StrokeCircle(platform::Vector2 center, float radius, float width,
                    const platform::Color& color);
  void Line(platform::Vector2 a, platform::Vector2 b, float width, const platform::Color& color);
  // A polyline with round joins; `closed` joins the last point to the first.
  void Polyline(std::span<const platform::Vector2> points, float width,
                const platform::Color& color, bool closed = false);
  // Dashes of `dash` pixels with gaps of `gap` along the polyline.
  void DashedPolyline(std::span<const platform::Vector2> points, float width, float dash, float gap,
                      const platform::Color& color, bool closed = false);
  // A line from `a` to `b` ending in an arrow head at `b` of `head` pixels.
  void Arrow(platform::Vector2 a, platform::Vector2 b, float width, float head,
             const platform::Color& color);

  // Text with its baseline's left end at `at`; `halo` (when not clear) is drawn first a pixel
  // around each glyph, so labels read over any ground.
  void Text(const MapFont& font, platform::Vector2 at, float size, const std::string& text,
            const platform::Color& color, const platform::Color& halo = platform::Color::Clear());
  // Drawing reaches only pixels inside [min, max) from now on; ClearClip lifts it.
  void SetClip(int minX, int minY, int maxX, int maxY);
  void ClearClip() { SetClip(0, 0, width_, height_); }
  // Blends `color` at one pixel by `coverage` (0..1) times the colour's alpha.
  void Blend(int x, int y, const platform::Color& color, float coverage);

  // Writes the picture as a PNG file through a temporary file beside it, so a failed write
  // never leaves half a picture. False with `error` saying why.
  bool WritePng(const std::filesystem::path& file, std::string& error) const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  std::vector<float> coverage_;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
};

}  // namespace content

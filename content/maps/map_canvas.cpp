/*
 * Rasterises shapes into an 8-bit RGBA buffer and saves it as a PNG. Circles, rectangles, lines
 * and arrows are turned into point lists for FillPolygon, which works out how much of each pixel
 * is covered and passes that to Blend, where the clip is applied. Text goes to the font, which is
 * handed this canvas to draw on. The coverage row is scratch memory shared by the fills, so one
 * canvas must not be drawn on from two threads at once.
 */
#include "content/maps/map_canvas.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "content/maps/map_font.h"

namespace content {

using platform::Color;
using platform::Vector2;

namespace {

// Sub-rows sampled per pixel row; across a row the coverage is exact.
constexpr int kSubRows = 4;

// Rounds to nearest, so 0.5 becomes 128, and a byte divided by 255 comes back as the same byte.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Where a polygon edge meets a sample row; the winding is +1 for an edge whose y grows and -1 for
// one whose y shrinks.
struct Crossing {
  float x;
  int winding;
};

// Adds `weight` times the part of each pixel in [a, b) to `cover`, within pixels [lo, hi).
void AddSpan(std::vector<float>& cover, float a, float b, float weight, int lo, int hi) {
  // Cutting to the range first keeps the indices below inside `cover` and, as lo is not negative,
  // makes the casts round down.
  a = std::max(a, static_cast<float>(lo));
  b = std::min(b, static_cast<float>(hi));
  if (b <= a) return;
  const int ia = static_cast<int>(a);
  const int ib = static_cast<int>(b);
  if (ia == ib) {
    cover[static_cast<size_t>(ia)] += (b - a) * weight;
    return;
  }
  // From 1.25 to 3.5, pixel 1 gets 0.75 of the weight, pixel 2 all of it and pixel 3 half.
  cover[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - a) * weight;
  for (int i = ia + 1; i < ib; ++i)
    cover[static_cast<size_t>(i)] += weight;
  // When b equals hi, its pixel lies just past the range and has no width to add.
  if (ib < hi) cover[static_cast<size_t>(ib)] += (b - static_cast<float>(ib)) * weight;
}

std::vector<Vector2> CirclePoints(Vector2 center, float radius) {
  // The corner count grows with the radius: 4 gives the minimum of 12, 40 gives 60, and from about
  // 171 it stays at 256.
  const int n = std::clamp(static_cast<int>(radius * 1.5f), 12, 256);
  std::vector<Vector2> points;
  points.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * platform::math::kPi * static_cast<float>(i) / static_cast<float>(n);
    points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
  }
  return points;
}

}  // namespace

MapCanvas::MapCanvas(int width, int height, const Color& background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  // Sizes below 1 were raised to 1. Alpha is set to 255 whatever the background's alpha, and Blend
  // leaves that byte alone, so the picture stays opaque.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = Byte(background.r);
    pixels_[i + 1] = Byte(background.g);
    pixels_[i + 2] = Byte(background.b);
    pixels_[i + 3] = 255;
  }
  coverage_.resize(static_cast<size_t>(width_) + 1);
  ClearClip();
}

void MapCanvas::SetClip(int minX, int minY, int maxX, int maxY) {
  clipX0_ = std::clamp(minX, 0, width_);
  clipY0_ = std::clamp(minY, 0, height_);
  // The upper bounds are clamped against the lower ones just set, so a reversed rectangle becomes
  // an empty clip.
  clipX1_ = std::clamp(maxX, clipX0_, width_);
  clipY1_ = std::clamp(maxY, clipY0_, height_);
}

Color MapCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
          pixels_[i + 3] / 255.0f};
}

void MapCanvas::Blend(int x, int y, const Color& color, float coverage) {
  if (x < clipX0_ || y < clipY0_ || x >= clipX1_ || y >= clipY1_) return;
  const float a = std::clamp(coverage, 0.0f, 1.0f) * color.a;
  if (a <= 0.0f) return;
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  const float src[3] = {color.r, color.g, color.b};
  // White at alpha 0.5 with full coverage turns a black pixel into 128.
  for (size_t c = 0; c < 3; ++c)
    pixels_[i + c] = Byte(src[c] * a + (pixels_[i + c] / 255.0f) * (1.0f - a));
}

// Each pixel row is sampled on four sub-rows. On each one the edge crossings are sorted by x, and
// the spans with a non-zero winding add a quarter of their width to the coverage row. A pixel is
// blended once per polygon, so a shape that overlaps itself gets no darker there.
void MapCanvas::FillPolygon(std::span<const Vector2> points, const Color& color) {
  if (points.size() < 3 || color.a <= 0.0f) return;
  float minY = points[0].y, maxY = points[0].y, minX = points[0].x, maxX = points[0].x;
  for (const Vector2& p : points) {
    // One NaN or infinite point drops the whole polygon, since casting such a value to int is
    // undefined.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  const int y0 = std::max(clipY0_, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(clipY1_ - 1, static_cast<int>(std::ceil(maxY)));
  const int x0 = std::max(clipX0_, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(clipX1_ - 1, static_cast<int>(std::ceil(maxX)));
  if (y0 > y1 || x0 > x1) return;
  std::vector<Crossing> crossings;
  for (int py = y0; py <= y1; ++py) {
    // Only the columns this polygon can reach are cleared; what earlier fills left outside them is
    // not read.
    std::fill(coverage_.begin() + x0, coverage_.begin() + x1 + 1, 0.0f);
    bool any = false;
    for (int sub = 0; sub < kSubRows; ++sub) {
      // Row 10 is sampled at 10.125, 10.375, 10.625 and 10.875, so a shape starting at y 10.5 half
      // covers it.
      const float sy = static_cast<float>(py) + (static_cast<float>(sub) + 0.5f) / kSubRows;
      crossings.clear();
      for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        // An end lying exactly on the sample row counts as above it, so a corner where the outline
        // passes through is counted once. Level edges never match, which keeps the division below
        // from being by zero.
        if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
          const float x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
          crossings.push_back({x, b.y > a.y ? 1 : -1});
        }
      }
      if (crossings.size() < 2) continue;
      std::sort(crossings.begin(), crossings.end(),
                [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
      int winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        // Windings of +1, +1, -1, -1 sum to 1, 2, 1, so two overlapping parts with the same
        // direction fill as one.
        winding += crossings[i].winding;
        if (winding != 0) {
          AddSpan(coverage_, crossings[i].x, crossings[i + 1].x, 1.0f / kSubRows, x0, x1 + 1);
          any = true;
        }
      }
    }
    if (!any) continue;
    for (int px = x0; px <= x1; ++px) {
      const float c = coverage_[static_cast<size_t>(px)];
      if (c > 0.0f) Blend(px, py, color, c);
    }
  }
}

void MapCanvas::FillCircle(Vector2 center, float radius, const Color& color) {
  if (radius <= 0.0f) return;
  const std::vector<Vector2> points = CirclePoints(center, radius);
  FillPolygon(points, color);
}

void MapCanvas::FillRect(Vector2 min, Vector2 max, const Color& color) {
  const Vector2 points[] = {min, {max.x, min.y}, max, {min.x, max.y}};
  FillPolygon(points, color);
}

void MapCanvas::StrokeCircle(Vector2 center, float radius, float width, const Color& color) {
  const float outer = radius + width * 0.5f;
  // A width of twice the radius or more shrinks the hole to nothing and gives a disc.
  const float inner = std::max(0.0f, radius - width * 0.5f);
  std::vector<Vector2> ring = CirclePoints(center, outer);
  const size_t n = ring.size();
  // Repeating the first outer point, and running the inner loop to n inclusive, makes the seam go
  // in and come back along the same line, so its two edges cancel.
  ring.push_back(ring[0]);
  // The inner circle, the other way round and joined by a seam: the non-zero rule leaves
  // the middle empty.
  for (size_t i = 0; i <= n; ++i) {
    const float a = -2.0f * platform::math::kPi * static_cast<float>(i) / static_cast<float>(n);
    ring.emplace_back(center.x + inner * std::cos(a), center.y + inner * std::sin(a));
  }
  FillPolygon(ring, color);
}

void MapCanvas::Line(Vector2 a, Vector2 b, float width, const Color& color) {
  const Vector2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length < 1e-4f) return;
  // Half the width, at right angles to the line: from (0, 0) to (10, 0) at width 2 this is (0, 1).
  // The ends are cut square, and the length check above avoids dividing by zero.
  const Vector2 n = Vector2(-d.y, d.x) * (width * 0.5f / length);
  const Vector2 quad[] = {a + n, b + n, b - n, a - n};
  FillPolygon(quad, color);
}

void MapCanvas::Polyline(std::span<const Vector2> points, float width, const Color& color,
                         bool closed) {
  if (points.size() < 2) return;
  // Each segment is a quad of its own; an opaque line also gets round joins (a translucent
  // one would show them darker).
  const size_t segments = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i)
    Line(points[i], points[(i + 1) % points.size()], width, color);
  if (color.a >= 0.999f && width > 2.0f) {
    // An open line skips its first and last points, so its ends stay square.
    for (size_t i = closed ? 0 : 1; i < (closed ? points.size() : points.size() - 1); ++i)
      FillCircle(points[i], width * 0.5f, color);
  }
}

void MapCanvas::DashedPolyline(std::span<const Vector2> points, float width, float dash, float gap,
                               const Color& color, bool closed) {
  if (points.size() < 2 || dash <= 0.0f) return;
  const size_t segments = closed ? points.size() : points.size() - 1;
  // Carried over from one segment to the next, so the pattern runs on round corners. With dash 6
  // and gap 4, a segment of 8 ends 2 into the gap, and the next one begins with the other 2.
  float phase = 0.0f;  // distance into the current dash + gap period
  const float period = dash + std::max(gap, 0.0f);
  for (size_t i = 0; i < segments; ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % points.size()];
    const Vector2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    float t = 0.0f;
    while (t < length) {
      const bool on = phase < dash;
      // Goes to the end of the current dash or gap, or of the segment if that comes first.
      const float step = std::min(length - t, (on ? dash : period) - phase);
      if (on) Line(a + d * (t / length), a + d * ((t + step) / length), width, color);
      t += step;
      phase += step;
      // The tolerance absorbs rounding that would otherwise leave a sliver of gap to step through.
      if (phase >= period - 1e-4f) phase = 0.0f;
    }
  }
}

void MapCanvas::Arrow(Vector2 a, Vector2 b, float width, float head, const Color& color) {
  const Vector2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length < 1e-4f) return;
  const Vector2 u = d / length;
  const Vector2 n(-u.y, u.x);
  // A short arrow gets a smaller head, so the head never reaches back past `a`.
  const float h = std::min(head, length);
  // The shaft ends inside the head: with a head of 10 it stops 8 before the tip while the base
  // lies 10 before it, leaving no crack and no square end showing at the tip.
  Line(a, b - u * (h * 0.8f), width, color);
  const Vector2 tip[] = {b, b - u * h + n * (h * 0.5f), b - u * h - n * (h * 0.5f)};
  FillPolygon(tip, color);
}

void MapCanvas::Text(const MapFont& font, Vector2 at, float size, const std::string& text,
                     const Color& color, const Color& halo) {
  // Eight copies, each shifted by one pixel, form the outline; the text itself must come last to
  // lie on top.
  if (halo.a > 0.0f) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0)
          font.Draw(*this, at + Vector2(static_cast<float>(dx), static_cast<float>(dy)), size, text,
                    halo);
      }
    }
  }
  font.Draw(*this, at, size, text, color);
}

bool MapCanvas::WritePng(const std::filesystem::path& file, std::string& error) const {
  std::vector<unsigned char> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // The picture is encoded in memory first, so a failure here touches no file. The last argument
  // is the bytes per row.
  if (!stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4)) {
    error = "the picture could not be encoded as PNG";
    return false;
  }
  // Named for this process, so two runs writing one folder never share a half-written file.
  std::filesystem::path temporary = file;
  temporary += ".";
  temporary += std::to_string(::getpid());
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
      return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing before the check brings out errors for data still held in the stream's buffer. The
    // enclosing block then closes the file before the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string() + " (disk full?)";
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  // The temporary file is in the same folder, so this is a rename within one file system, and an
  // older map keeps its place until then.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is built first because the removal below overwrites `ec`.
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace content

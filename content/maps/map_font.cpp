/*
 * Measures, draws and wraps UTF-8 text for the maps by one of two routes, picked once in the
 * constructor: glyph outlines rasterised by stb_truetype when a font file loads, or the quads of
 * stb_easy_font. A null info_ marks the second route, and Width and Draw both branch on it, so a
 * text is measured by the font that draws it. GlyphOf caches bitmaps in a mutable map that the
 * const Draw fills without a lock, so draws on the shared font must not overlap across threads.
 */
#include "content/maps/map_font.h"

#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "content/maps/map_canvas.h"

namespace content {

using platform::Color;
using platform::Vector2;

// stbtt_fontinfo keeps a pointer into the bytes of file_, so file_ must stay unchanged for as long
// as info_ is set.
struct MapFont::Info {
  stbtt_fontinfo font;
};

namespace {

// The code points of a UTF-8 text; a broken sequence reads as '?'.
std::vector<int> CodePoints(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length; a stray continuation byte such as 0xA9
    // matches no row and gives 0.
    int length = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask drops the length bits. For C3 A9 it is 0x1F: 0xC3 leaves 3, then (3 << 6) | 0x29
    // gives 0xE9.
    int cp = length == 1 ? c : c & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = ok && (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : '?');
    // A broken sequence costs one byte only, so a valid character right after a bad lead byte is
    // still read.
    i += ok ? static_cast<size_t>(length) : 1;
  }
  return out;
}

// The stroke font's letters are 7 units tall over a line of about 10.
constexpr float kStrokeUnitsPerLine = 11.0f;

// One character comes out per code point, so a two-byte letter becomes a single '?', and so does a
// newline, which keeps the text on one line.
std::string Ascii(const std::string& text) {
  std::string out;
  for (int cp : CodePoints(text))
    out.push_back(cp >= 32 && cp < 127 ? static_cast<char>(cp) : '?');
  return out;
}

}  // namespace

MapFont::MapFont() {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* info = new Info();
    // The emptiness test comes first because the offset lookup already reads the font's header
    // bytes.
    if (!file_.empty() && stbtt_InitFont(&info->font, file_.data(),
                                         stbtt_GetFontOffsetForIndex(file_.data(), 0)) != 0) {
      info_ = info;
      return;
    }
    delete info;
    file_.clear();
  }
}

MapFont::~MapFont() {
  delete info_;
}

const MapFont& MapFont::Shared() {
  static const MapFont font;
  return font;
}

const MapFont::Glyph& MapFont::GlyphOf(int codepoint, float scale) const {
  // The scale is rounded to an integer so that the key compares exactly: 0.0123456 becomes 1235,
  // and scales that round alike share a bitmap.
  const std::pair<int, int> key(codepoint, static_cast<int>(std::lround(scale * 100000.0f)));
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  Glyph glyph;
  int x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&info_->font, codepoint, scale, scale, &glyph.x0, &glyph.y0, &x1,
                              &y1);
  glyph.width = x1 - glyph.x0;
  glyph.height = y1 - glyph.y0;
  // A space has an empty box. It is cached without pixels, and Draw's loops then do nothing for
  // it.
  if (glyph.width > 0 && glyph.height > 0) {
    glyph.alpha.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    stbtt_MakeCodepointBitmap(&info_->font, glyph.alpha.data(), glyph.width, glyph.height,
                              glyph.width, scale, scale, codepoint);
  }
  // Map nodes do not move, so the returned reference stays valid as later glyphs are added.
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

float MapFont::Width(const std::string& text, float size) const {
  if (!info_) {
    const std::string ascii = Ascii(text);
    return static_cast<float>(stb_easy_font_width(const_cast<char*>(ascii.c_str()))) * size /
           kStrokeUnitsPerLine;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info_->font, size);
  const std::vector<int> cps = CodePoints(text);
  float x = 0.0f;
  for (size_t i = 0; i < cps.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, cps[i], &advance, &bearing);
    x += static_cast<float>(advance) * scale;
    // Kerning belongs to a pair, so the last character adds none. Draw moves its pen by the same
    // sum.
    if (i + 1 < cps.size())
      x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, cps[i], cps[i + 1])) *
           scale;
  }
  return x;
}

void MapFont::Draw(MapCanvas& canvas, Vector2 at, float size, const std::string& text,
                   const Color& color) const {
  if (!info_) {
    // The stroke font: quads of four vertices (x, y, z, colour bytes), 16 bytes each.
    std::string ascii = Ascii(text);
    // The print call is told the buffer's size and stops adding quads when it is full, so the size
    // limits what gets drawn.
    std::vector<char> buffer(ascii.size() * 270 + 64);
    const int quads = stb_easy_font_print(0.0f, 0.0f, ascii.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    const float k = size / kStrokeUnitsPerLine;
    // The stroke font draws downward from its top while `at` is on the baseline. At size 22, k is
    // 2 and the text starts 15.84 pixels higher.
    const float top = at.y - size * 0.72f;
    for (int q = 0; q < quads; ++q) {
      Vector2 corner[4];
      for (int v = 0; v < 4; ++v) {
        const auto* f = reinterpret_cast<const float*>(buffer.data() + (q * 4 + v) * 16);
        corner[v] = Vector2(at.x + f[0] * k, top + f[1] * k);
      }
      canvas.FillPolygon(corner, color);
    }
    return;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info_->font, size);
  const std::vector<int> cps = CodePoints(text);
  float x = at.x;
  const int baseline = static_cast<int>(std::lround(at.y));
  for (size_t i = 0; i < cps.size(); ++i) {
    const Glyph& glyph = GlyphOf(cps[i], scale);
    // Only the drawn position is rounded; x keeps its fraction, so rounding errors do not add up
    // along the line.
    const int left = static_cast<int>(std::lround(x)) + glyph.x0;
    for (int gy = 0; gy < glyph.height; ++gy) {
      for (int gx = 0; gx < glyph.width; ++gx) {
        const unsigned char a =
            glyph.alpha[static_cast<size_t>(gy) * static_cast<size_t>(glyph.width) +
                        static_cast<size_t>(gx)];
        if (a != 0) canvas.Blend(left + gx, baseline + glyph.y0 + gy, color, a / 255.0f);
      }
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, cps[i], &advance, &bearing);
    x += static_cast<float>(advance) * scale;
    if (i + 1 < cps.size())
      x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, cps[i], cps[i + 1])) *
           scale;
  }
}

std::vector<std::string> MapFont::Wrap(const std::string& text, float size, float width) const {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    // Two spaces in a row give an empty word, which still adds its space: "a  b" keeps both within
    // a line.
    const std::string tried = line.empty() ? word : line + " " + word;
    if (!line.empty() && Width(tried, size) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    i = end + 1;
  }
  // Empty text yields one empty line, so the result has at least one entry.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace content

/*
 * Draws a level file as a picture seen from above, with a legend and the play check's problems in
 * a panel beside it. The constructor does all the work: Layout fits the level's extents to a scale
 * and sizes the canvas, then the drawing methods paint from the ground up, each over the ones
 * before. They share ToPixel for places and a list of taken rectangles, which symbols and labels
 * fill so that later labels can keep clear of them. DrawPanel runs twice, first to measure its
 * height for Layout and last to draw. Unreadable makes a plain error picture when there is no
 * level to draw.
 */
#include "content/maps/level_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "content/maps/map_font.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "content/prefabs/prop_prefabs.h"
#include "game/camera/camera_system.h"
#include "game/player/player_shoot.h"

namespace content {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

namespace {

// Picture layout, in pixels.
constexpr float kMaxMapSide = 1400.0f;
// Pixels per world unit at most, so a tiny level is not blown up to the full map side: 10 units
// become 240 pixels, not 1400.
constexpr float kMaxScale = 24.0f;
constexpr float kPad = 24.0f;
constexpr float kPanelWidth = 440.0f;
// In world units, unlike the sizes above: free room added on all four sides of the level's
// extents.
constexpr float kMarginUnits = 3.0f;
// The problem marker's ring: outside an armoured enemy's symbol.
constexpr float kMarkRadius = 20.0f;

constexpr Color kBackground{0.11f, 0.12f, 0.14f, 1.0f};
// Fills the map where no ground lies, a little lighter than the page around it.
constexpr Color kVoid{0.2f, 0.22f, 0.25f, 1.0f};
constexpr Color kInk{0.05f, 0.05f, 0.06f, 1.0f};
constexpr Color kPaper{0.93f, 0.94f, 0.95f, 1.0f};
constexpr Color kMuted{0.68f, 0.7f, 0.74f, 1.0f};
constexpr Color kRoute{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kJump{1.0f, 0.78f, 0.0f, 1.0f};
constexpr Color kWallRun{0.1f, 0.9f, 1.0f, 1.0f};
constexpr Color kBlast{1.0f, 0.16f, 0.1f, 1.0f};
constexpr Color kFlames{1.0f, 0.5f, 0.0f, 1.0f};
constexpr Color kProblem{1.0f, 0.08f, 0.08f, 1.0f};
constexpr Color kArmour{0.8f, 0.82f, 0.86f, 1.0f};
constexpr Color kBoss{0.75f, 0.1f, 0.2f, 1.0f};

// One colour per wave (again from the first past the sixth): its enemies, cone and point.
constexpr std::array<Color, 6> kWaveColors = {{
    {0.2f, 0.5f, 1.0f, 1.0f},
    {1.0f, 0.3f, 0.72f, 1.0f},
    {0.45f, 0.9f, 0.2f, 1.0f},
    {1.0f, 0.55f, 0.15f, 1.0f},
    {0.65f, 0.45f, 1.0f, 1.0f},
    {0.95f, 0.9f, 0.3f, 1.0f},
}};

// Wave 6 takes the colour of wave 0 again, so any wave index is valid here.
Color WaveColor(size_t wave) {
  return kWaveColors[wave % kWaveColors.size()];
}

// The kind decides the colour, except for an arrow box, which leaves the first switch and is
// coloured by the arrow it gives. A box with no arrow ends up as plain paper. The legend asks this
// function too, so a colour changed here changes in both places.
Color PropColor(const PropDef& prop) {
  switch (prop.kind) {
    case PropDef::Kind::Dynamite:
      return {0.9f, 0.08f, 0.06f, 1.0f};
    case PropDef::Kind::Barrel:
      return {0.55f, 0.3f, 0.15f, 1.0f};
    case PropDef::Kind::Crate:
      return {0.78f, 0.6f, 0.35f, 1.0f};
    case PropDef::Kind::Fire:
      return kFlames;
    case PropDef::Kind::ArrowBox:
      break;
  }
  switch (prop.arrow) {
    case PropDef::Arrow::Fire:
      return {1.0f, 0.35f, 0.1f, 1.0f};
    case PropDef::Arrow::Freeze:
      return {0.6f, 0.9f, 1.0f, 1.0f};
    case PropDef::Arrow::Explosive:
      return {1.0f, 0.9f, 0.1f, 1.0f};
    case PropDef::Arrow::None:
      break;
  }
  return kPaper;
}

// Fire has no letter because DrawProps paints it as a flame and moves on before it asks for one.
const char* PropLetter(const PropDef& prop) {
  switch (prop.kind) {
    case PropDef::Kind::Dynamite:
      return "D";
    case PropDef::Kind::Barrel:
      return "B";
    case PropDef::Kind::Crate:
      return "C";
    case PropDef::Kind::Fire:
      return "";
    case PropDef::Kind::ArrowBox:
      break;
  }
  return "A";
}

// Makes a prop with just the fields PropColor reads, for the legend's samples.
PropDef PropOf(PropDef::Kind kind, PropDef::Arrow arrow = PropDef::Arrow::None) {
  PropDef prop;
  prop.kind = kind;
  prop.arrow = arrow;
  return prop;
}

// A factor above 1 lightens, and the clamp keeps a bright channel in range: 0.9 times 1.17 would
// be 1.053 and becomes 1. Alpha is left as it was.
Color Shade(const Color& c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
          std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// The eight corners of a ground box.
std::array<Vector3, 8> Corners(const GroundPiece& piece) {
  const platform::Quaternion turn = platform::math::Euler(piece.rotation);
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the side on x, y and z: i = 5 is binary 101, so +x, -y, +z. The
    // offset is turned before the position is added, so the box rotates about its centre.
    const Vector3 local((i & 1 ? 0.5f : -0.5f) * piece.size.x,
                        (i & 2 ? 0.5f : -0.5f) * piece.size.y,
                        (i & 4 ? 0.5f : -0.5f) * piece.size.z);
    corners[static_cast<size_t>(i)] = piece.position + turn * local;
  }
  return corners;
}

// The highest corner after rotation, so a tilted box or ramp counts by its raised end and not by
// its centre plus half its height.
float TopOf(const GroundPiece& piece) {
  float top = -std::numeric_limits<float>::infinity();
  for (const Vector3& c : Corners(piece))
    top = std::max(top, c.y);
  return top;
}

// Convex hull (counter-clockwise) of points, for a box's outline seen from above.
std::vector<Vector2> Hull(std::vector<Vector2> points) {
  // The two passes below need the points ordered by x, then by y; without that order the hull
  // would come out wrong.
  std::sort(points.begin(), points.end(), [](const Vector2& a, const Vector2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (points.size() < 3) return points;
  const auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // Both chains together can briefly hold more entries than there are points, so the buffer has
  // room for twice as many.
  std::vector<Vector2> hull(points.size() * 2);
  size_t k = 0;
  for (const Vector2& p : points) {
    // A cross product of zero also drops the last point, which removes points on a straight edge
    // and doubles. An upright box needs this: its top and bottom corners fall on the same four
    // places seen from above.
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
      --k;
    hull[k++] = p;
  }
  // Walks back from the second-to-last point to close the other side. The limit t keeps this pass
  // from removing points of the finished first chain.
  for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
      --k;
    hull[k++] = points[i];
  }
  // The way back ends on the starting point again, so the last entry is cut off.
  hull.resize(k - 1);
  return hull;
}

// Texts joined by appending (GCC 12 misreads some chains of string + as overlapping copies).
std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces)
    out.append(piece);
  return out;
}

// Text longer than the buffer is cut short by snprintf and never written past its end.
std::string Fixed(float v, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(v));
  return text;
}

// The steps of a JSON pointer ("/waves/1/enemies/0" -> waves, 1, enemies, 0).
std::vector<std::string> Tokens(const std::string& pointer) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < pointer.size()) {
    if (pointer[i] == '/') ++i;
    // With no further slash, find gives npos and the minimum turns that into the end of the text.
    // The index then rests on the slash, which the next round skips.
    const size_t end = std::min(pointer.find('/', i), pointer.size());
    out.push_back(pointer.substr(i, end - i));
    i = end;
  }
  return out;
}

// The index a pointer step names, when it is one below `size`.
std::optional<size_t> Index(const std::vector<std::string>& tokens, size_t at, size_t size) {
  // Nine digits at most, so the number fits even a 32-bit unsigned long and stoul below cannot
  // throw for its range.
  if (at >= tokens.size() || tokens[at].empty() || tokens[at].size() > 9) return std::nullopt;
  for (char c : tokens[at])
    if (c < '0' || c > '9') return std::nullopt;
  const size_t value = std::stoul(tokens[at]);
  if (value >= size) return std::nullopt;
  return value;
}

// A pointer too short to have this step simply does not match, so callers need no length check of
// their own.
bool Is(const std::vector<std::string>& tokens, size_t at, const char* word) {
  return at < tokens.size() && tokens[at] == word;
}

// A "nice" length for the scale bar: 1, 2 or 5 times a power of ten, near `units`.
float NiceLength(float units) {
  // For 15.7 units the power is 10; 50 and 20 are too long, so the result is 10. The floor of 0.01
  // keeps the logarithm away from zero.
  const float power = std::pow(10.0f, std::floor(std::log10(std::max(units, 0.01f))));
  for (float step : {5.0f, 2.0f, 1.0f})
    if (step * power <= units) return step * power;
  return power;
}

}  // namespace

// Finds the world position a problem's JSON pointer speaks of, going as deep as the steps allow
// and falling back to the nearest thing around it: a field of an enemy gives the enemy, an unknown
// part of a wave gives the wave point. Nothing is returned when no single place fits, as for a
// pointer to the whole file or a link index out of range.
std::optional<Vector3> LevelMap::PlaceOf(const LevelFile& level, const std::string& pointer) {
  const std::vector<std::string> t = Tokens(pointer);
  if (Is(t, 0, "archer")) return level.archerPosition;
  if (Is(t, 0, "links")) {
    const auto i = Index(t, 1, level.links.size());
    if (!i) return std::nullopt;
    const LinkDef& link = level.links[*i];
    if (Is(t, 2, "from")) return link.from;
    if (Is(t, 2, "to")) return link.to;
    // A problem with the link as a whole, or with a field such as its area, is marked halfway
    // between its ends.
    return (link.from + link.to) * 0.5f;
  }
  if (Is(t, 0, "scenery")) {
    const auto i = Index(t, 1, level.scenery.size());
    if (i) return level.scenery[*i].position;
    return std::nullopt;
  }
  if (!Is(t, 0, "waves")) return std::nullopt;
  const auto w = Index(t, 1, level.waves.size());
  if (!w) return std::nullopt;
  const WaveDef& wave = level.waves[*w];
  if (Is(t, 2, "enemies")) {
    const auto e = Index(t, 3, wave.enemies.size());
    // The list itself, or an index it does not have, still belongs to the wave, so its point
    // stands in.
    if (!e) return wave.point;
    const EnemyDef& enemy = wave.enemies[*e];
    if (Is(t, 4, "fightPosition")) return enemy.fightPosition;
    // The patrol is optional and is tested before its points are read; a patrol problem without a
    // valid point index falls through to the enemy's own position.
    if (Is(t, 4, "patrol") && Is(t, 5, "points") && enemy.patrol) {
      const auto p = Index(t, 6, enemy.patrol->points.size());
      if (p) return enemy.patrol->points[*p].position;
    }
    return enemy.position;
  }
  if (Is(t, 2, "props")) {
    const auto p = Index(t, 3, wave.props.size());
    return p ? wave.props[*p].position : wave.point;
  }
  if (Is(t, 2, "bosses")) {
    const auto b = Index(t, 3, wave.bosses.size());
    return b ? wave.bosses[*b].position : wave.point;
  }
  return wave.point;
}

// The canvas starts as a single pixel because its real size is known only once Layout has measured
// the level and the panel.
LevelMap::LevelMap(const LevelFile& level, const PlayCheck& check, const std::string& shownName)
    : level_(level), check_(check), shown_(shownName), canvas_(1, 1, kBackground) {
  // Must come first: it sets the scale, origin and clip that the methods below rely on, and it
  // replaces the canvas, which would wipe anything drawn earlier.
  Layout();
  DrawGround();
  DrawGrid();
  DrawAimCones();
  DrawBlasts();
  DrawRoute();
  DrawWaveDetails();
  // Props, enemies and bosses claim their rectangles before DrawHeights looks for free room, and
  // the wave points claim theirs before the problem labels are placed. Moving a label step ahead
  // of the symbols would put text under them.
  DrawProps();
  DrawEnemies();
  DrawBosses();
  DrawHeights();
  DrawWavePoints();
  DrawProblems();
  DrawScaleAndNorth();
  // The panel lies to the right of the map, outside the clip, and would not show with it still
  // set.
  canvas_.ClearClip();
  DrawPanel(true);
}

// Height is ignored, and z is flipped because pixel rows grow downwards while +z points up the
// map. With an origin of 24, a scale of 10 and maxZ_ at 20, z = 15 lands on row 74.
Vector2 LevelMap::ToPixel(const Vector3& at) const {
  return {origin_.x + (at.x - minX_) * scale_, origin_.y + (maxZ_ - at.z) * scale_};
}

// Turns a length in units into pixels, but never below a size that can still be seen: 0.4 units at
// 24 pixels a unit is 9.6, while at 5 it would be 2 and a least of 6 wins.
float LevelMap::Px(float units, float least) const {
  return std::max(units * scale_, least);
}

// Returns the top left corner for a label beside a mark and claims that rectangle, so later labels
// avoid it. The eight tries are in order of preference, above right first; when all are taken the
// first is used anyway, since an overlapping label is better than a lost one.
Vector2 LevelMap::PlaceLabel(Vector2 at, Vector2 size, float gap) {
  const Vector2 tries[] = {at + Vector2(gap, -gap - size.y),
                           at + Vector2(gap, -size.y * 0.5f),
                           at + Vector2(gap, gap),
                           at + Vector2(-gap - size.x, -gap - size.y),
                           at + Vector2(-gap - size.x, -size.y * 0.5f),
                           at + Vector2(-gap - size.x, gap),
                           at + Vector2(-size.x * 0.5f, -gap - size.y),
                           at + Vector2(-size.x * 0.5f, gap)};
  const auto free = [&](Vector2 lo) {
    const Vector2 hi = lo + size;
    return std::none_of(taken_.begin(), taken_.end(), [&](const auto& r) {
      // Strict comparisons, so labels that only touch at an edge do not count as overlapping.
      return lo.x < r.second.x && r.first.x < hi.x && lo.y < r.second.y && r.first.y < hi.y;
    });
  };
  const Vector2* chosen = std::find_if(std::begin(tries), std::end(tries), free);
  const Vector2 lo = chosen == std::end(tries) ? tries[0] : *chosen;
  Take(lo, lo + size);
  return lo;
}

void LevelMap::Layout() {
  // Starts inside out, so the first point added sets all four sides.
  float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
  float minZ = minX, maxZ = -minX;
  const auto add = [&](const Vector3& p, float r) {
    // One infinite or NaN coordinate would spoil the extents and with them the scale of the whole
    // picture, so such a point is left out.
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
    minX = std::min(minX, p.x - r);
    maxX = std::max(maxX, p.x + r);
    minZ = std::min(minZ, p.z - r);
    maxZ = std::max(maxZ, p.z + r);
  };
  // The solid ground and what is placed on it; decoration (a sea, far hills) may reach far
  // beyond and is cut at the map's edge.
  for (const GroundPiece& piece : level_.ground) {
    if (!piece.solid()) continue;
    for (const Vector3& c : Corners(piece))
      add(c, 0.0f);
  }
  add(level_.archerPosition, 1.0f);
  for (const LinkDef& link : level_.links) {
    add(link.from, 1.0f);
    add(link.to, 1.0f);
  }
  for (const WaveDef& wave : level_.waves) {
    add(wave.point, 2.0f);
    for (const EnemyDef& enemy : wave.enemies) {
      add(enemy.position, 1.0f);
      add(enemy.fightPosition, 1.0f);
      if (enemy.patrol)
        for (const PatrolPointDef& p : enemy.patrol->points)
          add(p.position, 1.0f);
    }
    for (const PropDef& prop : wave.props)
      add(prop.position, prop.kind == PropDef::Kind::Dynamite ? kDynamiteRadius : 1.0f);
    for (const BossDef& boss : wave.bosses)
      add(boss.position, 3.0f);
  }
  // Still infinite means that no usable point was found; the map is then centred on the origin.
  if (!std::isfinite(minX)) minX = maxX = minZ = maxZ = 0.0f;
  // At most a few kilometres: a stray far point must not make the picture unreadable.
  constexpr float kFar = 5000.0f;
  // The limit is applied before the margin, so a side lies at most 5003 units from the origin.
  minX_ = std::max(minX, -kFar) - kMarginUnits;
  maxX_ = std::min(maxX, kFar) + kMarginUnits;
  minZ_ = std::max(minZ, -kFar) - kMarginUnits;
  maxZ_ = std::min(maxZ, kFar) + kMarginUnits;
  // At least 10 units a side also keeps the divisions below away from zero. An extent of 100 by 50
  // units, margins included, gets a scale of min(14, 28, 24) = 14 and a map of 1400 by 700 pixels.
  const float w = std::max(maxX_ - minX_, 10.0f);
  const float h = std::max(maxZ_ - minZ_, 10.0f);
  // The map never grows past kMaxMapSide a side, however far apart things are.
  scale_ = std::min({kMaxMapSide / w, kMaxMapSide / h, kMaxScale});
  // A small level keeps its centre in the middle of a map of at least 10 units a side.
  minX_ = (minX_ + maxX_) * 0.5f - w * 0.5f;
  maxX_ = minX_ + w;
  minZ_ = (minZ_ + maxZ_) * 0.5f - h * 0.5f;
  maxZ_ = minZ_ + h;
  // Rounded up to whole pixels, so the last partly covered row and column are kept.
  mapSize_ = Vector2(std::ceil(w * scale_), std::ceil(h * scale_));
  origin_ = Vector2(kPad, kPad);
  // A measuring run that draws nothing; the canvas cannot be made until the panel's height is
  // known, since a long problem list may be taller than the map.
  const float panel = DrawPanel(false);
  const int width = static_cast<int>(kPad + mapSize_.x + kPad + kPanelWidth + kPad);
  const int height = static_cast<int>(std::max(mapSize_.y + 2.0f * kPad, panel + 2.0f * kPad));
  canvas_ = MapCanvas(width, height, kBackground);
  // A rectangle two pixels larger, covered by the next one, leaves a thin frame around the map.
  canvas_.FillRect(origin_ - Vector2(2.0f), origin_ + mapSize_ + Vector2(2.0f), kMuted);
  canvas_.FillRect(origin_, origin_ + mapSize_, kVoid);
  // Decoration and cones reaching past the level's extents stop at the map's edge.
  canvas_.SetClip(static_cast<int>(origin_.x), static_cast<int>(origin_.y),
                  static_cast<int>(origin_.x + mapSize_.x),
                  static_cast<int>(origin_.y + mapSize_.y));
}

void LevelMap::DrawGround() {
  std::vector<const GroundPiece*> pieces;
  float low = std::numeric_limits<float>::infinity(), high = -low;
  for (const GroundPiece& piece : level_.ground) {
    // Decoration is drawn too, but only solid pieces set the height range below, so a deep sea or
    // a far peak does not squeeze the shades of the playable ground.
    pieces.push_back(&piece);
    if (!piece.solid()) continue;
    low = std::min(low, TopOf(piece));
    high = std::max(high, TopOf(piece));
  }
  // Lowest first, so what stands higher covers what lies under it, as seen from above.
  std::stable_sort(pieces.begin(), pieces.end(), [](const GroundPiece* a, const GroundPiece* b) {
    // The sort is stable, so pieces with equal tops keep the order of the file and the later one
    // covers the earlier.
    return TopOf(*a) < TopOf(*b);
  });
  // Height differences of half a unit or less are not stretched over the full range of shades, so
  // nearly flat ground keeps nearly one tone.
  const float span = std::isfinite(low) && high - low > 0.5f ? high - low : 1.0f;
  for (const GroundPiece* piece : pieces) {
    std::vector<Vector2> points;
    for (const Vector3& c : Corners(*piece))
      points.push_back(ToPixel(c));
    const std::vector<Vector2> hull = Hull(points);
    // Higher tops lighter: heights read at a glance.
    const float t =
        std::clamp((TopOf(*piece) - (std::isfinite(low) ? low : 0.0f)) / span, 0.0f, 1.0f);
    // The factor runs from 0.72 at the lowest solid top to 1.17 at the highest; halfway up it is
    // 0.945. Tops outside the range, which only decoration can have, are held to its ends by the
    // clamp.
    Color fill = Shade(piece->color, 0.72f + 0.45f * t);
    fill.a = 1.0f;
    // Decoration is slightly see-through and has no edge, which sets it apart from ground that
    // counts in play.
    if (!piece->solid()) {
      fill.a = 0.75f;
      canvas_.FillPolygon(hull, fill);
      continue;
    }
    canvas_.FillPolygon(hull, fill);
    if (piece->walkable) {
      canvas_.Polyline(hull, 1.0f, Shade(fill, 0.7f).WithAlpha(0.8f), true);
    } else {
      // Walls and other solid ground nothing walks on: a dark edge.
      canvas_.Polyline(hull, 1.5f, kInk.WithAlpha(0.75f), true);
    }
  }
}

void LevelMap::DrawGrid() {
  const Color line = kPaper.WithAlpha(0.07f);
  // Lines fall on world multiples of ten rather than on the map's edge: with minX_ at -23 the
  // first is at x = -20.
  for (float x = std::ceil(minX_ / 10.0f) * 10.0f; x <= maxX_; x += 10.0f)
    canvas_.Line(ToPixel(Vector3(x, 0, minZ_)), ToPixel(Vector3(x, 0, maxZ_)), 1.0f, line);
  for (float z = std::ceil(minZ_ / 10.0f) * 10.0f; z <= maxZ_; z += 10.0f)
    canvas_.Line(ToPixel(Vector3(minX_, 0, z)), ToPixel(Vector3(maxX_, 0, z)), 1.0f, line);
}

void LevelMap::DrawAimCones() {
  // The angle limits come from the camera's default settings and the reach from the player's
  // shooting code, so the cones follow those values when they change.
  const CameraSystem::Settings aim;
  const float reach = PlayerShoot::kAimDistance;
  for (size_t w = 0; w < level_.waves.size(); ++w) {
    const WaveDef& wave = level_.waves[w];
    const platform::Quaternion facing = platform::math::Euler(0.0f, wave.yaw, 0.0f);
    // The eye offset is turned with the wave's yaw, so the cone starts where the camera stands and
    // not at the wave point itself.
    const Vector3 eye = wave.point + facing * kEyeOffset;
    std::vector<Vector2> wedge = {ToPixel(eye)};
    constexpr int kSteps = 24;
    // Inclusive, so 24 steps give 25 points on the arc and both limit angles are hit exactly; with
    // the eye they form a closed wedge.
    for (int i = 0; i <= kSteps; ++i) {
      const float yaw =
          wave.yaw + aim.leftY + (aim.rightY - aim.leftY) * static_cast<float>(i) / kSteps;
      const float r = yaw * platform::math::kDeg2Rad;
      // Yaw 0 looks along +z and a growing yaw turns towards +x, hence sine for x and cosine for
      // z.
      wedge.push_back(ToPixel(eye + Vector3(std::sin(r), 0.0f, std::cos(r)) * reach));
    }
    const Color c = WaveColor(w);
    canvas_.FillPolygon(wedge, c.WithAlpha(0.13f));
    canvas_.Polyline(wedge, 1.5f, c.WithAlpha(0.55f), true);
  }
}

void LevelMap::DrawBlasts() {
  for (const WaveDef& wave : level_.waves) {
    for (const PropDef& prop : wave.props) {
      const Vector2 at = ToPixel(prop.position);
      if (prop.kind == PropDef::Kind::Dynamite) {
        // Drawn at true scale with no least size, because the circle has to show which things the
        // blast reaches.
        const float r = kDynamiteRadius * scale_;
        canvas_.FillCircle(at, r, kBlast.WithAlpha(0.2f));
        std::vector<Vector2> ring;
        // One point for each 5 degrees; the closing flag below joins the last to the first.
        for (int i = 0; i < 72; ++i) {
          const float a = 2.0f * platform::math::kPi * static_cast<float>(i) / 72.0f;
          ring.emplace_back(at.x + r * std::cos(a), at.y + r * std::sin(a));
        }
        canvas_.DashedPolyline(ring, 2.0f, 8.0f, 5.0f, kBlast.WithAlpha(0.9f), true);
      } else if (prop.kind == PropDef::Kind::Fire) {
        // Flames do have a least size, since at a small scale their radius would vanish.
        canvas_.FillCircle(at, Px(kFireRadius, 6.0f), kFlames.WithAlpha(0.45f));
      }
    }
  }
}

void LevelMap::DrawRoute() {
  // The walk, under the links' arrows: a dark edge makes it read on snow and sand alike.
  Vector3 from = level_.archerPosition;
  for (size_t i = 0; i < level_.waves.size(); ++i) {
    const Vector3 to = level_.waves[i].point;
    // Leg i of the checked route leads to wave i. The route may hold fewer legs than there are
    // waves, and a leg with fewer than two points counts as no path.
    const std::vector<Vector3>* leg = i < check_.route.size() ? &check_.route[i] : nullptr;
    if (leg && leg->size() >= 2) {
      std::vector<Vector2> points;
      for (const Vector3& c : *leg)
        points.push_back(ToPixel(c));
      // The wide dark line goes first and the narrower white one over it, which leaves a dark edge
      // of 1.5 pixels on both sides.
      canvas_.Polyline(points, 6.0f, kInk.WithAlpha(0.85f));
      canvas_.Polyline(points, 3.0f, kRoute);
      // A partial path ends short of its point: the rest is the part no path covers.
      if (platform::math::Distance(leg->back(), to) > 0.6f)
        canvas_.DashedPolyline(std::vector<Vector2>{points.back(), ToPixel(to)}, 3.0f, 7.0f, 6.0f,
                               kProblem);
    } else if (platform::math::Distance(from, to) > 0.01f) {
      // No path at all: a dashed line straight to the point, left out when the archer already
      // stands there and has nothing to walk.
      canvas_.DashedPolyline(std::vector<Vector2>{ToPixel(from), ToPixel(to)}, 3.0f, 7.0f, 6.0f,
                             kProblem);
    }
    // The next leg starts at this wave's point even if no path reached it, so one broken leg does
    // not shift those after it.
    from = to;
  }
  for (const LinkDef& link : level_.links) {
    // An area the archer does not cross is drawn as the problem it is.
    const Color c = link.area == 2 ? kJump : link.area == 3 || link.area == 4 ? kWallRun : kProblem;
    const Vector2 a = ToPixel(link.from), b = ToPixel(link.to);
    canvas_.Arrow(a, b, 7.0f, 18.0f, kInk.WithAlpha(0.85f));
    canvas_.Arrow(a, b, 4.0f, 15.0f, c);
    // A two-way link gets a second head at its start; the dot below marks the from end in both
    // cases.
    if (link.bidirectional) canvas_.Arrow(b, a, 4.0f, 15.0f, c);
    canvas_.FillCircle(a, 4.0f, c);
  }
}

void LevelMap::DrawWaveDetails() {
  for (size_t w = 0; w < level_.waves.size(); ++w) {
    const Color c = WaveColor(w);
    for (const EnemyDef& enemy : level_.waves[w].enemies) {
      if (enemy.patrol && !enemy.patrol->points.empty()) {
        // The path begins at the enemy's own position, so the patrol's first point is path[1], not
        // path[0]. The loop line and the dots below depend on that shift.
        std::vector<Vector2> path = {ToPixel(enemy.position)};
        for (const PatrolPointDef& p : enemy.patrol->points)
          path.push_back(ToPixel(p.position));
        canvas_.DashedPolyline(path, 4.5f, 9.0f, 6.0f, kInk.WithAlpha(0.7f));
        canvas_.DashedPolyline(path, 2.5f, 9.0f, 6.0f, c);
        // A looping patrol goes back from its last point to its first.
        if (enemy.patrol->loop && enemy.patrol->points.size() > 1)
          canvas_.DashedPolyline(std::vector<Vector2>{path.back(), path[1]}, 2.0f, 4.0f, 6.0f,
                                 c.WithAlpha(0.8f));
        // Starts at 1 because the enemy's own symbol will stand on path[0].
        for (size_t i = 1; i < path.size(); ++i) {
          canvas_.FillCircle(path[i], 4.5f, kInk);
          canvas_.FillCircle(path[i], 3.0f, c);
        }
      }
      // An enemy that fights where it starts has nowhere to run, so it gets no arrow or ring.
      if (platform::math::Distance(enemy.position, enemy.fightPosition) > 0.05f) {
        const Vector2 a = ToPixel(enemy.position), b = ToPixel(enemy.fightPosition);
        canvas_.Arrow(a, b, 2.0f, 9.0f, c.WithAlpha(0.9f));
        canvas_.StrokeCircle(b, Px(0.4f, 5.0f), 2.0f, c);
      }
    }
  }
}

void LevelMap::DrawProps() {
  const MapFont& font = MapFont::Shared();
  for (const WaveDef& wave : level_.waves) {
    for (const PropDef& prop : wave.props) {
      const Vector2 at = ToPixel(prop.position);
      // Must match the radius DrawHeights uses for props, or height labels would sit on the symbol
      // or stray from it.
      const float r = Px(0.4f, 6.0f);
      const Color c = PropColor(prop);
      if (prop.kind == PropDef::Kind::Fire) {
        // A flame: a teardrop pointing up.
        const Vector2 drop[] = {at + Vector2(0, -r * 1.6f), at + Vector2(r, 0), at + Vector2(0, r),
                                at + Vector2(-r, 0)};
        canvas_.FillPolygon(drop, kInk);
        const Vector2 inner[] = {at + Vector2(0, -r * 1.2f), at + Vector2(r * 0.7f, 0),
                                 at + Vector2(0, r * 0.7f), at + Vector2(-r * 0.7f, 0)};
        canvas_.FillPolygon(inner, c);
        // A flame has no letter and claims no rectangle, so labels may be placed over it.
        continue;
      }
      if (prop.kind == PropDef::Kind::Barrel) {
        canvas_.FillCircle(at, r + 1.5f, kInk);
        canvas_.FillCircle(at, r, c);
      } else {
        canvas_.FillRect(at - Vector2(r + 1.5f), at + Vector2(r + 1.5f), kInk);
        canvas_.FillRect(at - Vector2(r), at + Vector2(r), c);
      }
      // Claimed with half a pixel to spare beyond the dark edge, so that labels keep off the
      // symbol.
      Take(at - Vector2(r + 2.0f), at + Vector2(r + 2.0f));
      const std::string letter = PropLetter(prop);
      const float size = r * 1.5f;
      // Half the letter's width to the left and about a third of its size down centres it on the
      // symbol.
      canvas_.Text(font, at + Vector2(-font.Width(letter, size) * 0.5f, size * 0.36f), size, letter,
                   prop.kind == PropDef::Kind::Dynamite ? kPaper : kInk);
    }
  }
}

void LevelMap::DrawEnemies() {
  for (size_t w = 0; w < level_.waves.size(); ++w) {
    const WaveDef& wave = level_.waves[w];
    const Color c = WaveColor(w);
    for (const EnemyDef& enemy : wave.enemies) {
      const Vector2 at = ToPixel(enemy.position);
      const float r = Px(0.45f, 7.0f);
      // Facing: a tick out of the body.
      const float yaw = enemy.yaw * platform::math::kDeg2Rad;
      // The cosine is negated for the same reason that ToPixel flips z: yaw 0 has to point up the
      // picture.
      const Vector2 dir(std::sin(yaw), -std::cos(yaw));
      canvas_.Line(at, at + dir * (r * 2.0f), 4.0f, kInk);
      canvas_.Line(at, at + dir * (r * 2.0f), 2.0f, c);
      // A larger grey disc laid under the body; the body's dark edge reaches r + 1.5 for a gunman,
      // so a 3 pixel ring is left to see.
      if (enemy.outfit != ArmorSetType::WithoutArmor) canvas_.FillCircle(at, r + 4.5f, kArmour);
      if (enemy.kind == EnemyDef::Kind::Archer) {
        // Archers are diamonds, gunmen discs.
        const Vector2 outer[] = {at + Vector2(0, -r - 2.5f), at + Vector2(r + 2.5f, 0),
                                 at + Vector2(0, r + 2.5f), at + Vector2(-r - 2.5f, 0)};
        canvas_.FillPolygon(outer, kInk);
        const Vector2 inner[] = {at + Vector2(0, -r), at + Vector2(r, 0), at + Vector2(0, r),
                                 at + Vector2(-r, 0)};
        canvas_.FillPolygon(inner, c);
      } else {
        canvas_.FillCircle(at, r + 1.5f, kInk);
        canvas_.FillCircle(at, r, c);
      }
      Take(at - Vector2(r + 4.0f), at + Vector2(r + 4.0f));
    }
  }
}

void LevelMap::DrawHeights() {
  const MapFont& font = MapFont::Shared();
  // What stands higher or lower than the archer at its wave point: the difference, beside
  // the mark where no other label or symbol is. A helicopter counts at its hover height.
  const auto label = [&](const Vector3& at, float rise, float clear) {
    // Less than one unit of difference is treated as level ground and not labelled, which keeps
    // the map readable.
    if (std::abs(rise) < 1.0f) return;
    // Only the plus is added by hand, as a negative number brings its own sign. An enemy at height
    // 3.5 with its wave point at 1 reads "+2.5".
    const std::string text = Cat({rise > 0 ? "+" : "", Fixed(rise, 1)});
    const Vector2 size(font.Width(text, 13.0f) + 2.0f, 13.0f);
    const Vector2 lo = PlaceLabel(ToPixel(at), size, clear);
    canvas_.Text(font, lo + Vector2(1.0f, 11.0f), 13.0f, text, kPaper, kInk);
  };
  for (const WaveDef& wave : level_.waves) {
    for (const EnemyDef& enemy : wave.enemies) {
      label(enemy.position, enemy.position.y - wave.point.y, Px(0.45f, 7.0f) + 2.0f);
      if (!enemy.patrol) continue;
      // A patrol point where the enemy waits, or turns to the archer, says so.
      for (const PatrolPointDef& p : enemy.patrol->points) {
        // Points that are merely passed through get no text.
        if (p.stay <= 0.0f && !p.lookAtPlayer) continue;
        // Short waits keep one decimal and those from ten seconds up have none: "2.5s", "12s".
        // Together with a look at the archer the label reads "2.5s, looks".
        const std::string stay =
            p.stay > 0.0f ? Cat({Fixed(p.stay, p.stay < 10.0f ? 1 : 0), "s"}) : "";
        const std::string text =
            Cat({stay, !stay.empty() && p.lookAtPlayer ? ", " : "", p.lookAtPlayer ? "looks" : ""});
        const Vector2 size(font.Width(text, 12.0f) + 2.0f, 12.0f);
        const Vector2 lo = PlaceLabel(ToPixel(p.position), size, 6.0f);
        canvas_.Text(font, lo + Vector2(1.0f, 10.0f), 12.0f, text, kPaper, kInk);
      }
    }
    for (const PropDef& prop : wave.props)
      label(prop.position, prop.position.y - wave.point.y, Px(0.4f, 6.0f) + 3.0f);
    for (const BossDef& boss : wave.bosses) {
      const float lift = boss.kind == BossDef::Kind::Helicopter ? boss.hoverHeight : 0.0f;
      // The gap starts from the boss symbol's own radius, so it must change along with the radius
      // in DrawBosses.
      label(boss.position, boss.position.y + lift - wave.point.y, Px(1.2f, 14.0f) + 4.0f);
    }
  }
}

void LevelMap::DrawBosses() {
  const MapFont& font = MapFont::Shared();
  for (size_t w = 0; w < level_.waves.size(); ++w) {
    for (const BossDef& boss : level_.waves[w].bosses) {
      const Vector2 at = ToPixel(boss.position);
      const float r = Px(1.2f, 14.0f);
      const float yaw = boss.yaw * platform::math::kDeg2Rad;
      const Vector2 dir(std::sin(yaw), -std::cos(yaw));
      canvas_.Line(at, at + dir * (r + 12.0f), 6.0f, kInk);
      canvas_.Line(at, at + dir * (r + 11.0f), 3.0f, kBoss);
      const Vector2 outer[] = {at + Vector2(0, -r - 3), at + Vector2(r + 3, 0),
                               at + Vector2(0, r + 3), at + Vector2(-r - 3, 0)};
      canvas_.FillPolygon(outer, kInk);
      canvas_.StrokeCircle(at, r + 1.0f, 5.0f, WaveColor(w));
      canvas_.FillCircle(at, r - 1.5f, kBoss);
      Take(at - Vector2(r + 3.0f), at + Vector2(r + 3.0f));
      // Indexed by the value of the boss kind, so the letters must stay in the order of that enum,
      // and a new kind needs a letter here or the read goes past the array.
      static const char* const kLetters[] = {"G", "C", "H"};
      const std::string letter = kLetters[static_cast<int>(boss.kind)];
      const float size = r * 1.2f;
      canvas_.Text(font, at + Vector2(-font.Width(letter, size) * 0.5f, size * 0.36f), size, letter,
                   kPaper);
    }
  }
}

// Runs after the other symbols, so the numbered points stay readable where an enemy or a prop
// stands on one.
void LevelMap::DrawWavePoints() {
  const MapFont& font = MapFont::Shared();
  // The archer's start: a white ring (often under the first wave's point).
  const Vector2 start = ToPixel(level_.archerPosition);
  canvas_.StrokeCircle(start, 17.0f, 5.0f, kInk);
  canvas_.StrokeCircle(start, 17.0f, 2.5f, kRoute);
  canvas_.Text(font, start + Vector2(21.0f, 18.0f), 14.0f, "start", kPaper, kInk);
  for (size_t w = 0; w < level_.waves.size(); ++w) {
    const WaveDef& wave = level_.waves[w];
    const Vector2 at = ToPixel(wave.point);
    const float yaw = wave.yaw * platform::math::kDeg2Rad;
    const Vector2 dir(std::sin(yaw), -std::cos(yaw));
    canvas_.Arrow(at, at + dir * 30.0f, 6.0f, 14.0f, kInk);
    canvas_.Arrow(at, at + dir * 28.0f, 3.0f, 11.0f, kPaper);
    canvas_.FillCircle(at, 12.0f, kInk);
    canvas_.FillCircle(at, 10.0f, WaveColor(w));
    Take(at - Vector2(12.0f), at + Vector2(12.0f));
    // Counted from zero, so the number on the map is the N of /waves/N in the messages.
    const std::string number = std::to_string(w);
    canvas_.Text(font, at + Vector2(-font.Width(number, 15.0f) * 0.5f, 5.5f), 15.0f, number, kInk);
  }
}

void LevelMap::DrawProblems() {
  const MapFont& font = MapFont::Shared();
  // One marker per place: the problems found at one value (off the mesh and out of the aim)
  // share it, their numbers side by side.
  std::vector<std::pair<Vector3, std::string>> marks;
  for (size_t i = 0; i < check_.problems.size(); ++i) {
    // A problem without a place gets no marker, but it keeps its number, so the markers still
    // agree with the panel's list.
    const auto place = PlaceOf(level_, check_.problems[i].pointer);
    if (!place) continue;
    const std::string number = Cat({"!", std::to_string(i + 1)});
    auto same = std::find_if(marks.begin(), marks.end(), [&](const auto& m) {
      // Places less than 0.3 units apart count as one. Problems 2 and 5 at the same enemy then
      // share a ring labelled "!2 !5".
      return platform::math::Distance(m.first, *place) < 0.3f;
    });
    if (same == marks.end()) {
      marks.emplace_back(*place, number);
    } else {
      same->second += " " + number;
    }
  }
  // A ring around the value at fault, so what it is stays to be seen inside.
  for (const auto& [place, label] : marks) {
    const Vector2 at = ToPixel(place);
    canvas_.StrokeCircle(at, kMarkRadius, 7.0f, kPaper);
    canvas_.StrokeCircle(at, kMarkRadius, 4.0f, kProblem);
  }
  // A second pass, after all the rings, so that no ring is drawn across another problem's label.
  for (const auto& [place, label] : marks) {
    const Vector2 size(font.Width(label, 15.0f) + 6.0f, 18.0f);
    const Vector2 lo = PlaceLabel(ToPixel(place), size, kMarkRadius - 4.0f);
    canvas_.FillRect(lo, lo + size, kProblem);
    canvas_.Text(font, lo + Vector2(3.0f, 14.0f), 15.0f, label, kPaper);
  }
}

void LevelMap::DrawScaleAndNorth() {
  const MapFont& font = MapFont::Shared();
  // Scale bar, bottom left, over a dark plate.
  const float units = NiceLength(std::min(mapSize_.x * 0.4f, 220.0f) / scale_);
  const float length = units * scale_;
  const Vector2 base = origin_ + Vector2(14.0f, mapSize_.y - 16.0f);
  const std::string label = Fixed(units, units < 1.0f ? 1 : 0) + " units";
  // The plate is as wide as the longer of bar and label, since a short bar may be narrower than
  // its text.
  canvas_.FillRect(base - Vector2(8, 30),
                   base + Vector2(std::max(length, font.Width(label, 14)) + 8, 8),
                   kInk.WithAlpha(0.6f));
  canvas_.FillRect(base - Vector2(0, 4), base + Vector2(length, 0), kPaper);
  canvas_.FillRect(base - Vector2(0, 10), base + Vector2(2, 0), kPaper);
  canvas_.FillRect(base + Vector2(length - 2, -10), base + Vector2(length, 0), kPaper);
  canvas_.Text(font, base + Vector2(0, -14), 14.0f, label, kPaper);
  // The +z arrow, top left.
  const Vector2 n = origin_ + Vector2(30.0f, 18.0f);
  canvas_.FillRect(n - Vector2(20, 8), n + Vector2(20, 62), kInk.WithAlpha(0.6f));
  // Drawn from the lower point to the upper one, as +z runs up the picture.
  canvas_.Arrow(n + Vector2(0, 40), n + Vector2(0, 2), 3.0f, 13.0f, kPaper);
  canvas_.Text(font, n + Vector2(-font.Width("+z", 14.0f) * 0.5f, 56.0f), 14.0f, "+z", kPaper);
}

// Returns the height the panel needs, and puts it on the canvas only when draw is true. Both runs
// must move y by the same steps, or the picture would be too short for its text; a new line
// belongs in text or row, or has to advance y whether or not it draws.
float LevelMap::DrawPanel(bool draw) {
  const MapFont& font = MapFont::Shared();
  const float left = kPad + mapSize_.x + kPad;
  const float textWidth = kPanelWidth - 10.0f;
  float y = kPad;
  const auto text = [&](const std::string& line, float size, const Color& c) {
    // Moves down before drawing, because y is the line the text stands on and not its top.
    y += size * 1.25f;
    if (draw) canvas_.Text(font, Vector2(left, y), size, line, c);
  };
  // Legend rows: a symbol drawn in a 28-pixel box, then its text.
  const auto row = [&](const std::string& label, auto&& symbol) {
    y += 26.0f;
    // After y has moved but before the symbol is called: the symbols draw straight to the canvas,
    // which has no real size yet during measuring.
    if (!draw) return;
    symbol(Vector2(left + 14.0f, y - 6.0f));
    canvas_.Text(font, Vector2(left + 36.0f, y), 15.0f, label, kPaper);
  };

  text(level_.name.empty() ? "(no name)" : level_.name, 30.0f, kPaper);
  text(shown_, 15.0f, kMuted);
  size_t enemies = 0, props = 0, bosses = 0;
  for (const WaveDef& wave : level_.waves) {
    enemies += wave.enemies.size();
    props += wave.props.size();
    bosses += wave.bosses.size();
  }
  std::string counts = std::to_string(level_.waves.size()) + " waves, " + std::to_string(enemies) +
                       " enemies, " + std::to_string(props) + " props";
  if (bosses > 0) counts += ", " + std::to_string(bosses) + (bosses == 1 ? " boss" : " bosses");
  text(counts, 15.0f, kMuted);
  text(std::to_string(level_.ground.size()) + " ground boxes (" +
           std::to_string(level_.scenery.size()) + " scenery pieces), " +
           std::to_string(level_.links.size()) + " links",
       15.0f, kMuted);
  y += 8.0f;
  if (check_.problems.empty()) {
    text("check-levels: playable", 17.0f, Color(0.5f, 0.95f, 0.5f, 1.0f));
  } else {
    text("check-levels: " + std::to_string(check_.problems.size()) + " problem(s)", 17.0f,
         kProblem);
  }

  y += 12.0f;
  text("Legend", 19.0f, kPaper);
  const auto wave = [&](size_t w) { return WaveColor(w); };
  // The samples from here on have fixed pixel sizes and repeat the shapes of the drawing methods
  // by hand, so a symbol changed there has to be changed here as well.
  row("start (ring); wave point 0, 1... as in /waves/N", [&](Vector2 at) {
    canvas_.FillCircle(at, 10.0f, kInk);
    canvas_.FillCircle(at, 8.0f, wave(0));
    canvas_.Text(font, at + Vector2(-4, 5), 13.0f, "0", kInk);
  });
  row("route walked to the next point", [&](Vector2 at) {
    canvas_.Line(at - Vector2(12, 0), at + Vector2(12, 0), 6.0f, kInk);
    canvas_.Line(at - Vector2(12, 0), at + Vector2(12, 0), 3.0f, kRoute);
  });
  row("jump link (area 2)", [&](Vector2 at) {
    canvas_.Arrow(at - Vector2(12, 0), at + Vector2(12, 0), 4.0f, 11.0f, kJump);
  });
  row("wall-run link (areas 3, 4)", [&](Vector2 at) {
    canvas_.Arrow(at - Vector2(12, 0), at + Vector2(12, 0), 4.0f, 11.0f, kWallRun);
  });
  row("aim cone from the wave point (" + Fixed(PlayerShoot::kAimDistance, 0) + " units)",
      [&](Vector2 at) {
        const Vector2 wedge[] = {at + Vector2(-12, 8), at + Vector2(12, -9), at + Vector2(12, 9)};
        canvas_.FillPolygon(wedge, wave(0).WithAlpha(0.35f));
        canvas_.Polyline(wedge, 1.5f, wave(0).WithAlpha(0.7f), true);
      });
  row("gunman (wave colour), facing tick", [&](Vector2 at) {
    canvas_.FillCircle(at, 8.5f, kInk);
    canvas_.FillCircle(at, 7.0f, wave(0));
  });
  row("archer", [&](Vector2 at) {
    const Vector2 d[] = {at + Vector2(0, -9), at + Vector2(9, 0), at + Vector2(0, 9),
                         at + Vector2(-9, 0)};
    canvas_.FillPolygon(d, kInk);
    const Vector2 e[] = {at + Vector2(0, -7), at + Vector2(7, 0), at + Vector2(0, 7),
                         at + Vector2(-7, 0)};
    canvas_.FillPolygon(e, wave(1));
  });
  row("armoured (grey ring); +2.5: height over the point", [&](Vector2 at) {
    canvas_.FillCircle(at, 11.5f, kArmour);
    canvas_.FillCircle(at, 8.5f, kInk);
    canvas_.FillCircle(at, 7.0f, wave(2));
  });
  row("run to fight position / patrol path (2s: waits)", [&](Vector2 at) {
    canvas_.DashedPolyline(std::vector<Vector2>{at - Vector2(12, 0), at + Vector2(12, 0)}, 2.5f,
                           6.0f, 4.0f, wave(0));
    canvas_.FillCircle(at + Vector2(12, 0), 3.0f, wave(0));
  });
  row("dynamite and its blast (" + Fixed(kDynamiteRadius, 0) + " units)", [&](Vector2 at) {
    canvas_.FillCircle(at, 12.0f, kBlast.WithAlpha(0.25f));
    canvas_.StrokeCircle(at, 12.0f, 1.5f, kBlast);
    canvas_.FillRect(at - Vector2(6), at + Vector2(6), PropColor(PropOf(PropDef::Kind::Dynamite)));
  });
  row("barrel, crate", [&](Vector2 at) {
    canvas_.FillCircle(at - Vector2(6, 0), 5.5f, PropColor(PropOf(PropDef::Kind::Barrel)));
    canvas_.FillRect(at + Vector2(1, -5), at + Vector2(11, 5),
                     PropColor(PropOf(PropDef::Kind::Crate)));
  });
  row("arrow box: fire, freeze, explosive", [&](Vector2 at) {
    const PropDef::Arrow arrows[] = {PropDef::Arrow::Fire, PropDef::Arrow::Freeze,
                                     PropDef::Arrow::Explosive};
    // Three small boxes at -9, 0 and +9 pixels from the middle of the row.
    for (int i = 0; i < 3; ++i) {
      const Vector2 c = at + Vector2(static_cast<float>(i - 1) * 9.0f, 0);
      canvas_.FillRect(c - Vector2(4), c + Vector2(4),
                       PropColor(PropOf(PropDef::Kind::ArrowBox, arrows[i])));
    }
  });
  row("flames (what they touch burns)", [&](Vector2 at) {
    canvas_.FillCircle(at, 7.0f, kFlames.WithAlpha(0.5f));
    canvas_.FillCircle(at, 4.0f, kFlames);
  });
  row("boss: G giant, C car, H helicopter", [&](Vector2 at) {
    canvas_.FillCircle(at, 10.0f, kBoss);
    canvas_.Text(font, at + Vector2(-5, 5), 13.0f, "G", kPaper);
  });
  row("wall / solid ground nothing walks on", [&](Vector2 at) {
    canvas_.FillRect(at - Vector2(11, 7), at + Vector2(11, 7), Color(0.55f, 0.55f, 0.55f, 1.0f));
    canvas_.Polyline(std::vector<Vector2>{at - Vector2(11, 7), at + Vector2(11, -7),
                                          at + Vector2(11, 7), at + Vector2(-11, 7)},
                     1.5f, kInk, true);
  });
  row("problem found by check-levels (!N: its message)", [&](Vector2 at) {
    canvas_.FillCircle(at, 4.0f, kMuted);
    canvas_.StrokeCircle(at, 9.5f, 4.0f, kPaper);
    canvas_.StrokeCircle(at, 9.5f, 2.5f, kProblem);
  });
  y += 6.0f;
  text("Lighter ground stands higher. Grid: 10 units.", 14.0f, kMuted);

  if (!check_.problems.empty()) {
    y += 14.0f;
    text("Problems", 19.0f, kProblem);
    // The panel lists so many; the command's output has them all.
    constexpr size_t kListed = 40;
    for (size_t i = 0; i < check_.problems.size(); ++i) {
      // With 45 problems the first 40 are listed, followed by "... and 5 more".
      if (i == kListed) {
        text(Cat({"... and ", std::to_string(check_.problems.size() - kListed),
                  " more (the command prints them all)"}),
             14.0f, kPaper);
        break;
      }
      const PlayProblem& p = check_.problems[i];
      // Asks the same function as DrawProblems, so the note appears for just those numbers that
      // have no marker on the map.
      const bool placed = PlaceOf(level_, p.pointer).has_value();
      const std::string line = Cat({"!", std::to_string(i + 1), " ", p.pointer, ": ", p.reason,
                                    placed ? "" : " (no one place on the map)"});
      // A long line is broken to the panel's width, and the parts it takes add to the measured
      // height, which is why the canvas size depends on the text.
      for (const std::string& part : font.Wrap(line, 14.0f, textWidth))
        text(part, 14.0f, kPaper);
      y += 4.0f;
    }
  }
  // Measured from the panel's top, without the upper pad, because Layout adds the pads above and
  // below itself.
  return y - kPad + 10.0f;
}

// Stands in for the map when the file could not be read into a level, so it works from the name
// and the error text alone. The error is wrapped before the canvas is made, because the number of
// lines sets the height.
MapCanvas LevelMap::Unreadable(const std::string& shownName, const std::string& error) {
  const MapFont& font = MapFont::Shared();
  const float width = 900.0f;
  const std::vector<std::string> lines = font.Wrap(error, 16.0f, width - 2.0f * kPad);
  // Two pads, 70 pixels for the heading and its gap, and 21 for each line: three lines give 48 +
  // 70 + 63 = 181. The 21 must match the step in the loop below, or the last lines would be cut
  // off.
  const float height = kPad * 2.0f + 40.0f + 30.0f + static_cast<float>(lines.size()) * 21.0f;
  MapCanvas canvas(static_cast<int>(width), static_cast<int>(height), kBackground);
  // A red bar down the left side, so that a refused file stands out from a real map at first
  // sight.
  canvas.FillRect(Vector2(0, 0), Vector2(8, height), kProblem);
  float y = kPad + 28.0f;
  canvas.Text(font, Vector2(kPad, y), 26.0f, shownName + ": no map, the file was refused",
              kProblem);
  y += 34.0f;
  for (const std::string& line : lines) {
    canvas.Text(font, Vector2(kPad, y), 16.0f, line, kPaper);
    y += 21.0f;
  }
  return canvas;
}

}  // namespace content

// The level map: a small level drawn to a picture has its enemy, route, blast and failure
// markers where they belong; pointers resolve to the places they name; the canvas fills,
// rings and writes as it should.

#include "content/maps/level_map.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/level_check.h"
#include "content/maps/map_canvas.h"

namespace {

using content::LevelFile;
using content::LevelMap;
using content::MapCanvas;
using platform::Color;
using platform::Vector2;
using platform::Vector3;

// A floor 12 wide from z -5 to 25, a raised platform and a wall beside it; wave 1 at the
// start facing +z with a gunman ahead and dynamite behind the archer, wave 2 further on
// with an archer. `enemyX` moves the first gunman (off the floor: a failing level).
std::string FixtureLevel(float enemyX = 2.0f) {
  return R"({
    "format": 2, "name": "Fixture Yard",
    "ground": [
      {"kind": "box", "position": [0, -0.5, 10], "size": [12, 1, 30], "color": [0.5, 0.5, 0.5, 1]},
      {"kind": "platform", "position": [-4.5, 1, 16], "size": [3, 2, 4], "color": [0.5, 0.5, 0.5, 1]},
      {"kind": "wall", "position": [5.5, 1.5, 16], "size": [1, 3, 4], "color": [0.4, 0.4, 0.4, 1]}
    ],
    "archer": {"position": [0, 0, 0], "yaw": 0},
    "waves": [
      {"point": {"position": [0, 0, 0], "yaw": 0},
       "enemies": [{"kind": "gunman", "position": [)" +
         std::to_string(enemyX) + R"(, 0, 14], "yaw": 180}],
       "props": [{"kind": "dynamite", "position": [-3, 0, -2]}]},
      {"point": {"position": [0, 0, 20], "yaw": 0},
       "enemies": [{"kind": "archer", "position": [0, 0, 24], "yaw": 180}]}
    ]
  })";
}

LevelFile Parse(const std::string& text) {
  std::string error;
  auto level = LevelFile::Parse(text, "content/levels/fixture.json", error);
  EXPECT_TRUE(level) << error;
  return level ? *level : LevelFile{};
}

Color At(const LevelMap& map, const Vector3& place) {
  const Vector2 p = map.ToPixel(place);
  return map.canvas().Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(const Color& c) {
  std::string out("(");
  out.append(std::to_string(c.r)).append(", ").append(std::to_string(c.g));
  return out.append(", ").append(std::to_string(c.b)).append(")");
}

}  // namespace

TEST(LevelMap, APlayableLevelShowsItsEnemyRouteAndBlast) {
  const LevelFile level = Parse(FixtureLevel());
  const content::PlayCheck check = content::CheckPlay(level);
  ASSERT_TRUE(check.problems.empty())
      << check.problems[0].pointer << ": " << check.problems[0].reason;
  ASSERT_EQ(check.route.size(), 2u);
  const LevelMap map(level, check, "content/levels/fixture.json");
  ASSERT_GT(map.scale(), 4.0f);

  // The first wave's gunman in the first wave's colour (blue), the second wave's archer in
  // the second's (pink): different waves read apart.
  const Color gunman = At(map, level.waves[0].enemies[0].position);
  EXPECT_TRUE(gunman.b > 0.85f && gunman.r < 0.35f) << Describe(gunman);
  const Color archer = At(map, level.waves[1].enemies[0].position);
  EXPECT_TRUE(archer.r > 0.85f && archer.g < 0.45f) << Describe(archer);

  // The walk between the two wave points: white on the grey floor.
  const Color route = At(map, Vector3(0, 0, 12));
  EXPECT_TRUE(Near(route, Color::White())) << Describe(route);
  const Color beside = At(map, Vector3(-2.5f, 0, 12));
  EXPECT_FALSE(Near(beside, Color::White(), 0.2f)) << Describe(beside);

  // Inside the dynamite's blast (5 units) the floor is tinted red; outside it is not.
  const Color inside = At(map, Vector3(0.5f, 0, -2.5f));
  EXPECT_GT(inside.r, inside.g + 0.08f) << Describe(inside);
  const Color outside = At(map, Vector3(4.5f, 0, -4.0f));
  EXPECT_LT(std::abs(outside.r - outside.g), 0.03f) << Describe(outside);

  // No marker anywhere: the level is fine.
  const Color marker =
      At(map, level.waves[0].enemies[0].position + Vector3(16.0f / map.scale(), 0, 0));
  EXPECT_FALSE(marker.r > 0.9f && marker.g < 0.2f) << Describe(marker);
}

TEST(LevelMap, AFailingEnemyGetsItsMarker) {
  const LevelFile level = Parse(FixtureLevel(30.0f));
  const content::PlayCheck check = content::CheckPlay(level);
  ASSERT_FALSE(check.problems.empty());
  EXPECT_EQ(check.problems[0].pointer, "/waves/0/enemies/0/position");
  const LevelMap map(level, check, "content/levels/fixture.json");
  const Vector3 enemy = level.waves[0].enemies[0].position;
  // The marker's red ring 20 pixels out; inside it the enemy is still to be seen.
  const Color ring = At(map, enemy + Vector3(20.0f / map.scale(), 0, 0));
  EXPECT_TRUE(ring.r > 0.85f && ring.g < 0.3f && ring.b < 0.3f) << Describe(ring);
  const Color inside = At(map, enemy);
  EXPECT_TRUE(inside.b > 0.85f && inside.r < 0.35f) << Describe(inside);
  // The good enemy of the second wave has none.
  const Vector3 good = level.waves[1].enemies[0].position;
  const Color c = At(map, good + Vector3(20.0f / map.scale(), 0, 0));
  EXPECT_FALSE(c.r > 0.85f && c.g < 0.3f && c.b < 0.3f) << Describe(c);
}

TEST(LevelMap, AStrayFarPointKeepsThePictureBounded) {
  // 4000 units off: the map shrinks to fit rather than growing to gigabytes.
  const LevelFile level = Parse(FixtureLevel(4000.0f));
  const LevelMap map(level, content::CheckPlay(level), "content/levels/fixture.json");
  EXPECT_LE(map.canvas().width(), 2000);
  EXPECT_LE(map.canvas().height(), 1600);
  const Vector2 far = map.ToPixel(level.waves[0].enemies[0].position);
  EXPECT_LT(far.x, static_cast<float>(map.canvas().width()));
}

TEST(LevelMap, PointersResolveToThePlacesTheyName) {
  LevelFile level = Parse(FixtureLevel());
  level.links.push_back({Vector3(1, 0, 2), Vector3(1, 0, 8), 2, false, 0.0f});
  content::PatrolDef patrol;
  patrol.points = {{Vector3(3, 0, 15), 0, false}, {Vector3(4, 0, 16), 0, false}};
  level.waves[0].enemies[0].patrol = patrol;
  level.waves[0].enemies[0].fightPosition = Vector3(2, 0, 12);
  struct Case {
    const char* pointer;
    std::optional<Vector3> place;
  };
  const Case cases[] = {
      {"/archer/position", Vector3(0, 0, 0)},
      {"/links/0/from", Vector3(1, 0, 2)},
      {"/links/0/to", Vector3(1, 0, 8)},
      {"/links/0/area", Vector3(1, 0, 5)},
      {"/waves/1/point/position", Vector3(0, 0, 20)},
      {"/waves/0/enemies/0/position", Vector3(2, 0, 14)},
      {"/waves/0/enemies/0/fightPosition", Vector3(2, 0, 12)},
      {"/waves/0/enemies/0/patrol/points/1/position", Vector3(4, 0, 16)},
      {"/waves/0/props/0/position", Vector3(-3, 0, -2)},
      {"/waves/1/enemies/7/position", Vector3(0, 0, 20)},
      {"/ground", std::nullopt},
      {"/waves/9/point/position", std::nullopt},
      {"/links/x/from", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const auto place = LevelMap::PlaceOf(level, c.pointer);
    ASSERT_EQ(place.has_value(), c.place.has_value());
    if (place) {
      EXPECT_LT(platform::math::Distance(*place, *c.place), 1e-4f);
    }
  }
}

TEST(LevelMap, AnUnreadableFileGetsACardWithItsReason) {
  const MapCanvas card = LevelMap::Unreadable(
      "content/levels/broken.json", "content/levels/broken.json: /waves: expected an array");
  EXPECT_GE(card.width(), 600);
  // The red edge down the left side.
  const Color edge = card.Pixel(2, card.height() / 2);
  EXPECT_TRUE(edge.r > 0.9f && edge.g < 0.2f) << Describe(edge);
}

TEST(MapCanvas, FillsRingsAndWritesWhatWasDrawn) {
  MapCanvas canvas(40, 30, Color::Black());
  canvas.FillRect(Vector2(10, 10), Vector2(20.5f, 20), Color::Red());
  EXPECT_TRUE(Near(canvas.Pixel(15, 15), Color::Red(), 0.01f));
  EXPECT_TRUE(Near(canvas.Pixel(5, 15), Color::Black(), 0.01f));
  // Half of pixel 20 is covered: half red.
  EXPECT_NEAR(canvas.Pixel(20, 15).r, 0.5f, 0.03f);
  // A ring leaves its middle as it was.
  canvas.StrokeCircle(Vector2(30, 15), 6.0f, 2.0f, Color::Green());
  EXPECT_TRUE(Near(canvas.Pixel(30, 15), Color::Black(), 0.01f));
  EXPECT_GT(canvas.Pixel(36, 15).g, 0.5f);
  // Translucent paint blends.
  canvas.FillRect(Vector2(0, 0), Vector2(4, 4), Color(1, 1, 1, 0.5f));
  EXPECT_NEAR(canvas.Pixel(1, 1).r, 0.5f, 0.01f);

  const auto dir =
      std::filesystem::temp_directory_path() / ("archery-map-canvas-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(canvas.WritePng(dir / "c.png", error)) << error;
  // Only the picture is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load((dir / "c.png").c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(png[(15 * 40 + 15) * 4], 255);
  EXPECT_EQ(png[(15 * 40 + 15) * 4 + 1], 0);
  stbi_image_free(png);
  // A folder that is not there: an error, not a silent success.
  EXPECT_FALSE(canvas.WritePng(dir / "missing" / "c.png", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

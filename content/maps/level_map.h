#pragma once
// The top-down map of one level, as a designer reads it: the ground and scenery seen from
// above (higher boxes lighter), the route the archer walks from wave point to wave point
// with its jumps and wall runs, each wave's enemies in the wave's colour with the aim cone
// from its point, fight positions and patrol paths, props with the reach of their blast or
// flames, bosses, and a numbered red marker at every value the playability check refused,
// its message in the side panel beside the legend, a scale bar and the +z arrow. North
// (+z) is up and +x to the right, as the archer sees a level facing yaw 0.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/level_check.h"
#include "content/level_file.h"
#include "content/maps/map_canvas.h"

namespace content {

class LevelMap {
 public:
  // Lays the map out (fitted to the level's extents) and draws it.
  LevelMap(const LevelFile& level, const PlayCheck& check, const std::string& shownName);

  const MapCanvas& canvas() const { return canvas_; }
  // The pixel a level point is drawn at.
  platform::Vector2 ToPixel(const platform::Vector3& at) const;
  // Pixels per level unit.
  float scale() const { return scale_; }

  // Where a check's JSON pointer is on the map: the element it names (an enemy's position,
  // a patrol point, a link's end...), or nothing for what has no one place (the ground).
  static std::optional<platform::Vector3> PlaceOf(const LevelFile& level,
                                                  const std::string& pointer);
  // The card drawn in place of the map of a file that could not be read.
  static MapCanvas Unreadable(const std::string& shownName, const std::string& error);

 private:
  void Layout();
  void DrawGround();
  void DrawGrid();
  void DrawAimCones();
  void DrawBlasts();
  void DrawRoute();
  void DrawWaveDetails();
  void DrawProps();
  void DrawEnemies();
  void DrawBosses();
  void DrawHeights();
  void DrawWavePoints();
  void DrawProblems();
  void DrawScaleAndNorth();
  // Draws the side panel (only measures it when `draw` is false); returns its height.
  float DrawPanel(bool draw);
  float Px(float units, float least) const;
  // The top-left corner of a `size` label beside `at` (`gap` pixels out), the first of a few
  // places around it that no label or symbol taken before covers; the place is then taken.
  platform::Vector2 PlaceLabel(platform::Vector2 at, platform::Vector2 size, float gap);
  void Take(platform::Vector2 min, platform::Vector2 max) { taken_.emplace_back(min, max); }

  const LevelFile& level_;
  const PlayCheck& check_;
  std::string shown_;
  // Level extents shown (x and z), pixels per unit, where the map sits in the picture.
  float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
  float scale_ = 1;
  platform::Vector2 origin_{0.0f};
  platform::Vector2 mapSize_{0.0f};
  MapCanvas canvas_;
  std::vector<std::pair<platform::Vector2, platform::Vector2>> taken_;
};

}  // namespace content

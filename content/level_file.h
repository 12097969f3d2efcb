#pragma once
// A level file (content/levels/*.json): everything one level scene is built from.
//
//   {
//     "format": 2,
//     "name": "Courtyard",
//     "ground": [
//       { "kind": "box", "position": [0, -0.5, 10], "size": [12, 1, 30],
//         "rotation": [0, 0, 0], "walkable": true, "color": [0.5, 0.55, 0.4, 1] },
//       { "kind": "platform" | "ramp" | "wall" | "decoration", ... }
//     ],
//     "scenery": [ { "piece": "house_3", "position": [8, 0, 12], "yaw": 90, "scale": 1 } ],
//     "links": [ { "from": [0, 0, 4], "to": [0, 0, 9], "area": 2, "bidirectional": false } ],
//     "sky": { "color": [0.55, 0.74, 0.92], "sun": [1, 0.96, 0.88], "ambient": [0.35, 0.35, 0.4] },
//     "archer": { "position": [0, 0, 0], "yaw": 0, "jumpHeight": 2,
//                 "camera": { "holder": [0, 1.6, 0.04], "thirdView": [0.6, 0.5, -3.7] } },
//     "waves": [
//       { "point": { "position": [0, 0, 0], "yaw": 0 }, "startAtActivate": false,
//         "enemies": [ { "kind": "gunman", "outfit": "light", "position": [2, 0, 14],
//                        "yaw": 180, "fightPosition": [2, 0, 12],
//                        "patrol": { "loop": true, "points": [
//                            { "position": [4, 0, 14], "stay": 1, "lookAtPlayer": true } ] },
//                        "look": "gunman",
//                        "tuning": "veteran" | { "variant": "veteran", "reloadTime": 1,
//                                    "hitChance": 0.1, "maxMissCount": 5, "speed": 3.5 } } ],
//         "props": [ { "kind": "dynamite", "position": [1, 0, 12], "yaw": 0 } ],
//         "bosses": [ { "kind": "helicopter", "position": [0, 0, 24], "yaw": 180,
//                       "hoverHeight": 7, "destroyHeight": 1,
//                       "tuning": "helicopter" | { "variant": "helicopter", "reloadTime": 3,
//                                   "hitChance": 0.1, "maxMissCount": 5 } } ] }
//     ]
//   }
//
// Ground: a box is walkable unless "walkable" says otherwise, a platform is a walkable box,
// a ramp a tilted box (walkable unless said otherwise), a wall a solid box nothing walks on,
// and decoration is drawn only (no collider, no navigation). "rotation" (Euler degrees) and
// "color" (grey) are optional. Links join two points of the navigation mesh with an area
// type (2 jump, 3 and 4 wall runs); they are one-way unless "bidirectional" is set.
// A wave's point is where the archer stands, "yaw" the way it faces there. An enemy's fight
// position defaults to its position; "kind" is "gunman" or "archer". "look" (default: the
// kind's name), "outfit" (default "none"; also "light", "medium", "heavy"...) and "tuning"
// name variants of content/variants.json; a tuning given as an object starts from its
// "variant" (default "default") and changes the numbers it gives. A boss's "tuning" works
// alike, starting from the boss tuning named after its kind. Props are "arrowBox" (with "arrow":
// "fire", "freeze" or "explosive"), "crate", "barrel", "dynamite" and "fire" (a patch of flames
// that damages the props it touches: dynamite in it blows, a crate in it breaks); a prop belongs to
// its wave: touching it starts that wave's fight (not the flames, which only burn). Bosses are
// "giant", "car" or "helicopter"; they count for the wave's clear like its enemies (a wave may hold
// bosses and no enemies), but hitting a boss does not start the fight, so a boss wave usually
// starts at activation. Only the helicopter reads "hoverHeight" (above its position, default 7) and
// "destroyHeight" (default 1, below the hover height). "sky" (optional, each colour too) gives the
// sky's colour overhead and the sunlight's and the shade's colours, so a level can be set at dusk
// or underground. Every level scene holds all the level's managers, so there is no list of them. A
// file without "format" is read as the current format; format 1 files (ground only, no waves) are
// refused with a message saying what to add. Unknown keys are errors, so a misspelt key never
// passes unnoticed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ground_piece.h"
#include "content/variants.h"
#include "game/enemies/armor_set_type.h"
#include "platform/math/math.h"
#include "platform/render/color.h"

namespace content {

struct LinkDef {
  platform::Vector3 from{0.0f};
  platform::Vector3 to{0.0f};
  int area = 2;
  bool bidirectional = false;
  // 0: the link's default attachment width.
  float width = 0.0f;
};

// Where the camera rig sits when a level moves it: the aiming pivot (the first-person
// place) in the archer's frame (x right, y up, z forward), and the third-person place in
// the pivot's frame. Unset values keep the rig's own.
struct CameraRigDef {
  std::optional<platform::Vector3> holder;
  std::optional<platform::Vector3> thirdView;
};

// A level's light: unset values keep the renderer's daylight.
struct SkyDef {
  std::optional<platform::Color> color;
  std::optional<platform::Color> sun;
  std::optional<platform::Color> ambient;
};

struct PatrolPointDef {
  platform::Vector3 position{0.0f};
  float stay = 0.0f;
  bool lookAtPlayer = false;
};

struct PatrolDef {
  bool loop = false;
  std::vector<PatrolPointDef> points;
};

struct EnemyDef {
  enum class Kind { Gunman, Archer };
  Kind kind = Kind::Gunman;
  // The variants it names (content/variants.json), each also resolved: the look's colours,
  // the outfit's armour set and pieces, the tuning's numbers below.
  std::string lookName;
  EnemyLookVariant look;
  std::string outfitName = "none";
  ArmorSetType outfit = ArmorSetType::WithoutArmor;
  int helmetHealth = 0;
  int breastplateHealth = 0;
  std::string tuningName = "default";
  platform::Vector3 position{0.0f};
  float yaw = 180.0f;
  platform::Vector3 fightPosition{0.0f};
  std::optional<PatrolDef> patrol;
  float reloadTime = 1.0f;
  float hitChance = 0.1f;
  int maxMissCount = 5;
  float speed = 3.5f;
  // Where each value sits in the file, for the playability check's messages.
  std::string pointer;
};

struct PropDef {
  enum class Kind { ArrowBox, Crate, Barrel, Dynamite, Fire };
  enum class Arrow { None, Fire, Freeze, Explosive };
  Kind kind = Kind::Crate;
  Arrow arrow = Arrow::None;
  platform::Vector3 position{0.0f};
  float yaw = 0.0f;
  std::string pointer;
};

struct BossDef {
  enum class Kind { Giant, Car, Helicopter };
  Kind kind = Kind::Giant;
  platform::Vector3 position{0.0f};
  float yaw = 180.0f;
  float hoverHeight = 7.0f;
  float destroyHeight = 1.0f;
  // The boss tuning it names (its kind's own unless said otherwise), resolved.
  std::string tuningName;
  float reloadTime = 3.0f;
  float hitChance = 0.1f;
  int maxMissCount = 5;
  float passengerReloadTime = 1.5f;
  std::string pointer;
};

struct WaveDef {
  platform::Vector3 point{0.0f};
  float yaw = 0.0f;
  bool startAtActivate = false;
  std::vector<EnemyDef> enemies;
  std::vector<PropDef> props;
  std::vector<BossDef> bosses;
  std::string pointer;
};

// A scenery piece of content/variants.json placed in the level: its boxes are turned by
// `yaw`, scaled by `scale` about the piece's foot and moved to `position`, and join the
// level's ground after the file's own entries.
struct SceneryDef {
  std::string piece;
  platform::Vector3 position{0.0f};
  float yaw = 0.0f;
  float scale = 1.0f;
  std::string pointer;
};

struct LevelFile {
  static constexpr int kFormat = 2;

  std::string name;
  // The file's own ground entries, then the boxes of every scenery placement.
  std::vector<GroundPiece> ground;
  std::vector<SceneryDef> scenery;
  std::vector<LinkDef> links;
  platform::Vector3 archerPosition{0.0f};
  float archerYaw = 0.0f;
  // Height of the archer's jumps over gaps (links of area 2).
  float jumpHeight = 2.0f;
  CameraRigDef camera;
  SkyDef sky;
  std::vector<WaveDef> waves;
  // The look of a burning enemy's flames, from the variants the file was read with.
  FlameLookVariant enemyFlames;

  // Reads and checks a whole file. On any problem returns nothing, with `error` naming
  // `shownName`, the JSON pointer and what was expected (or the line and column of a
  // syntax error). Variant names are looked up in `variants` (the shipped ones unless
  // given); an unknown one is an error at its pointer.
  static std::optional<LevelFile> Load(const std::filesystem::path& path,
                                       const std::string& shownName, std::string& error);
  static std::optional<LevelFile> Load(const std::filesystem::path& path,
                                       const std::string& shownName, const Variants& variants,
                                       std::string& error);
  // The same checks for a file's text already in memory.
  static std::optional<LevelFile> Parse(std::string_view text, const std::string& shownName,
                                        std::string& error);
  static std::optional<LevelFile> Parse(std::string_view text, const std::string& shownName,
                                        const Variants& variants, std::string& error);
};

// The facing of a wave point as its rotation: the archer faces along the point's downward
// axis.
platform::Quaternion WavePointRotation(float yaw);

}  // namespace content

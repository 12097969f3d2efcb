#pragma once
// The named variants of the game's templates (content/variants.json): how an enemy looks,
// what its outfit is worth, how it shoots and runs, how a boss shoots, how a burning enemy's
// flames look. The builders in content/prefabs keep the structure (object trees and
// references); the numbers and colours are these. Level files name them:
//
//   {
//     "format": 1,
//     "enemyLooks": { "gunman": { "cloth": [r, g, b], "skin": [...], "ice": [...],
//                                 "metal": [...], "weapon": [...] }, "archer": {...}, ... },
//     "outfits": { "none": { "set": "none" },
//                  "heavy": { "set": "heavy", "helmet": 2, "breastplate": 3 }, ... },
//     "enemyTunings": { "default": { "reloadTime": 1, "hitChance": 0.1, "maxMissCount": 5,
//                                    "speed": 3.5 }, ... },
//     "bossTunings": { "giant": { "reloadTime": 3, "hitChance": 0.1, "maxMissCount": 5,
//                                 "passengerReloadTime": 1.5 }, ... },
//     "pieces": { "pine": [ { "kind": "decoration", "position": [0, 0.5, 0], "size": [0.3, 1, 0.3],
//                             "color": [0.3, 0.2, 0.12] }, ... ], ... },
//     "arrows": { "fire": { "shaft": [r, g, b], "head": [r, g, b], "headGlow": 0.9,
//                           "fletching": [r, g, b], "trail": [[r, g, b, a], [r, g, b, a]],
//                           "trailWidth": 0.07,
//                           "particles": { ...as enemyFlames..., "streaks": false },
//                           "light": { "color": [r, g, b], "intensity": 1.5, "range": 2.5 } },
//                 "explosive": { ..., "particles": {...},
//                                "charge": { "color": [r, g, b], "glow": 0.15 },
//                                "band": { "color": [r, g, b] } }, ... },
//     "effects": { "enemyFlames": { "at": [x, y, z], "lifetime": [lo, hi], "speed": [lo, hi],
//                                   "size": [lo, hi], "gravity": g, "rate": r, "radius": r,
//                                   "from": [r, g, b, a], "to": [r, g, b, a] },
//                  "blast": { "flash": [r, g, b], "fireball": <effect>, "sparks": <effect>,
//                             "smoke": <effect> },
//                  "freezeBurst": { "flash": [r, g, b], "cloud": <effect>, "shards": <effect> } }
//   with <effect>: { "burst": n (or "rate": r), "lifetime": [lo, hi], "speed": [lo, hi],
//                    "size": [lo, hi], "sizeEnd": s, "gravity": g, "radius": r,
//                    "streaks": false, "from": [r, g, b, a], "to": [r, g, b, a] }
//   }
//
// An outfit's "set" is the armour class the game scores ("none", "light", "medium" or
// "heavy"); "helmet" and "breastplate" are the health of each piece worn (0 or left out:
// not worn). The entries the game falls back on must be there: looks "gunman" and "archer"
// (each kind's own), outfits "none", "light", "medium" and "heavy" (an outfit named by its
// set), tuning "default", boss tunings "giant", "car" and "helicopter", and the arrows
// "common", "fire", "freeze" and "explosive" (with the parts each of those builds). Unknown
// keys are errors, as in level files.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ground_piece.h"
#include "game/enemies/armor_set_type.h"
#include "platform/math/math.h"
#include "platform/render/color.h"

namespace content {

struct EnemyLookVariant {
  platform::Color cloth{0.5f, 0.5f, 0.5f};
  platform::Color skin{0.5f, 0.5f, 0.5f};
  platform::Color ice{0.5f, 0.5f, 0.5f};
  platform::Color metal{0.5f, 0.5f, 0.5f};
  platform::Color weapon{0.5f, 0.5f, 0.5f};
};

struct OutfitVariant {
  ArmorSetType set = ArmorSetType::WithoutArmor;
  // Health of each worn piece; 0: not worn.
  int helmet = 0;
  int breastplate = 0;
};

struct EnemyTuningVariant {
  float reloadTime = 1.0f;
  float hitChance = 0.1f;
  int maxMissCount = 5;
  float speed = 3.5f;
};

struct BossTuningVariant {
  float reloadTime = 3.0f;
  float hitChance = 0.1f;
  int maxMissCount = 5;
  // The helicopter's gunmen.
  float passengerReloadTime = 1.5f;
};

struct FlameLookVariant {
  platform::Vector3 at{0.0f};
  float lifetimeMin = 0.5f, lifetimeMax = 0.5f;
  float speedMin = 1.0f, speedMax = 1.0f;
  float sizeMin = 0.2f, sizeMax = 0.2f;
  float gravity = 0.0f;
  float rate = 10.0f;  // particles per second
  float radius = 0.3f;
  platform::Color from{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color to{1.0f, 1.0f, 1.0f, 0.0f};
};

// A particle effect of the blasts: one burst of `burst` particles when it is above 0,
// otherwise `rate` a second; `sizeEnd` is the size at the end of a particle's life, as a
// part of its start size.
struct EffectParticlesVariant {
  int burst = 0;
  float rate = 0.0f;
  float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
  float speedMin = 1.0f, speedMax = 2.0f;
  float sizeMin = 0.1f, sizeMax = 0.2f;
  float sizeEnd = 1.0f;
  float gravity = 0.0f;
  float radius = 0.1f;
  bool streaks = false;  // drawn stretched along their flight
  platform::Color from{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color to{1.0f, 1.0f, 1.0f, 0.0f};
};

// The blast of the explosive arrow and of dynamite: the colour of its flash (sprite and
// light), its fireball and sparks, and the smoke dynamite leaves.
struct BlastLookVariant {
  platform::Color flash{1.0f, 1.0f, 1.0f};
  EffectParticlesVariant fireball, sparks, smoke;
};

// The freezing arrow's burst: its flash, its icy cloud and the shards flying off.
struct FreezeBurstLookVariant {
  platform::Color flash{1.0f, 1.0f, 1.0f};
  EffectParticlesVariant cloud, shards;
};

// A looping particle effect that rides on an arrow (the fire arrow's flames, the freezing
// arrow's frost, the explosive arrow's fuse sparks); `look.at` is its place on the arrow.
struct ArrowParticlesVariant {
  FlameLookVariant look;
  bool streaks = false;  // drawn stretched along their flight
};

// A point light that makes an arrow light up what it passes.
struct ArrowLightVariant {
  platform::Color color{1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 2.0f;
};

// A painted part (the explosive arrow's charge and its band).
struct ArrowPaintVariant {
  platform::Color color{0.5f, 0.5f, 0.5f};
  float glow = 0.0f;
};

// How one kind of the archer's arrows looks in flight. The parts after the trail are only
// built by the kinds that carry them: flames and light for "fire", frost and light for
// "freeze", fuse sparks, charge and band for "explosive" (the reader requires them there).
struct ArrowLookVariant {
  platform::Color shaft{0.52f, 0.36f, 0.2f};
  platform::Color head{0.6f, 0.6f, 0.6f};
  float headGlow = 0.0f;
  platform::Color fletching{0.8f, 0.8f, 0.8f};
  platform::Color trailFrom{1.0f, 1.0f, 1.0f, 0.5f};
  platform::Color trailTo{1.0f, 1.0f, 1.0f, 0.0f};
  float trailWidth = 0.04f;
  std::optional<ArrowParticlesVariant> particles;
  std::optional<ArrowLightVariant> light;
  std::optional<ArrowPaintVariant> charge;
  std::optional<ArrowPaintVariant> band;
};

struct Variants {
  static constexpr int kFormat = 1;
  static constexpr const char* kPath = "variants.json";

  std::map<std::string, EnemyLookVariant, std::less<>> enemyLooks;
  std::map<std::string, OutfitVariant, std::less<>> outfits;
  std::map<std::string, EnemyTuningVariant, std::less<>> enemyTunings;
  std::map<std::string, BossTuningVariant, std::less<>> bossTunings;
  FlameLookVariant enemyFlames;
  BlastLookVariant blast;
  FreezeBurstLookVariant freezeBurst;
  // The archer's arrows: "common", "fire", "freeze" and "explosive".
  std::map<std::string, ArrowLookVariant, std::less<>> arrows;
  // Scenery pieces: boxes in the piece's own frame (x right, y up from its foot, z forward),
  // placed by level files by name with a position, a yaw and a scale.
  std::map<std::string, std::vector<GroundPiece>, std::less<>> pieces;

  // Reads and checks a whole file; on any problem returns nothing with `error` naming
  // `shownName`, the JSON pointer and what was expected.
  static std::optional<Variants> Load(const std::filesystem::path& path,
                                      const std::string& shownName, std::string& error);
  static std::optional<Variants> Parse(std::string_view text, const std::string& shownName,
                                       std::string& error);
  // As Load, but a file holding the same text as at the last call (same path and shown
  // name) is not read into values again: every level load asks for variants.json, and it
  // only changes when a developer edits it.
  static std::shared_ptr<const Variants> LoadShared(const std::filesystem::path& path,
                                                    const std::string& shownName,
                                                    std::string& error);

  // The game's own: the content folder's variants.json, read at the first use. When it
  // cannot be read the error is logged once and every lookup below gives its neutral
  // fallback (grey, unarmoured, the plain tuning), so nothing breaks further.
  static const Variants& Shipped();
  // Reads the content folder's variants.json again (the developer edited it): when it
  // passes, it becomes the game's own for every template built from now on; when not, the
  // values in use stay and `error` says why. Call it between frames: a reference into the
  // old values does not survive it.
  static bool ReloadShipped(std::string& error);

  // Lookups that log and fall back to a neutral value for a missing name (the level reader
  // has refused unknown names before anything is built).
  const EnemyLookVariant& Look(std::string_view name) const;
  const OutfitVariant& Outfit(std::string_view name) const;
  const EnemyTuningVariant& Tuning(std::string_view name) const;
  const BossTuningVariant& BossTuning(std::string_view name) const;
  const ArrowLookVariant& Arrow(std::string_view name) const;
};

// The file's spelling of an armour set ("none", "light", "medium", "heavy").
const char* ArmorSetName(ArmorSetType set);

}  // namespace content

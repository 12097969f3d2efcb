/*
 * Fills the SoundEmitter of a freshly built object with named cues, each tying a moment of play to
 * a clip with its volume, priority and reach. Small helpers make a plain cue, a looping one or a
 * far-reaching one, and the Add functions combine them and adjust single fields. The emitter is
 * found or created on the object, so several Add functions can serve one object. The cue names are
 * the contract with the game code that plays them.
 */
#include "content/prefabs/sound_cues.h"

#include "platform/audio/sound_emitter.h"
#include "platform/scene/game_object.h"

namespace content {
namespace {

using platform::SoundCue;
using platform::SoundEmitter;

// Priorities: what the player does and what hurts them win over the scenery.
constexpr int kAmbient = 0;
constexpr int kWorld = 10;
constexpr int kPlayer = 20;
constexpr int kThreat = 30;
// Highest of all, so menu clicks, stingers, music and the arrow pickup rank above the fighting.
constexpr int kInterface = 40;

// Fields not set here, such as the distances and the pitch jitter, keep SoundCue's own defaults;
// callers change them on the returned copy.
SoundCue Cue(const char* clip, float volume, int priority, bool positional = true) {
  SoundCue cue;
  cue.clip = clip;
  cue.volume = volume;
  cue.priority = priority;
  cue.positional = positional;
  return cue;
}

// Starts from a positional Cue and takes the pitch jitter out. With autoPlay left false, the loop
// waits for game code to start it, as the wall run does.
SoundCue Loop(const char* clip, float volume, int priority, bool autoPlay = false) {
  SoundCue cue = Cue(clip, volume, priority);
  cue.loop = true;
  cue.pitchJitter = 0.0f;
  cue.autoPlay = autoPlay;
  return cue;
}

// Takes the cue by value and returns the changed copy, so it can wrap a Cue call in place.
SoundCue Far(SoundCue cue) {
  cue.minDistance = 12.0f;
  cue.maxDistance = 100.0f;
  return cue;
}

// Reuses an emitter that is already there, so an enemy given both weapon and body sounds holds all
// its cues in one component.
SoundEmitter& EmitterOf(platform::GameObject& go) {
  if (auto* e = go.GetComponent<SoundEmitter>()) return *e;
  return *go.AddComponent<SoundEmitter>();
}

}  // namespace

void AddArrowSounds(platform::GameObject& arrow, ArrowSound kind) {
  SoundEmitter& e = EmitterOf(arrow);
  // The bow is at the listener's cheek: these play flat, not from a point.
  e.SetCue("draw", Cue("bow_draw", 0.3f, kPlayer, false));
  e.SetCue("release", Cue("bow_release", 1.0f, kPlayer, false));
  e.SetCue("flight", Cue("arrow_flight", 0.35f, kPlayer));
  // The hit is what the shot was for: heard at full level over a longer reach.
  e.SetCue("hit_flesh", Far(Cue("hit_flesh", 1.0f, kPlayer)));
  e.SetCue("head_shot", Far(Cue("head_shot", 1.0f, kPlayer)));
  e.SetCue("hit_ground", Far(Cue("hit_ground", 0.8f, kPlayer)));
  // A freeze arrow sets "hit_ground" again with the freezing clip, so this line must stay after
  // the common one. The other kinds use the common table unchanged.
  if (kind == ArrowSound::Freeze) e.SetCue("hit_ground", Far(Cue("freeze", 0.8f, kPlayer)));
}

void AddEnemyWeaponSounds(platform::GameObject& enemy, bool bow) {
  EmitterOf(enemy).SetCue(
      "shot", bow ? Cue("enemy_bow_shot", 0.9f, kThreat) : Cue("enemy_gunshot", 0.9f, kThreat));
}

void AddEnemyBodySounds(platform::GameObject& enemy) {
  SoundEmitter& e = EmitterOf(enemy);
  e.SetCue("burst", Cue("part_burst", 0.9f, kWorld));
  e.SetCue("fall", Cue("ragdoll_fall", 0.8f, kWorld));
  e.SetCue("burn", Cue("burn", 0.8f, kWorld));
  e.SetCue("freeze", Cue("freeze", 0.8f, kWorld));
}

void AddArmorSounds(platform::GameObject& piece, bool giant) {
  // The clank of a giant's armour and the ring of ordinary armour both use the player's priority
  // and the long reach, like the arrow's own hits.
  EmitterOf(piece).SetCue("struck", giant ? Far(Cue("giant_clank", 1.0f, kPlayer))
                                          : Far(Cue("hit_metal", 0.9f, kPlayer)));
}

void AddIncomingSounds(platform::GameObject& projectile, bool arrow) {
  SoundEmitter& e = EmitterOf(projectile);
  // Passes and hits happen at the archer, where the listener is, so they play flat.
  e.SetCue("pass", arrow ? Cue("arrow_pass", 0.8f, kThreat, false)
                         : Cue("bullet_pass", 0.8f, kThreat, false));
  e.SetCue("hit", Cue("archer_hit", 1.0f, kThreat, false));
}

void AddPropSounds(platform::GameObject& prop, PropSound kind) {
  SoundEmitter& e = EmitterOf(prop);
  // The dynamite case has braces of its own because C++ does not let a switch jump past an
  // initialised local into a later case.
  switch (kind) {
    case PropSound::Crate:
      e.SetCue("struck", Cue("hit_wood", 0.9f, kWorld));
      e.SetCue("break", Cue("crate_break", 1.0f, kWorld));
      break;
    case PropSound::Barrel:
      e.SetCue("struck", Cue("hit_wood", 0.9f, kWorld));
      e.SetCue("break", Cue("barrel_break", 1.0f, kWorld));
      break;
    case PropSound::Dynamite:
      e.SetCue("struck", Cue("hit_wood", 0.7f, kWorld));
      {
        // Hisses by itself, heard only near it.
        SoundCue fuse = Loop("fuse", 0.25f, kAmbient, true);
        fuse.minDistance = 2.0f;
        fuse.maxDistance = 20.0f;
        e.SetCue("fuse", fuse);
      }
      break;
    case PropSound::ArrowBox:
      e.SetCue("struck", Cue("hit_wood", 0.8f, kWorld));
      // Played flat and at interface priority: the pickup is feedback to the player rather than a
      // sound of the scene.
      e.SetCue("pickup", Cue("arrow_pickup", 1.0f, kInterface, false));
      break;
    case PropSound::Fire:
      e.SetCue("burn", Loop("burn", 0.5f, kAmbient, true));
      break;
  }
}

void AddBlastSounds(platform::GameObject& blast, bool freeze) {
  SoundCue cue = freeze ? Cue("freeze", 1.0f, kThreat) : Cue("explosion", 1.0f, kThreat);
  // A blast carries from 8 to 120, further than the 12 to 100 that Far gives the arrow hits at its
  // outer end.
  cue.minDistance = 8.0f;
  cue.maxDistance = 120.0f;
  EmitterOf(blast).SetCue("blast", cue);
}

void AddArcherSounds(platform::GameObject& archer) {
  SoundEmitter& e = EmitterOf(archer);
  SoundCue step = Cue("footstep", 0.5f, kAmbient, false);
  step.pitchJitter = 0.1f;
  e.SetCue("step", step);
  e.SetCue("jump", Cue("jump", 0.7f, kPlayer, false));
  e.SetCue("land", Cue("land", 0.8f, kPlayer, false));
  SoundCue wall = Loop("wall_run", 0.6f, kPlayer);
  // Loop makes positional cues; this one belongs to the archer, so it is turned flat like the
  // steps and the jump.
  wall.positional = false;
  e.SetCue("wall_run", wall);
}

void AddInterfaceSounds(platform::GameObject& canvas) {
  SoundEmitter& e = EmitterOf(canvas);
  SoundCue click = Cue("ui_click", 0.7f, kInterface, false);
  click.pitchJitter = 0.0f;
  e.SetCue("click", click);
  e.SetCue("coin", Cue("coin", 0.6f, kInterface, false));
  e.SetCue("win", Cue("win_stinger", 1.0f, kInterface, false));
  e.SetCue("lose", Cue("lose_stinger", 1.0f, kInterface, false));
  SoundCue play = Cue("music_play", 0.45f, kInterface, false);
  // Marks the cue as music; the two tracks are otherwise flat cues at a volume below the stingers.
  play.music = true;
  e.SetCue("music_play", play);
  SoundCue result = Cue("music_result", 0.45f, kInterface, false);
  result.music = true;
  e.SetCue("music_result", result);
}

void AddCarSounds(platform::GameObject& car) {
  SoundEmitter& e = EmitterOf(car);
  e.SetCue("engine", Loop("car_engine", 0.7f, kWorld, true));
  e.SetCue("shot", Cue("car_cannon", 1.0f, kThreat));
}

void AddHelicopterSounds(platform::GameObject& helicopter) {
  SoundEmitter& e = EmitterOf(helicopter);
  SoundCue rotor = Loop("heli_rotor", 0.7f, kWorld, true);
  // The rotor is heard from further off than any other cue here, up to 150.
  rotor.minDistance = 10.0f;
  rotor.maxDistance = 150.0f;
  e.SetCue("rotor", rotor);
  e.SetCue("shot", Cue("heli_gun", 1.0f, kThreat));
}

}  // namespace content

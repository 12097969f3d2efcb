#pragma once
// The sounds an object makes, as data on its template: named cues ("release", "hit_wood",
// "shot", "break", ...) each naming a clip and how to play it. Game rules only say which
// moment happened (`SoundEmitter::PlayOn(object, "hit_wood")`); the template decides what,
// if anything, is heard. Positional cues play where the object is and follow it while they
// sound; looping cues play until stopped, and stop when the object is disabled or destroyed.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"

namespace platform {

class GameObject;

struct SoundCue {
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  float pitchJitter = 0.04f;
  int priority = 0;
  bool positional = true;
  bool loop = false;
  // Played on the music channel (cross-fading from the loop before), never positional.
  bool music = false;
  // Starts by itself when the object starts (an engine, a rotor, a fire).
  bool autoPlay = false;
  float minDistance = 4.0f;
  float maxDistance = 70.0f;
};

class SoundEmitter : public Component {
 public:
  SoundEmitter& SetCue(std::string name, SoundCue cue);
  const SoundCue* Cue(std::string_view name) const;
  std::vector<std::string> CueNames() const;

  // Plays the cue (a loop already playing keeps playing); 0 when there is no such cue.
  VoiceId Play(std::string_view cue);
  // Cuts the cue's last voice short (the bow's creak when the string goes).
  void Stop(std::string_view cue);
  bool IsPlaying(std::string_view cue) const;

  // The emitter on `object` or the nearest of its parents, if any.
  static SoundEmitter* Of(GameObject& object);
  // Plays `cue` of that emitter; nothing when the object has no emitter or no such cue.
  static VoiceId PlayOn(GameObject* object, std::string_view cue);
  static void StopOn(GameObject* object, std::string_view cue);

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::string name;
    SoundCue cue;
    VoiceId voice = 0;  // the cue's last voice
  };
  Entry* Find(std::string_view name);
  const Entry* Find(std::string_view name) const;
  void StopLoops();
  // Every change of a cue's voice goes through here, so that the count stays right.
  void SetVoice(Entry& e, VoiceId voice);

  std::vector<Entry> cues_;
  int voices_ = 0;  // cues with a voice
};

}  // namespace platform

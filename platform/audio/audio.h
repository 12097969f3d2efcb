#pragma once
// The engine's sound mixer, one per world: clips loaded by name, one-shot and looping
// voices with volume and pitch, positional voices (quieter with distance, panned from the
// listener, which sits on the active camera), a limit on voices where a new sound takes
// the place of the least important one, a music channel that cross-fades from one loop to
// the next, a master mute and a pause.
//
// The books are kept here in game time; a backend only plays what they say. Headless
// runs and tests keep the null backend (nothing is mixed); the front ends install a
// device one, and a recording backend mixes each frame into a WAV file. Nothing here
// draws from the world's random source or touches the simulation.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/math/math.h"
#include "platform/scene/world_system.h"

namespace platform {

class World;

// How to play a clip.
struct SoundParams {
  float volume = 1.0f;
  float pitch = 1.0f;
  // Each play picks its pitch in [pitch - jitter, pitch + jitter] (the mixer's own
  // sequence, never the game's random source).
  float pitchJitter = 0.0f;
  // Who keeps a voice when all are taken: higher wins; equal priorities give way to the
  // newer sound.
  int priority = 0;
  bool loop = false;
  // Positional voices are attenuated and panned from the listener.
  bool positional = false;
  Vector3 position{0.0f};
  // Full level up to `minDistance`, then falling off as minDistance / distance, silent
  // from `maxDistance` on.
  float minDistance = 3.0f;
  float maxDistance = 60.0f;
};

using VoiceId = uint32_t;  // 0 is no voice

class Audio : public WorldSystem {
 public:
  static constexpr int kDefaultVoices = 16;
  // Two more slots beyond the voice limit hold the music (the loop fading out and the
  // one fading in).
  static constexpr int kMusicSlots = 2;

  explicit Audio(World& world);
  ~Audio() override;
  SystemPriority priority() const override { return SystemPriority::kAudio; }

  // --- set-up -------------------------------------------------------------------------
  // Replaces the backend; clips loaded so far are handed to the new one.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // Whether voices that move while they play are heard moving (not with the null
  // backend): emitters need not tell the mixer where they went when they are not.
  bool voicePositionsHeard() const { return hearsUpdates_; }
  // The most voices sounding at once (music aside). Set before the first sound plays.
  void SetVoiceLimit(int voices);
  int voiceLimit() const { return voiceLimit_; }

  // Loads `path` (a WAV file) as the clip `name`. False, with `error`, when it cannot.
  bool LoadClip(const std::string& name, const std::filesystem::path& path, std::string& error);
  // Loads every *.wav of a folder, named by file name without the extension; returns how
  // many loaded (a file that fails is logged and skipped).
  int LoadClipsIn(const std::filesystem::path& folder);
  bool HasClip(std::string_view name) const;
  // Seconds of a loaded clip at pitch 1 (0 when there is no such clip).
  float ClipSeconds(std::string_view name) const;

  // --- voices -------------------------------------------------------------------------
  // Plays a loaded clip; returns 0 when there is no such clip or every voice is busy with
  // something more important.
  VoiceId Play(std::string_view clip, const SoundParams& params = {});
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  // Moves a positional voice (a loop following its object).
  void SetVoicePosition(VoiceId voice, const Vector3& position);
  void SetVoiceVolume(VoiceId voice, float volume);
  void StopAll();
  int activeVoices() const;
  // Sounds refused or cut short for lack of a voice, since the world began.
  int64_t stolenVoices() const { return stolen_; }
  int64_t refusedVoices() const { return refused_; }
  // Every sound started, in order: (frame, clip). Tests read it; kept short.
  struct Started {
    int64_t frame;
    std::string clip;
  };
  const std::vector<Started>& recentStarts() const { return recent_; }

  // --- music --------------------------------------------------------------------------
  // Cross-fades to the loop `clip` over `fadeSeconds` (the same loop keeps playing). A
  // loop asked for before its clip is loaded starts when the clip loads (clips may arrive
  // after the game has started), unless other music or a stop was asked for meanwhile.
  void PlayMusic(std::string_view clip, float fadeSeconds = 1.0f, float volume = 0.6f);
  void StopMusic(float fadeSeconds = 1.0f);
  const std::string& music() const { return music_; }

  // --- master -------------------------------------------------------------------------
  // Muted, everything goes silent at once (voices and music keep their places).
  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  // Paused (the window went to the background), the device stops and the books wait.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // The listener: the active camera's pose (taken when a positional sound starts and
  // every frame while one plays), or, with no camera or with following switched off,
  // the pose last set by hand.
  void SetListener(const Vector3& position, const Vector3& right);
  // Takes the active camera's pose now, if there is a camera.
  void FollowCamera();
  void SetFollowCamera(bool follow) { followCamera_ = follow; }
  const Vector3& listenerPosition() const { return listenerPosition_; }
  // Gain and pan of a positional sound at `position` as the listener hears it.
  VoiceMix Spatialise(const SoundParams& params, const Vector3& position) const;

  void OnAfterLateUpdate() override;
  void OnEndOfFrame() override;

 private:
  struct Voice {
    VoiceId id = 0;
    int clip = -1;
    SoundParams params;
    float pitch = 1.0f;
    double remaining = 0.0;  // seconds left (loops never end by themselves)
    float fade = 1.0f;       // music fades
    float fadeStep = 0.0f;   // change per second
    int64_t order = 0;
  };
  int FindClip(std::string_view name) const;
  int TakeSlot(int priority);
  VoiceMix MixOf(const Voice& voice) const;
  void Release(int slot);
  int SlotOf(VoiceId voice) const;
  float NextJitter();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  bool hearsUpdates_ = false;  // backend_->hearsUpdates()
  std::vector<AudioClip> clips_;
  std::unordered_map<std::string, int> clipIndex_;
  int voiceLimit_ = kDefaultVoices;
  std::vector<Voice> voices_;  // voiceLimit_ + kMusicSlots
  VoiceId nextId_ = 1;
  int64_t order_ = 0;
  int64_t stolen_ = 0;
  int64_t refused_ = 0;
  std::vector<Started> recent_;
  std::string music_;
  int musicSlot_ = -1;
  // Music asked for before its clip was loaded, with its fade and volume.
  std::string pendingMusic_;
  float pendingFade_ = 0.0f;
  float pendingVolume_ = 0.0f;
  bool muted_ = false;
  bool paused_ = false;
  bool followCamera_ = true;
  Vector3 listenerPosition_{0.0f};
  Vector3 listenerRight_{1.0f, 0.0f, 0.0f};
  uint32_t jitterState_ = 0x9e3779b9u;
  std::vector<std::string> missingLogged_;
};

}  // namespace platform

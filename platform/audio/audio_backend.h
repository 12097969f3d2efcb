#pragma once
// Where the mixer's voices end up. The `Audio` system keeps the books (which voice plays
// which clip, for how long, how loud, where) and tells a backend only what changed: a
// device backend plays it, the null backend (headless runs and tests) does nothing at all.

#include <cstdint>

namespace platform {

struct AudioClip;

// How one voice sounds right now: gain in [0, 1] after attenuation, pan in [-1, 1]
// (left to right) and pitch as a playback-rate factor.
struct VoiceMix {
  float gain = 1.0f;
  float pan = 0.0f;
  float pitch = 1.0f;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The mixer's output rate (clips keep their own; the mixer resamples them).
  virtual int sampleRate() const { return 44100; }
  // Called once per clip, in load order; `clipIndex` then names it.
  virtual void AddClip(int clipIndex, const AudioClip& clip) = 0;
  // Starts `clipIndex` on voice `slot` (replacing whatever it played).
  virtual void Start(int slot, int clipIndex, const VoiceMix& mix, bool loop) = 0;
  virtual void Update(int slot, const VoiceMix& mix) = 0;
  virtual void Stop(int slot) = 0;
  // 0 silences everything at once; 1 is full level.
  virtual void SetMasterGain(float gain) = 0;
  virtual void SetPaused(bool paused) = 0;
  // End of a frame that lasted `seconds`: a backend that mixes on the caller's thread
  // (the recording one) mixes that much here.
  virtual void EndFrame(double /*seconds*/) {}
  // False when nothing told to a playing voice (Update) is ever heard: the mixer then
  // skips working out how voices sound while they play. Starts and stops still arrive.
  virtual bool hearsUpdates() const { return true; }
};

// Mixes into nothing: keeps a headless run as fast as it is without sound.
class NullAudioBackend final : public AudioBackend {
 public:
  void AddClip(int, const AudioClip&) override {}
  void Start(int, int, const VoiceMix&, bool) override {}
  void Update(int, const VoiceMix&) override {}
  void Stop(int) override {}
  void SetMasterGain(float) override {}
  void SetPaused(bool) override {}
  bool hearsUpdates() const override { return false; }
};

}  // namespace platform

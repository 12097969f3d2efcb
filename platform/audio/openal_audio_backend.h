#pragma once
// Plays the mixer's voices through OpenAL (OpenAL Soft on the desktop, the browser's Web
// Audio under Emscripten): one source per voice slot, one buffer per clip. Gain and pan
// arrive worked out by `Audio`, so sources are listener-relative and unattenuated.
//
// `OpenRecording` opens OpenAL Soft's loopback device instead of a sound card: nothing is
// heard, and every EndFrame mixes exactly that frame's length of samples on the caller's
// thread into a stereo WAV file, so a recording lines up sample for sample with game time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/wav_writer.h"

namespace platform {

class OpenAlAudioBackend : public AudioBackend {
 public:
  // The default output device with `slots` sources; null (with `error`) when none opens.
  static std::unique_ptr<OpenAlAudioBackend> OpenDevice(int slots, std::string& error);
  // The loopback device writing to `wavPath`; null (with `error`) when OpenAL has no
  // loopback or the file cannot be written.
  static std::unique_ptr<OpenAlAudioBackend> OpenRecording(int slots,
                                                           const std::filesystem::path& wavPath,
                                                           std::string& error);
  ~OpenAlAudioBackend() override;

  int sampleRate() const override { return sampleRate_; }
  void AddClip(int clipIndex, const AudioClip& clip) override;
  void Start(int slot, int clipIndex, const VoiceMix& mix, bool loop) override;
  void Update(int slot, const VoiceMix& mix) override;
  void Stop(int slot) override;
  void SetMasterGain(float gain) override;
  void SetPaused(bool paused) override;
  void EndFrame(double seconds) override;

  // Samples (per channel) mixed into the recording so far.
  int64_t recordedFrames() const { return rendered_; }

 private:
  OpenAlAudioBackend() = default;
  bool CreateContext(const int* attributes, int slots, std::string& error);
  void Apply(unsigned source, const VoiceMix& mix);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  int sampleRate_ = 44100;
  std::vector<unsigned> sources_;
  std::vector<unsigned> buffers_;
  bool paused_ = false;
  // The recording.
  void (*render_)(void*, void*, int) = nullptr;
  std::unique_ptr<WavWriter> writer_;
  double recordedSeconds_ = 0.0;
  int64_t rendered_ = 0;
  std::vector<float> mixed_;
  std::vector<int16_t> block_;
};

}  // namespace platform

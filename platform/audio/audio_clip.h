#pragma once
// A sound clip held in memory: mono 16-bit samples at the file's own rate (the mixer
// resamples as it plays). Clips come from WAV files only (read and converted by SDL), so
// every front end, the browser's included, can load them with nothing but SDL.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
  std::string name;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // mono
  float seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                          : 0.0f;
  }
};

// Reads a WAV file and converts it to mono 16-bit, keeping its rate. Returns false with
// `error` filled when the file is missing, not a WAV file, or empty.
bool LoadWavClip(const std::filesystem::path& path, AudioClip& clip, std::string& error);

}  // namespace platform

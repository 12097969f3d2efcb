#pragma once
// Writes 16-bit PCM to a WAV file as it comes; the sizes in the header are filled in when
// the writer closes.

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace platform {

class WavWriter {
 public:
  WavWriter(const std::filesystem::path& path, int sampleRate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool ok() const { return static_cast<bool>(out_); }
  // `frames` samples per channel, interleaved.
  void Write(const int16_t* samples, int64_t frames);
  void Close();

 private:
  void WriteHeader();

  std::ofstream out_;
  int sampleRate_;
  int channels_;
  int64_t frames_ = 0;
  bool closed_ = false;
};

}  // namespace platform

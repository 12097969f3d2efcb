/*
 * ReadWav loads a whole file into a Wav, and FirstLoud, Peak and Rms then measure stretches of it.
 * Positions count frames, one sample per channel, so seconds times rate gives a frame. A file
 * shorter than its header or without the RIFF tag gives a Wav with no channels, for which the
 * three return -1, 0 and 0.
 */
#pragma once
// Reads back the 16-bit WAV files the mixer records, for tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace audio_test {

struct Wav {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  int64_t frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
  int16_t at(int64_t frame, int channel) const {
    return samples[static_cast<size_t>(frame * channels + channel)];
  }
};

inline uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline Wav ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  Wav wav;
  // The offsets below hold only for the plain 44-byte header: channels at 22, rate at 24, data
  // size at 40, samples from 44.
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return wav;
  wav.channels = bytes[22] | (bytes[23] << 8);
  wav.rate = static_cast<int>(Le32(&bytes[24]));
  const uint32_t size = Le32(&bytes[40]);
  // The stated size is cut to the bytes really there, so a file cut short still reads; halving
  // drops an odd last byte.
  const size_t n = std::min<size_t>(size, bytes.size() - 44) / 2;
  wav.samples.resize(n);
  std::memcpy(wav.samples.data(), &bytes[44], n * 2);
  return wav;
}

// The first frame from `from` on where any channel's magnitude passes `threshold`; -1 if none.
inline int64_t FirstLoud(const Wav& wav, int64_t from, int threshold) {
  for (int64_t f = std::max<int64_t>(from, 0); f < wav.frames(); ++f)
    for (int c = 0; c < wav.channels; ++c)
      if (std::abs(wav.at(f, c)) > threshold) return f;
  return -1;
}

inline int Peak(const Wav& wav, int64_t from, int64_t to) {
  int peak = 0;
  for (int64_t f = std::max<int64_t>(from, 0); f < std::min(to, wav.frames()); ++f)
    for (int c = 0; c < wav.channels; ++c)
      peak = std::max(peak, std::abs(static_cast<int>(wav.at(f, c))));
  return peak;
}

inline double Rms(const Wav& wav, int64_t from, int64_t to, int channel) {
  double sum = 0.0;
  int64_t n = 0;
  for (int64_t f = std::max<int64_t>(from, 0); f < std::min(to, wav.frames()); ++f, ++n)
    sum += static_cast<double>(wav.at(f, channel)) * wav.at(f, channel);
  // An empty stretch gives 0 instead of dividing by zero.
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

}  // namespace audio_test

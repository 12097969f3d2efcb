/*
 * The constructor lays down a 44-byte header with zero sizes, each write appends samples and adds
 * to the frame count, and closing seeks back to write the header again with the final count. The
 * header has a fixed length, so the second one covers the first exactly and leaves the samples
 * alone. The destructor closes too, which makes an explicit close optional.
 */
#include "platform/audio/wav_writer.h"

#include <array>

namespace platform {
namespace {

// Shifts take the low byte first, so the field is little-endian on disk whatever the machine:
// 0x01020304 goes out as 04 03 02 01.
void Put32(std::ofstream& out, uint32_t v) {
  const std::array<char, 4> b = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                                 static_cast<char>((v >> 16) & 0xff),
                                 static_cast<char>((v >> 24) & 0xff)};
  out.write(b.data(), 4);
}

void Put16(std::ofstream& out, uint16_t v) {
  const std::array<char, 2> b = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.write(b.data(), 2);
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRate, int channels)
    : out_(path, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate), channels_(channels) {
  if (out_) WriteHeader();
}

WavWriter::~WavWriter() {
  Close();
}

void WavWriter::WriteHeader() {
  const auto dataBytes = static_cast<uint32_t>(frames_ * channels_ * 2);
  out_.seekp(0);
  out_.write("RIFF", 4);
  // RIFF's size leaves out its own first 8 bytes: 44 + data - 8.
  Put32(out_, 36 + dataBytes);
  out_.write("WAVEfmt ", 8);
  Put32(out_, 16);
  Put16(out_, 1);  // PCM
  Put16(out_, static_cast<uint16_t>(channels_));
  Put32(out_, static_cast<uint32_t>(sampleRate_));
  // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
  Put32(out_, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
  Put16(out_, static_cast<uint16_t>(channels_ * 2));
  Put16(out_, 16);
  out_.write("data", 4);
  Put32(out_, dataBytes);
}

void WavWriter::Write(const int16_t* samples, int64_t frames) {
  if (!out_ || closed_ || frames <= 0) return;
  // Little-endian on every machine this game runs on (x86, ARM, WebAssembly).
  out_.write(reinterpret_cast<const char*>(samples),
             static_cast<std::streamsize>(frames * channels_ * 2));
  frames_ += frames;
}

void WavWriter::Close() {
  if (closed_) return;
  closed_ = true;
  if (!out_) return;
  WriteHeader();
  out_.close();
}

}  // namespace platform

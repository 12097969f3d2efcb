/*
 * Reads a WAV file through SDL, converts it to mono signed 16-bit at the file's own rate and
 * copies the samples into an AudioClip. The clip is written only after every step that can fail
 * has passed, so a failed load leaves the caller's clip untouched.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>

namespace platform {

bool LoadWavClip(const std::filesystem::path& path, AudioClip& clip, std::string& error) {
  SDL_AudioSpec layout{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.string().c_str(), &layout, &data, &length)) {
    error = path.string() + ": " + SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt{};
  const int built = SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq,
                                      AUDIO_S16SYS, 1, layout.freq);
  if (built < 0) {
    error = path.string() + ": " + SDL_GetError();
    SDL_FreeWAV(data);
    return false;
  }
  // SDL converts in place, so the buffer has room for the widest intermediate step: len_mult times
  // the source length.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  if (!buffer.empty()) std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
    error = path.string() + ": " + SDL_GetError();
    return false;
  }
  // A `built` of 0 means the file already has the wanted format: nothing ran, len_cvt was not
  // filled in, and the source length holds.
  const size_t bytes = built == 1 ? static_cast<size_t>(cvt.len_cvt) : length;
  if (bytes < sizeof(int16_t)) {
    error = path.string() + ": the file holds no samples";
    return false;
  }
  clip.name = path.stem().string();
  clip.sampleRate = layout.freq;
  clip.samples.resize(bytes / sizeof(int16_t));
  std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(int16_t));
  return true;
}

}  // namespace platform

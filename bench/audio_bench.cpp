// What sound costs a frame: the mixer's books on the null backend (headless runs) with a
// busy set of voices, and the same frames mixed for real by the recording backend
// (OpenAL's loopback), which is what a sound card's thread does in a window run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/content_directory.h"
#include "platform/audio/audio.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/scene/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::filesystem::path SoundsDir() {
  return content::ContentDirectory() / "sounds";
}

// Frames with a new positional sound every third frame and a music loop, voices full.
void RunFrames(benchmark::State& state, bool mixForReal) {
  platform::World world;
  platform::Audio& audio = world.GetSystem<platform::Audio>();
  const auto wav = std::filesystem::temp_directory_path() / "archery-audio-bench.wav";
  if (mixForReal) {
    std::string error;
    auto recording = platform::OpenAlAudioBackend::OpenRecording(
        audio.voiceLimit() + platform::Audio::kMusicSlots, wav, error);
    if (!recording) {
      state.SkipWithError(error.c_str());
      return;
    }
    audio.SetBackend(std::move(recording));
  }
  if (audio.LoadClipsIn(SoundsDir()) == 0) {
    state.SkipWithError("no sounds in content/sounds");
    return;
  }
  audio.PlayMusic("music_play", 0.0f);
  const char* clips[] = {"hit_wood", "footstep", "enemy_gunshot", "arrow_flight", "coin"};
  int frame = 0;
  for (auto _ : state) {
    if (frame % 3 == 0) {
      platform::SoundParams p;
      p.positional = true;
      p.position = platform::Vector3(static_cast<float>(frame % 11) - 5.0f, 0.0f, 8.0f);
      audio.Play(clips[frame % 5], p);
    }
    world.RunFrames(1, kDt);
    ++frame;
  }
  state.counters["voices"] = audio.activeVoices();
  audio.SetBackend(nullptr);
  std::error_code ec;
  std::filesystem::remove(wav, ec);
}

void BM_AudioBooksPerFrame(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_AudioBooksPerFrame);

void BM_AudioMixedPerFrame(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_AudioMixedPerFrame);

}  // namespace

// The mixer's books: voices taken and given back, the voice limit and who gives way,
// distance and pan from the listener, the music's cross-fade, mute and pause, and clips
// read from WAV files. A backend that records what it was told stands in for a device;
// the recording backend (OpenAL's loopback) checks what is actually mixed.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/audio/sound_emitter.h"
#include "platform/audio/wav_writer.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "tests/audio/wav_reading.h"

namespace {

using platform::Audio;
using platform::SoundParams;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// Remembers the last thing told to each slot.
class ScriptBackend : public platform::AudioBackend {
 public:
  struct Slot {
    int clip = -1;
    platform::VoiceMix mix;
    bool loop = false;
    bool playing = false;
  };
  std::map<int, Slot> slots;
  std::vector<int> clipsAdded;
  float master = 1.0f;
  bool paused = false;

  void AddClip(int clip, const platform::AudioClip&) override { clipsAdded.push_back(clip); }
  void Start(int slot, int clip, const platform::VoiceMix& mix, bool loop) override {
    slots[slot] = {clip, mix, loop, true};
  }
  void Update(int slot, const platform::VoiceMix& mix) override { slots[slot].mix = mix; }
  void Stop(int slot) override { slots[slot].playing = false; }
  void SetMasterGain(float gain) override { master = gain; }
  void SetPaused(bool p) override { paused = p; }
};

// A folder of tone clips made for the test.
struct AudioFixture : testing::Test {
  std::filesystem::path dir;
  platform::World world;
  Audio* audio = nullptr;
  ScriptBackend* script = nullptr;

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("archery-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    WriteTone("short", 0.1f, 440.0f);
    WriteTone("long", 1.0f, 330.0f);
    WriteTone("loop", 0.5f, 220.0f);
    audio = &world.GetSystem<Audio>();
    auto backend = std::make_unique<ScriptBackend>();
    script = backend.get();
    audio->SetBackend(std::move(backend));
    EXPECT_EQ(audio->LoadClipsIn(dir), 3);
  }
  void TearDown() override {
    audio->SetBackend(nullptr);
    std::filesystem::remove_all(dir);
  }
  void WriteTone(const std::string& name, float seconds, float hz, int rate = 22050) {
    platform::WavWriter w(dir / (name + ".wav"), rate, 1);
    std::vector<int16_t> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
      s[i] =
          static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    w.Write(s.data(), static_cast<int64_t>(s.size()));
  }
  void Run(int frames) { world.RunFrames(frames, kFrame); }
};

TEST_F(AudioFixture, ClipsLoadFromWavAtTheirOwnRateAndBadFilesAreRefused) {
  EXPECT_NEAR(audio->ClipSeconds("long"), 1.0f, 0.002f);
  EXPECT_NEAR(audio->ClipSeconds("short"), 0.1f, 0.002f);
  WriteTone("fast", 0.25f, 440.0f, 48000);
  std::string loadError;
  ASSERT_TRUE(audio->LoadClip("fast", dir / "fast.wav", loadError)) << loadError;
  EXPECT_NEAR(audio->ClipSeconds("fast"), 0.25f, 0.001f);
  std::ofstream(dir / "broken.wav") << "not a wave file";
  std::string error;
  EXPECT_FALSE(audio->LoadClip("broken", dir / "broken.wav", error));
  EXPECT_THAT(error, testing::HasSubstr("broken.wav"));
  EXPECT_FALSE(audio->LoadClip("missing", dir / "missing.wav", error));
  EXPECT_FALSE(audio->HasClip("broken"));
  // Unknown clips play nothing and take no voice.
  EXPECT_EQ(audio->Play("no_such_sound"), 0u);
  EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(AudioFixture, AOneShotGivesItsVoiceBackWhenItEndsAndPitchStretchesIt) {
  SoundParams slow;
  slow.pitch = 0.5f;  // twice as long
  const platform::VoiceId normal = audio->Play("short");
  const platform::VoiceId stretched = audio->Play("short", slow);
  ASSERT_NE(normal, 0u);
  ASSERT_NE(stretched, 0u);
  EXPECT_EQ(audio->activeVoices(), 2);
  Run(9);  // 0.15 s
  EXPECT_FALSE(audio->IsPlaying(normal));
  EXPECT_TRUE(audio->IsPlaying(stretched));
  Run(4);  // 0.217 s
  EXPECT_FALSE(audio->IsPlaying(stretched));
  EXPECT_EQ(audio->activeVoices(), 0);
  SoundParams loop;
  loop.loop = true;
  const platform::VoiceId looping = audio->Play("loop", loop);
  Run(120);
  EXPECT_TRUE(audio->IsPlaying(looping));
  audio->Stop(looping);
  EXPECT_FALSE(audio->IsPlaying(looping));
}

TEST_F(AudioFixture, AtTheVoiceLimitTheLeastImportantOldestVoiceGivesWay) {
  audio->SetVoiceLimit(3);
  auto play = [&](int priority) {
    SoundParams p;
    p.priority = priority;
    return audio->Play("long", p);
  };
  const platform::VoiceId low1 = play(0);
  const platform::VoiceId high = play(5);
  const platform::VoiceId low2 = play(0);
  ASSERT_EQ(audio->activeVoices(), 3);
  // A new low sound takes the oldest low voice; a lower one is refused.
  const platform::VoiceId low3 = play(0);
  EXPECT_NE(low3, 0u);
  EXPECT_FALSE(audio->IsPlaying(low1));
  EXPECT_TRUE(audio->IsPlaying(low2));
  EXPECT_EQ(play(-1), 0u);
  EXPECT_EQ(audio->refusedVoices(), 1);
  // Two important ones push out both low ones, never the first important one.
  EXPECT_NE(play(5), 0u);
  EXPECT_NE(play(5), 0u);
  EXPECT_FALSE(audio->IsPlaying(low2));
  EXPECT_FALSE(audio->IsPlaying(low3));
  EXPECT_TRUE(audio->IsPlaying(high));
  EXPECT_EQ(audio->stolenVoices(), 3);
  EXPECT_EQ(audio->activeVoices(), 3);
}

TEST_F(AudioFixture, PositionalVoicesFadeWithDistanceAndPanFromTheListener) {
  audio->SetListener(Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f));
  SoundParams p;
  p.positional = true;
  p.minDistance = 2.0f;
  p.maxDistance = 50.0f;
  struct Case {
    Vector3 at;
    float gain;
    float pan;
  };
  const Case cases[] = {
      {Vector3(0, 0, 1), 1.0f, 0.0f},                  // inside the full-level distance, ahead
      {Vector3(0, 0, 8), 0.25f, 0.0f},                 // min / distance
      {Vector3(8, 0, 0), 0.25f, 0.8f},                 // to the right, never fully in one ear
      {Vector3(-4, 0, 0), 0.5f, -0.8f},                // to the left
      {Vector3(0, 0, 45), 2.0f / 45.0f * 0.5f, 0.0f},  // half-way through the last fade
      {Vector3(0, 0, 60), 0.0f, 0.0f},                 // out of reach
  };
  for (const Case& c : cases) {
    const platform::VoiceMix mix = audio->Spatialise(p, c.at);
    EXPECT_NEAR(mix.gain, c.gain, 1e-3f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(mix.pan, c.pan, 1e-3f) << c.at.x << "," << c.at.z;
  }
  // A playing voice follows the listener's moves.
  p.position = Vector3(4, 0, 0);
  p.loop = true;
  const platform::VoiceId v = audio->Play("loop", p);
  ASSERT_NE(v, 0u);
  int slot = -1;
  for (auto& [s, state] : script->slots)
    if (state.playing) slot = s;
  ASSERT_GE(slot, 0);
  EXPECT_NEAR(script->slots[slot].mix.pan, 0.8f, 1e-3f);
  audio->SetVoicePosition(v, Vector3(-4, 0, 0));
  Run(1);
  EXPECT_NEAR(script->slots[slot].mix.pan, -0.8f, 1e-3f);
  EXPECT_NEAR(script->slots[slot].mix.gain, 0.5f, 1e-3f);
}

TEST_F(AudioFixture, MusicCrossFadesFromOneLoopToTheNext) {
  audio->PlayMusic("loop", 0.5f, 1.0f);
  EXPECT_EQ(audio->music(), "loop");
  Run(30);  // faded in
  audio->PlayMusic("long", 0.5f, 1.0f);
  Run(15);  // half-way: both sound, at about half level each
  std::vector<float> gains;
  for (auto& [s, state] : script->slots)
    if (state.playing) gains.push_back(state.mix.gain);
  ASSERT_EQ(gains.size(), 2u);
  EXPECT_NEAR(gains[0], 0.5f, 0.06f);
  EXPECT_NEAR(gains[1], 0.5f, 0.06f);
  Run(16);
  int playing = 0;
  for (auto& [s, state] : script->slots)
    if (state.playing) {
      ++playing;
      EXPECT_EQ(state.clip, 0);  // "long", first of the clips in name order
      EXPECT_TRUE(state.loop);
      EXPECT_NEAR(state.mix.gain, 1.0f, 1e-4f);
    }
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(audio->activeVoices(), 0) << "music stays outside the voice limit";
  // The same loop asked again keeps playing; stopping fades it out.
  audio->PlayMusic("long", 0.5f, 1.0f);
  audio->StopMusic(0.25f);
  Run(16);
  for (auto& [s, state] : script->slots)
    EXPECT_FALSE(state.playing);
}

// Clips can arrive after the game has started (the browser build fetches them after the
// first frame): music asked for before its clip starts when the clip loads, unless other
// music or a stop came in between.
TEST_F(AudioFixture, MusicAskedForBeforeItsClipLoadsStartsWhenTheClipArrives) {
  WriteTone("later", 0.5f, 262.0f);
  WriteTone("other", 0.5f, 294.0f);
  std::string error;

  audio->PlayMusic("later", 0.0f, 0.8f);
  EXPECT_EQ(audio->music(), "");
  ASSERT_TRUE(audio->LoadClip("later", dir / "later.wav", error)) << error;
  EXPECT_EQ(audio->music(), "later");
  Run(2);
  int playing = 0;
  for (auto& [s, state] : script->slots)
    if (state.playing) {
      ++playing;
      EXPECT_TRUE(state.loop);
      EXPECT_NEAR(state.mix.gain, 0.8f, 1e-4f);
    }
  EXPECT_EQ(playing, 1);

  // Asked for, then stopped (or replaced by loaded music) before it arrives: it stays out.
  audio->StopMusic(0.0f);
  audio->PlayMusic("other", 0.0f, 1.0f);
  audio->StopMusic(0.0f);
  ASSERT_TRUE(audio->LoadClip("other", dir / "other.wav", error)) << error;
  EXPECT_EQ(audio->music(), "");
  audio->PlayMusic("never", 0.0f, 1.0f);
  audio->PlayMusic("loop", 0.0f, 1.0f);
  ASSERT_TRUE(audio->LoadClip("never", dir / "other.wav", error)) << error;
  EXPECT_EQ(audio->music(), "loop");
}

TEST_F(AudioFixture, MuteAndPauseReachTheDevice) {
  audio->SetMuted(true);
  EXPECT_EQ(script->master, 0.0f);
  audio->SetMuted(false);
  EXPECT_EQ(script->master, 1.0f);
  const platform::VoiceId v = audio->Play("short");
  audio->SetPaused(true);
  EXPECT_TRUE(script->paused);
  Run(30);
  EXPECT_TRUE(audio->IsPlaying(v)) << "a paused voice keeps its place";
  audio->SetPaused(false);
  Run(7);
  EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_F(AudioFixture, TheRecordingHoldsEachSoundFromItsFrameAndNothingWhenMuted) {
  const std::filesystem::path wav = dir / "mix.wav";
  std::string error;
  auto recording = platform::OpenAlAudioBackend::OpenRecording(
      audio->voiceLimit() + Audio::kMusicSlots, wav, error);
  ASSERT_TRUE(recording) << error;
  audio->SetBackend(std::move(recording));
  Run(10);
  SoundParams left;
  left.positional = true;
  left.position = Vector3(-3, 0, 0);
  audio->SetListener(Vector3(0.0f), Vector3(1, 0, 0));
  audio->Play("short", left);  // starts at frame 10: 0.1667 s
  Run(20);
  audio->SetMuted(true);
  audio->Play("long");
  Run(20);
  audio->SetBackend(nullptr);  // closes the file

  const audio_test::Wav mix = audio_test::ReadWav(wav);
  ASSERT_EQ(mix.channels, 2);
  ASSERT_EQ(mix.frames(), static_cast<int64_t>(std::llround(50 * kFrame * mix.rate)));
  const int64_t start = static_cast<int64_t>(std::llround(10 * kFrame * mix.rate));
  const int64_t onset = audio_test::FirstLoud(mix, 0, 200);
  EXPECT_NEAR(static_cast<double>(onset - start) / mix.rate, 0.0, 0.003);
  // Panned left: louder in the left channel.
  EXPECT_GT(audio_test::Rms(mix, start, start + 2000, 0),
            1.5 * audio_test::Rms(mix, start, start + 2000, 1));
  // After the mute, silence.
  const int64_t muted = static_cast<int64_t>(std::llround(30 * kFrame * mix.rate));
  EXPECT_EQ(audio_test::Peak(mix, muted, mix.frames()), 0);
}

// An emitter with a looping cue "hum" and a one-shot "bang".
platform::SoundEmitter* AddHumAndBang(platform::GameObject* go) {
  platform::SoundCue hum;
  hum.clip = "loop";
  hum.loop = true;
  platform::SoundCue bang;
  bang.clip = "short";
  auto* emitter = go->AddComponent<platform::SoundEmitter>();
  emitter->SetCue("hum", hum).SetCue("bang", bang);
  return emitter;
}

TEST_F(AudioFixture, AnEmitterPlaysItsCuesAndItsLoopsFollowAndStopWithTheObject) {
  platform::GameObject* go = world.CreateGameObject("Engine");
  auto* emitter = AddHumAndBang(go);
  EXPECT_EQ(platform::SoundEmitter::PlayOn(go, "nothing"), 0u);
  const platform::VoiceId loop = platform::SoundEmitter::PlayOn(go, "hum");
  EXPECT_NE(loop, 0u);
  EXPECT_EQ(emitter->Play("hum"), loop) << "a loop already playing keeps playing";
  EXPECT_NE(platform::SoundEmitter::PlayOn(go, "bang"), 0u);
  go->SetActive(false);
  EXPECT_FALSE(audio->IsPlaying(loop));
  EXPECT_EQ(audio->activeVoices(), 1) << "the one-shot plays on";
}

// A loop keeps following its object after a one-shot of the same emitter has ended, and a
// cue played again after its voice ended sounds again.
TEST_F(AudioFixture, AnEmitterLoopFollowsItsObjectAfterItsOneShotsEnd) {
  audio->SetFollowCamera(false);
  audio->SetListener(Vector3(0.0f), Vector3(1, 0, 0));
  platform::GameObject* go = world.CreateGameObject("Rotor");
  go->transform().SetPosition({10, 0, 0});
  auto* emitter = AddHumAndBang(go);
  ASSERT_NE(emitter->Play("hum"), 0u);
  ASSERT_NE(emitter->Play("bang"), 0u);
  auto loopSlot = [&]() -> const ScriptBackend::Slot* {
    for (const auto& [slot, state] : script->slots)
      if (state.loop && state.playing) return &state;
    return nullptr;
  };
  Run(2);
  ASSERT_NE(loopSlot(), nullptr);
  EXPECT_GT(loopSlot()->mix.pan, 0.0f) << "to the right";

  Run(20);  // the one-shot is over
  EXPECT_FALSE(emitter->IsPlaying("bang"));
  EXPECT_TRUE(emitter->IsPlaying("hum"));
  go->transform().SetPosition({-10, 0, 0});
  Run(2);
  ASSERT_NE(loopSlot(), nullptr);
  EXPECT_LT(loopSlot()->mix.pan, 0.0f) << "the loop followed to the left";

  emitter->Stop("hum");
  EXPECT_EQ(loopSlot(), nullptr);
  Run(2);
  EXPECT_NE(emitter->Play("bang"), 0u);
  EXPECT_TRUE(emitter->IsPlaying("bang"));
  EXPECT_NE(emitter->Play("hum"), 0u) << "a stopped loop starts again";
  Run(1);
  EXPECT_LT(loopSlot()->mix.pan, 0.0f);
}

// Headless runs keep the null backend, which hears nothing told to a playing voice: the
// mixer and the emitters then skip working out how voices sound and where they went, but
// the books (which voices play and for how long, who gave way, where the listener is) stay
// the same as with a backend that hears everything.
TEST_F(AudioFixture, TheNullBackendKeepsTheSameBooksAsOneThatHearsEverything) {
  struct Books {
    std::vector<int> active;
    std::vector<bool> hum, bang;
    std::vector<platform::VoiceId> ids;
    std::vector<Vector3> listener;
    std::vector<std::string> music;
    int64_t stolen = 0, refused = 0;
    bool operator==(const Books&) const = default;
  };
  auto play = [&](bool heard) {
    platform::World w;
    Audio& a = w.GetSystem<Audio>();
    EXPECT_FALSE(a.voicePositionsHeard()) << "a new mixer has the null backend";
    if (heard) a.SetBackend(std::make_unique<ScriptBackend>());
    EXPECT_EQ(a.voicePositionsHeard(), heard);
    a.SetVoiceLimit(2);
    EXPECT_EQ(a.LoadClipsIn(dir), 3);
    platform::GameObject* cam = w.CreateGameObject("Camera");
    cam->AddComponent<platform::Camera>();
    platform::GameObject* go = w.CreateGameObject("Rotor");
    auto* emitter = AddHumAndBang(go);
    Books b;
    b.ids.push_back(emitter->Play("hum"));
    for (int f = 0; f < 90; ++f) {
      go->transform().SetPosition({0.5f * static_cast<float>(f) - 20.0f, 0.0f, 3.0f});
      cam->transform().SetPosition({0.0f, 1.0f, 0.1f * static_cast<float>(f)});
      cam->transform().SetRotation(
          platform::math::Euler(Vector3(0.0f, static_cast<float>(f), 0.0f)));
      if (f % 3 == 0) b.ids.push_back(emitter->Play("bang"));
      if (f == 20) a.PlayMusic("long", 0.2f);
      if (f == 40) a.PlayMusic("loop", 0.3f);
      if (f == 60) a.StopMusic(0.25f);
      if (f == 70) go->SetActive(false);
      if (f == 75) go->SetActive(true);
      w.RunFrames(1, kFrame);
      b.active.push_back(a.activeVoices());
      b.hum.push_back(emitter->IsPlaying("hum"));
      b.bang.push_back(emitter->IsPlaying("bang"));
      b.listener.push_back(a.listenerPosition());
      b.music.push_back(a.music());
    }
    b.stolen = a.stolenVoices();
    b.refused = a.refusedVoices();
    return b;
  };
  const Books heard = play(true);
  const Books null = play(false);
  EXPECT_TRUE(heard.active == null.active);
  EXPECT_TRUE(heard.hum == null.hum);
  EXPECT_TRUE(heard.bang == null.bang);
  EXPECT_TRUE(heard.ids == null.ids);
  EXPECT_TRUE(heard.listener == null.listener) << "the listener follows the camera either way";
  EXPECT_TRUE(heard.music == null.music);
  EXPECT_EQ(heard.stolen, null.stolen);
  EXPECT_EQ(heard.refused, null.refused);
  EXPECT_GT(null.stolen, 0) << "the run made voices give way";
  EXPECT_NE(null.listener.front(), null.listener.back());
}

}  // namespace

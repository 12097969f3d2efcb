// What a shot sounds like, recorded: the mixer writes every frame of a scripted shot at an
// enemy into a WAV file (OpenAL's loopback device, in step with game time). The bow's
// release is heard from the frame the arrow leaves, the hit from the frame it lands; with
// the sound switch off the whole recording is silent.

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

#include "content/ground_body.h"
#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "game/core/settings.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/projectiles/arrow.h"
#include "platform/audio/audio.h"
#include "platform/audio/openal_audio_backend.h"
#include "tests/audio/wav_reading.h"
#include "tests/game/camera/aim_scene.h"
#include "tests/game/game_run.h"

namespace {

using aim_test::AimScene;
using aim_test::kButton;
using platform::Vector2;
using platform::Vector3;
namespace math = platform::math;

struct RecordedShot : AimScene {
  Enemy* enemy = nullptr;
  int deaths = 0;
  game_test::TempDir temp;
  std::filesystem::path wav;
  int framesRecorded = 0;
  int releaseFrame = -1;
  int hitFrame = -1;

  RecordedShot() { arrow = content::CommonArrowPrefab(); }

  void BuildExtras(platform::World& w) override {
    platform::GameObject* floor = w.CreateGameObject("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    content::AddGroundBody(*floor, Vector3(80, 1, 80), true);
    w.Instantiate(content::LevelPoolsPrefab());
    content::EnemySetup setup;
    platform::GameObject* go = w.Instantiate(
        content::EnemyPrefab(setup), Vector3(0.0f, 0.0f, 10.0f), math::Euler(0.0f, 180.0f, 0.0f));
    enemy = go->GetComponent<Enemy>();
  }

  void SetUp() override {
    platform::Audio& audio = world.GetSystem<platform::Audio>();
    ASSERT_GT(audio.LoadClipsIn(game_test::ContentDir() / "sounds"), 30);
    AimScene::SetUp();
    enemy->OnDead.Subscribe([this](Aggressor*) { ++deaths; });
    wav = temp.path() / "shot.wav";
    std::string error;
    auto recording = platform::OpenAlAudioBackend::OpenRecording(
        audio.voiceLimit() + platform::Audio::kMusicSlots, wav, error);
    ASSERT_TRUE(recording) << error;
    audio.SetBackend(std::move(recording));
  }

  void Step() {
    Run(1);
    ++framesRecorded;
    Arrow* flying = world.FindObjectOfType<Arrow>();
    if (releaseFrame < 0 && flying && !flying->transform().parent())
      releaseFrame = framesRecorded - 1;
    if (hitFrame < 0 && deaths > 0) hitFrame = framesRecorded - 1;
  }

  // Aims at the enemy's chest through the aim button and lets go; steps until it dies.
  void ShootTheEnemy() {
    Press();
    Step();
    for (int i = 0; i < 30 && camera->State() != CameraState::FirstView; ++i)
      Step();
    ASSERT_EQ(camera->State(), CameraState::FirstView);
    const Vector3 mark =
        enemy->GetComponent<EnemyBody>()->Body().Colliders.front()->transform().position();
    const Vector3 from = camera->Camera()->transform().position();
    const Vector3 d = mark - from;
    const float yaw = std::atan2(d.x, d.z) * math::kRad2Deg;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * math::kRad2Deg;
    const Vector2 total(yaw * 0.3f - camera->EulerY() * 0.3f, -(pitch - camera->EulerX()) * 0.3f);
    Vector2 at = kButton;
    for (int i = 0; i < 10; ++i) {
      at += total * 0.1f;
      MoveTo(at);
      Step();
    }
    Lift(at);
    for (int i = 0; i < 120 && hitFrame < 0; ++i)
      Step();
    for (int i = 0; i < 30; ++i)
      Step();
    world.GetSystem<platform::Audio>().SetBackend(nullptr);  // closes the recording
  }

  int64_t FrameStart(const audio_test::Wav& mix, int frame) const {
    return static_cast<int64_t>(std::llround(frame * aim_test::kFrame * mix.rate));
  }
  // Louder in the 5 ms from the frame's start than in the 10 ms before it.
  double Onset(const audio_test::Wav& mix, int frame) const {
    const int64_t s = FrameStart(mix, frame);
    const int64_t ms = mix.rate / 1000;
    double after = 0.0;
    double before = 0.0;
    for (int c = 0; c < mix.channels; ++c) {
      after += audio_test::Rms(mix, s, s + 5 * ms, c);
      before += audio_test::Rms(mix, s - 10 * ms, s - ms, c);
    }
    return after / std::max(before, 1.0);
  }
};

TEST_F(RecordedShot, TheReleaseAndTheHitAreHeardFromTheirOwnFrames) {
  ShootTheEnemy();
  ASSERT_GE(releaseFrame, 0);
  ASSERT_GT(hitFrame, releaseFrame);
  const audio_test::Wav mix = audio_test::ReadWav(wav);
  ASSERT_EQ(mix.channels, 2);
  ASSERT_EQ(mix.frames(), FrameStart(mix, framesRecorded));
  const int64_t ms = mix.rate / 1000;
  for (const int frame : {releaseFrame, hitFrame}) {
    const int64_t start = FrameStart(mix, frame);
    const int64_t loud = audio_test::FirstLoud(mix, start - 2 * ms, 300);
    ASSERT_GE(loud, 0) << "frame " << frame;
    EXPECT_LE(loud - start, 3 * ms) << "frame " << frame;
    EXPECT_GT(Onset(mix, frame), 3.0) << "frame " << frame;
  }
  // Nothing starts between them but the flight itself: no onset half-way.
  EXPECT_LT(Onset(mix, (releaseFrame + hitFrame) / 2 + 1), 3.0);
}

TEST_F(RecordedShot, WithTheSoundSwitchOffTheShotIsSilent) {
  Settings::SetSoundEnabled(false);
  ShootTheEnemy();
  EXPECT_GT(hitFrame, releaseFrame);
  const audio_test::Wav mix = audio_test::ReadWav(wav);
  ASSERT_GT(mix.frames(), 0);
  EXPECT_EQ(audio_test::Peak(mix, 0, mix.frames()), 0);
  // Stored: the next run starts silent too.
  EXPECT_FALSE(Settings::SoundEnabled());
}

}  // namespace

// A whole level played headless through the real input path: the real boot into the first
// level (Courtyard: two waves with a jump between them), a scripted finger that presses
// the aim button, drags the aim onto an enemy and lifts to loose the arrow, the walk and
// the jump to the second wave, and the win. The run's fingerprint is pinned: the same seed
// and the same touches give the same world every time.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/player/agent_link_mover.h"
#include "game/player/nav_mesh_player.h"
#include "platform/input/scripted_input_driver.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world_hash.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_run.h"

namespace {

using platform::Vector2;
using platform::Vector3;
namespace math = platform::math;

// Courtyard played to its win by the finger below, seed 7, then two more seconds (the win
// screen up after 1.5 s).
constexpr uint64_t kLevelRunHash = 0xf6cff69dd782157cull;

constexpr float kFrame = 1.0f / 60.0f;

struct RunResult {
  bool booted = false;
  bool firstWaveCurrent = false;
  int jumps = 0;
  bool secondWaveCurrent = false;
  int arrows = 0;
  bool won = false;
  int health = 0;
  int64_t winFrame = 0;
  uint64_t hash = 0;
};

// A player's finger: presses the aim button, drags until the camera looks at the target's
// chest, lifts, and waits for the camera to come back before the next aim.
class Finger {
 public:
  Finger(platform::World& world, CameraSystem& camera) : world_(world), camera_(camera) {
    world.SetInputDriver(&driver_);
  }
  ~Finger() { world_.SetInputDriver(nullptr); }
  Finger(const Finger&) = delete;
  Finger& operator=(const Finger&) = delete;

  // One frame of play aimed at `target` (null: keep the finger off the screen).
  void Step(const platform::GameObject* target) {
    const int64_t next = world_.clock().frameCount + 1;
    if (!down_) {
      if (target && camera_.State() == CameraState::ThirdView && camera_.CanControl()) {
        at_ = ButtonCentre();
        driver_.TouchAt(next, 0, at_, platform::TouchPhase::Began);
        down_ = true;
        aimedFrames_ = 0;
      }
      return;
    }
    const bool looking = camera_.State() == CameraState::FirstView;
    float yawError = 0.0f, pitchError = 0.0f;
    if (target) Errors(*target, yawError, pitchError);
    if (looking && target && std::abs(yawError) < 0.25f && std::abs(pitchError) < 0.25f) {
      // Held on the target a few frames, so the body has turned with the aim.
      if (++aimedFrames_ >= 3) {
        driver_.TouchAt(next, 0, at_, platform::TouchPhase::Ended);
        down_ = false;
        ++loosed;
        return;
      }
    } else {
      aimedFrames_ = 0;
    }
    if (!target) {
      // The target died meanwhile: give the aim up where the finger is.
      driver_.TouchAt(next, 0, at_, platform::TouchPhase::Ended);
      down_ = false;
      return;
    }
    // Degrees per pixel of travel: the sensitivity is degrees per shorter side.
    const platform::Input& input = world_.input();
    const float shorter = static_cast<float>(std::min(input.screenWidth(), input.screenHeight()));
    const float perPixel = camera_.RotationSensitivity() / shorter;
    const float most = 0.02f * shorter;
    Vector2 step(yawError / perPixel, pitchError / perPixel);
    step.x = math::Clamp(step.x, -most, most);
    step.y = math::Clamp(step.y, -most, most);
    at_ += step;
    driver_.TouchAt(next, 0, at_, platform::TouchPhase::Moved);
  }

  int loosed = 0;

 private:
  void Errors(const platform::GameObject& target, float& yaw, float& pitch) const {
    const platform::Transform& cam = camera_.Camera()->transform();
    const Vector3 to = math::SafeNormalize(target.transform().position() - cam.position());
    const Vector3 f = cam.forward();
    yaw = math::SignedAngle(Vector3(f.x, 0, f.z), Vector3(to.x, 0, to.z), math::kUp);
    pitch = glm::degrees(std::asin(math::Clamp(to.y, -1.0f, 1.0f)) -
                         std::asin(math::Clamp(f.y, -1.0f, 1.0f)));
  }

  platform::World& world_;
  CameraSystem& camera_;
  platform::ScriptedInputDriver driver_;
  // Where the HUD's aim button is on screen.
  Vector2 ButtonCentre() const {
    const platform::GameObject* button = world_.Find("AimButton");
    const auto* rect = button ? button->GetComponent<platform::RectTransform>() : nullptr;
    return rect ? rect->screenRect().center() : Vector2(-1.0f);
  }

  Vector2 at_{-1.0f};
  bool down_ = false;
  int aimedFrames_ = 0;
};

// The chest of the wave's first living enemy, where the finger aims.
const platform::GameObject* Chest(const AggressorWave& wave) {
  for (const auto& a : wave.Agresses()) {
    auto* enemy = dynamic_cast<Enemy*>(a.get());
    if (!enemy || enemy->IsDead()) continue;
    if (auto* body = enemy->GetComponent<EnemyBody>())
      return &body->Body().Colliders.front()->gameObject();
  }
  return nullptr;
}

// `headless` plays it as the headless app does: nothing drawn, effects keeping their timing
// only.
RunResult PlayCourtyard(bool headless = false) {
  RunResult result;
  game_test::TempDir dir;
  // A player who accepted the policies pop-up on an earlier start.
  std::ofstream(dir.path() / "prefs.json")
      << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1})";
  game_test::GameRun run(dir.path(), 7);
  if (headless) {
    auto& registry = run.world().GetSystem<platform::RenderRegistry>();
    registry.SetParticleMotion(false);
    registry.SetFramesDrawn(false);
  }
  run.Boot();
  result.booted = run.scenePath() == "levels/level_01.json";
  if (!result.booted) return result;
  platform::World& world = run.world();
  WaveController* controller = WaveController::Instance();
  auto* archer = dynamic_cast<NavMeshPlayer*>(Player::Instance());
  auto* camera = world.FindObjectOfType<CameraSystem>();
  if (!controller || !archer || !camera || controller->Waves().size() != 2) return result;
  auto* first = dynamic_cast<AggressorWave*>(controller->Waves()[0].get());
  auto* second = dynamic_cast<AggressorWave*>(controller->Waves()[1].get());
  archer->GetComponent<AgentLinkMover>()->OnStartJump.Subscribe([&result] { ++result.jumps; });
  GameLoop* loop = GameLoop::Instance();
  Finger finger(world, *camera);
  world.RunFrames(30, kFrame);
  result.firstWaveCurrent = first->State() == WaveState::Current;
  for (int frame = 0; frame < 60 * 90 && !loop->IsWinGame() && !archer->IsDead(); ++frame) {
    AggressorWave* fighting = first->AlreadyActivated() ? second : first;
    const bool ready = !archer->IsMoving() && fighting->State() == WaveState::Current;
    finger.Step(ready ? Chest(*fighting) : nullptr);
    world.Frame(kFrame);
    result.secondWaveCurrent = result.secondWaveCurrent || second->State() == WaveState::Current;
  }
  result.won = loop->IsWinGame();
  result.winFrame = world.clock().frameCount;
  result.arrows = finger.loosed;
  result.health = archer->Health();
  world.RunFrames(120, kFrame);
  result.hash = platform::HashWorldState(world);
  // The finger lets go of the world before the run ends it.
  return result;
}

}  // namespace

TEST(LevelRun, CourtyardIsPlayedThroughTheAimButtonFromTheFirstWaveToTheWin) {
  const RunResult r = PlayCourtyard();
  ASSERT_TRUE(r.booted) << "the first level is Courtyard";
  EXPECT_TRUE(r.firstWaveCurrent);
  EXPECT_TRUE(r.secondWaveCurrent) << "the archer reached the second wave";
  EXPECT_EQ(r.jumps, 1) << "over the gap between the waves";
  EXPECT_TRUE(r.won);
  EXPECT_GE(r.arrows, 5) << "one arrow at least for each of the five enemies";
  EXPECT_GT(r.health, 0);
}

TEST(LevelRun, TheSameTouchesGiveTheSameWorldEveryTime) {
  const RunResult a = PlayCourtyard();
  const RunResult b = PlayCourtyard();
  ASSERT_TRUE(a.won);
  EXPECT_EQ(a.hash, b.hash) << "two runs with the same seed and touches differ";
  EXPECT_EQ(a.winFrame, b.winFrame);
  EXPECT_EQ(a.hash, kLevelRunHash) << "level-run hash moved; new value 0x" << std::hex << a.hash;
}

// Aimed through the first-person view, where the archer hides from its camera when frames
// are drawn: the headless app's run (nothing hidden, particles still) is the same world.
TEST(LevelRun, TheHeadlessRunGivesTheSameWorld) {
  const RunResult drawn = PlayCourtyard();
  const RunResult headless = PlayCourtyard(true);
  ASSERT_TRUE(headless.won);
  EXPECT_EQ(headless.winFrame, drawn.winFrame);
  EXPECT_EQ(headless.arrows, drawn.arrows);
  EXPECT_EQ(headless.hash, kLevelRunHash) << "new value 0x" << std::hex << headless.hash;
}

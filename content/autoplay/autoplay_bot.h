#pragma once
// A bot that plays the game through the player's own input: scripted touches on the
// policies pop-up, on the HUD's aim button (a press, a drag that turns the aim, the
// release), and on the result screens' buttons. It keeps a record of every attempt at a
// level; a lost level is tried again through the lose screen, as a player would.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/autoplay/autoplay_level_result.h"
#include "content/autoplay/target_chooser.h"
#include "platform/core/ref.h"
#include "platform/input/scripted_input_driver.h"

class AggressorWave;
class Arrow;
class CameraSystem;
class GameLoop;

namespace platform {
class World;
}

namespace content {

class AutoplayBot {
 public:
  // Simulated seconds a level may last before the bot calls it stranded.
  static constexpr float kPatienceSeconds = 240.0f;

  // Takes over the world's input until destroyed; destroy it before the world.
  explicit AutoplayBot(platform::World& world);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Decides the touches of the coming frame; call once before every World::Frame.
  void Step();

  // Called as each attempt ends (won, lost or stranded).
  std::function<void(const AutoplayLevelResult&)> onLevelEnd;
  // Asked when an attempt's result screen is up and ready, before the bot taps its button
  // (true for the win screen, false for the lose screen). Returning false keeps the bot
  // waiting at the screen, untouched, and it asks again at its next glance.
  std::function<bool(bool won)> onResultScreen;

  const std::vector<AutoplayLevelResult>& results() const { return results_; }
  int levelsWon() const { return wins_; }
  // A level is being played (started, not yet over). After a win the bot presses on
  // through the result screen, which also reports the finish, until the next level is up.
  bool playing() const { return inLevel_ && !ended_; }
  // A level stranded the player, or no level followed a result (neither the screen's
  // button nor the level loader brought one): nothing more is played.
  bool stuck() const { return stuck_ || flowStuck_; }
  bool noLevelFollowed() const { return flowStuck_; }
  // The result screens did not show; the bot went on through the level loader itself.
  int loaderFallbacks() const { return loaderFallbacks_; }

  // One line of the bot's report.
  static std::string Describe(const AutoplayLevelResult& result);

 private:
  void BeginLevel(GameLoop& loop);
  void EndLevel(bool won, bool stuck);
  void AfterLevel();
  void Play();
  bool TapPoliciesPopUp();
  bool TapTutorialButton();
  void Tap(platform::Vector2 at);
  void Touch(platform::Vector2 at, platform::TouchPhase phase);
  void Release();
  // Lets go of the aim without counting the level's end as part of the play.
  void LiftFinger();
  void CountArrow();
  // Where the finger goes next to take up the aim's errors (degrees) at the camera's
  // sensitivity (degrees per shorter side of travel).
  platform::Vector2 DragTo(platform::Vector2 at, float yawError, float pitchError,
                           float sensitivity) const;
  platform::Vector2 AimButtonCentre();
  int64_t FramesSince(int64_t frame) const;

  platform::World& world_;
  platform::ScriptedInputDriver driver_;
  std::vector<AutoplayLevelResult> results_;
  int wins_ = 0;
  bool stuck_ = false;
  int loaderFallbacks_ = 0;

  // The level being played.
  platform::Ref<GameLoop> loop_;
  // Found once per level: searching the scene every frame would cost more than the game.
  platform::Ref<CameraSystem> camera_;
  platform::Ref<platform::GameObject> aimButton_;
  int64_t aimButtonLook_ = -1;
  // The scene's props as of the current wave's start.
  TargetChooser::Props props_;
  const AggressorWave* propsWave_ = nullptr;
  bool inLevel_ = false;
  bool ended_ = false;
  bool lastWon_ = false;
  bool leaving_ = false;
  bool fellBack_ = false;
  bool flowStuck_ = false;
  int64_t startFrame_ = 0;
  int64_t endFrame_ = 0;
  AutoplayLevelResult current_;
  std::string lastScene_;
  int attempt_ = 1;

  // The finger.
  int64_t busyUntil_ = 0;
  bool down_ = false;
  platform::Vector2 at_{-1.0f};
  int64_t downFrame_ = 0;
  int aimedFrames_ = 0;
  TargetChooser::Target target_;
  // Where the target was last frame, to lead one that moves.
  const platform::Collider* trackedCollider_ = nullptr;
  platform::Vector3 lastPoint_{0.0f};
  bool specialArrow_ = false;
  platform::Ref<Arrow> watched_;
  bool watchedCounted_ = false;
};

}  // namespace content

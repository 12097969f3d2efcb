#include "content/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/level_info.h"
#include "content/prefabs/tutorial_prefab.h"
#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/core/game_loop.h"
#include "game/core/load_system.h"
#include "game/core/wave_controller.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/projectiles/arrow.h"
#include "game/services/my_policies_pop_up.h"
#include "game/ui/lose_screen.h"
#include "game/ui/my_button.h"
#include "game/ui/win_screen.h"
#include "platform/scene/component_cast.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace content {

namespace {

using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;
namespace math = platform::math;

constexpr float kFrame = 1.0f / 60.0f;
// The aim counts as on target within this many degrees, held for a few frames so that the
// archer's body has turned with it.
constexpr float kOnTarget = 0.25f;
constexpr int kHeldFrames = 3;
// A drag moves the finger at most this far a frame, in shorter sides of the screen (the
// camera's own unit of travel), as a quick thumb would.
constexpr float kMaxDragTravel = 0.03f;
// The camera's border band, as a fraction of the screen's width or height, and how far
// outside it the finger keeps while it drags.
constexpr float kBorderBand = 0.1f;
constexpr float kBandMargin = 0.01f;
// The band's turn in one frame, in shorter sides (the camera rig's band speed at 60 fps).
constexpr float kBandTurnPerFrame = 0.5f * kFrame;
// An aim that has not settled on anything by then is let go.
constexpr float kLongestAim = 4.0f;
constexpr int64_t kFirstLookFrames = 30;
// Leading a moving target: the arrow's speed, and the fastest target worth leading (anything
// quicker is a body thrown about, not a runner).
constexpr float kArrowSpeed = 30.0f;
constexpr float kFastestTarget = 8.0f;
// Result screens show 1.5 s after the end; the bot waits well beyond that before it goes
// to the level loader itself, and as long again for a pressed button to take it on.
constexpr float kScreenPatience = 6.0f;
// Frames between two looks for the policies pop-up (and for a result screen): often
// before play, seldom during it.
constexpr int64_t kPopUpGlance = 10;
constexpr int64_t kPopUpGlanceInPlay = 300;
constexpr int64_t kScreenGlance = 6;
// Frames between two looks for an aim button that is not up yet.
constexpr int64_t kAimButtonGlance = 10;

Vector2 Centre(const platform::GameObject& go) {
  const auto* rect = go.GetComponent<platform::RectTransform>();
  return rect ? rect->screenRect().center() : Vector2(-1.0f);
}

// The button of a shown result screen once it has grown in and can be pressed.
MyButton* ReadyButton(Orvane::View::Screen* screen) {
  if (!screen || !screen->gameObject().activeInHierarchy()) return nullptr;
  MyButton* button = screen->Button();
  if (!button || !button->Interactable() || !button->gameObject().activeInHierarchy())
    return nullptr;
  return button->transform().localScale().x >= 0.99f ? button : nullptr;
}

AggressorWave* CurrentWave() {
  WaveController* controller = WaveController::Existing();
  if (!controller) return nullptr;
  for (const auto& wave : controller->Waves()) {
    if (wave && wave->State() == WaveState::Current)
      return platform::ComponentCast<AggressorWave>(wave.get());
  }
  return nullptr;
}

void AimErrors(const CameraSystem& camera, const Vector3& point, float& yaw, float& pitch) {
  const platform::Transform& cam = camera.Camera()->transform();
  const Vector3 to = math::SafeNormalize(point - cam.position());
  const Vector3 f = cam.forward();
  yaw = math::SignedAngle(Vector3(f.x, 0, f.z), Vector3(to.x, 0, to.z), math::kUp);
  pitch = glm::degrees(std::asin(math::Clamp(to.y, -1.0f, 1.0f)) -
                       std::asin(math::Clamp(f.y, -1.0f, 1.0f)));
}

}  // namespace

AutoplayBot::AutoplayBot(platform::World& world) : world_(world) {
  world_.SetInputDriver(&driver_);
}

AutoplayBot::~AutoplayBot() {
  world_.SetInputDriver(nullptr);
}

int64_t AutoplayBot::FramesSince(int64_t frame) const {
  return world_.clock().frameCount - frame;
}

void AutoplayBot::Step() {
  CountArrow();
  const int64_t next = world_.clock().frameCount + 1;
  if (next <= busyUntil_) return;
  // A glance for the policies pop-up now and then is enough: it waits for its tap.
  const int64_t glance = playing() ? kPopUpGlanceInPlay : kPopUpGlance;
  if (!down_ && world_.clock().frameCount % glance == 0 &&
      (TapPoliciesPopUp() || TapTutorialButton()))
    return;

  GameLoop* loop = GameLoop::Existing();
  if (loop && loop != loop_.get() && loop->IsStartedGame() && !world_.loadPending())
    BeginLevel(*loop);
  if (!inLevel_) return;
  if (!ended_) {
    GameLoop* level = loop_.get();
    if (!level) {
      // The level went away without an end (a restart from the interface).
      EndLevel(false, false);
    } else if (level->IsWinGame()) {
      EndLevel(true, false);
    } else if (!level->IsActivePlay()) {
      EndLevel(false, false);
    } else if (FramesSince(startFrame_) * kFrame > kPatienceSeconds) {
      EndLevel(false, true);
    }
  }
  if (ended_) {
    AfterLevel();
    return;
  }
  Play();
}

bool AutoplayBot::TapPoliciesPopUp() {
  using Vantorel::Scripts::MyAds::MyPoliciesPopUp;
  // Once the policies are accepted no pop-up exists, and the scene need not be searched.
  if (MyPoliciesPopUp::Alive() == 0) return false;
  auto* popUp = world_.FindObjectOfType<MyPoliciesPopUp>();
  MyButton* accept = popUp ? popUp->AcceptButton() : nullptr;
  if (!accept || !accept->gameObject().activeInHierarchy()) return false;
  Tap(Centre(accept->gameObject()));
  return true;
}

// The first-play overlay holds the aim back until its button is pressed, as a new player
// does.
bool AutoplayBot::TapTutorialButton() {
  const platform::GameObject* button = world_.Find(content::kTutorialButtonName);
  if (!button || !button->activeInHierarchy()) return false;
  Tap(Centre(*button));
  return true;
}

void AutoplayBot::BeginLevel(GameLoop& loop) {
  loop_ = &loop;
  inLevel_ = true;
  ended_ = false;
  leaving_ = false;
  fellBack_ = false;
  startFrame_ = world_.clock().frameCount;
  camera_ = world_.FindObjectOfType<CameraSystem>();
  aimButton_ = world_.Find("AimButton");
  aimButtonLook_ = world_.clock().frameCount;
  propsWave_ = nullptr;
  down_ = false;
  target_ = {};
  specialArrow_ = false;
  watched_ = nullptr;
  current_ = {};
  if (const LoadSystem* loader = LoadSystem::Existing()) current_.level = loader->Level();
  current_.scene = world_.activeScene() ? world_.activeScene()->path() : std::string();
  if (const auto* info = world_.FindObjectOfType<LevelInfo>()) current_.name = info->displayName();
  const bool again =
      !results_.empty() && !results_.back().won && results_.back().scene == current_.scene;
  attempt_ = again ? attempt_ + 1 : 1;
  current_.attempt = attempt_;
  current_.startFrame = startFrame_;
}

void AutoplayBot::EndLevel(bool won, bool stuck) {
  LiftFinger();
  ended_ = true;
  lastWon_ = won;
  endFrame_ = world_.clock().frameCount;
  current_.won = won;
  current_.stuck = stuck;
  current_.seconds = static_cast<float>(FramesSince(startFrame_)) * kFrame;
  const Player* archer = Player::Existing();
  current_.health = archer ? archer->Health() : 0;
  results_.push_back(current_);
  if (won) ++wins_;
  if (stuck) stuck_ = true;
  if (onLevelEnd) onLevelEnd(current_);
}

void AutoplayBot::AfterLevel() {
  if (stuck()) return;
  const float waited = static_cast<float>(FramesSince(endFrame_)) * kFrame;
  if (!leaving_ && world_.clock().frameCount % kScreenGlance == 0) {
    Orvane::View::Screen* screen = nullptr;
    if (lastWon_)
      screen = world_.FindObjectOfType<Orvane::View::WinScreen>();
    else
      screen = world_.FindObjectOfType<Orvane::View::LoseScreen>();
    if (MyButton* button = ReadyButton(screen)) {
      if (onResultScreen && !onResultScreen(lastWon_)) {
        endFrame_ = world_.clock().frameCount;  // held at the screen: patience starts again
        return;
      }
      Tap(Centre(button->gameObject()));
      leaving_ = true;
      endFrame_ = world_.clock().frameCount;
      return;
    }
  }
  // No screen came up (or its button did not take the level on): go on as the screen
  // would have, once; when that brings no level either, the game's flow has stranded us.
  if (waited > kScreenPatience && !world_.loadPending()) {
    LoadSystem* loader = fellBack_ ? nullptr : LoadSystem::Existing();
    if (!loader) {
      flowStuck_ = true;
      return;
    }
    ++loaderFallbacks_;
    fellBack_ = true;
    if (lastWon_)
      loader->CalculateNextLevel();
    else
      loader->ForceReloadScene();
    leaving_ = true;
    endFrame_ = world_.clock().frameCount;
  }
}

void AutoplayBot::Play() {
  Player* archer = Player::Existing();
  if (!camera_) camera_ = world_.FindObjectOfType<CameraSystem>();
  CameraSystem* camera = camera_.get();
  AggressorWave* wave = CurrentWave();
  if (!archer || !camera || !camera->Camera()) return;
  const bool ready = wave && !archer->IsMoving() && !archer->IsDead();
  const TargetChooser chooser(*camera);
  const int64_t next = world_.clock().frameCount + 1;
  // A level's props are all placed when it loads and only go (blown up, shot, broken), so
  // one look as each wave starts is enough.
  if (wave && wave != propsWave_) {
    props_.Gather(world_);
    propsWave_ = wave;
  }

  if (!down_) {
    if (!ready || camera->State() != CameraState::ThirdView || !camera->CanControl()) return;
    // A player takes in the scene for a moment before the first aim; the rig settles too.
    if (FramesSince(startFrame_) < kFirstLookFrames) return;
    // With no aim button up and no look for one due, a target found now could not be
    // pressed for and would be chosen afresh next time: only its queries' upkeep is kept.
    if (!aimButton_ && FramesSince(aimButtonLook_) < kAimButtonGlance) {
      chooser.PassOver(*wave, specialArrow_, props_);
      return;
    }
    target_ = chooser.Choose(*wave, specialArrow_, props_);
    if (!target_.valid()) return;
    at_ = AimButtonCentre();
    if (at_.x < 0.0f) return;
    Touch(at_, TouchPhase::Began);
    down_ = true;
    downFrame_ = next;
    aimedFrames_ = 0;
    return;
  }

  if (!ready) {
    Release();
    return;
  }
  const bool looking = camera->State() == CameraState::FirstView;
  // Enemies move and die: a target that no longer pays or that something now covers
  // gives way to the best one from here.
  if (!TargetChooser::StillWorth(target_) || (looking && !chooser.Reaches(target_))) {
    TargetChooser::Target better = chooser.Choose(*wave, specialArrow_, props_);
    if (better.valid()) target_ = better;
  }
  if (!TargetChooser::StillWorth(target_) ||
      static_cast<float>(next - downFrame_) * kFrame > kLongestAim) {
    Release();
    return;
  }
  // A running enemy is led by the way it goes while the arrow flies.
  const Vector3 point = target_.Point();
  Vector3 velocity(0.0f);
  if (trackedCollider_ == target_.collider.get()) velocity = (point - lastPoint_) / kFrame;
  if (glm::length(velocity) > kFastestTarget) velocity = Vector3(0.0f);
  trackedCollider_ = target_.collider.get();
  lastPoint_ = point;
  const float flight =
      glm::length(point - camera->Camera()->transform().position()) / kArrowSpeed + 2.0f * kFrame;
  float yawError = 0.0f, pitchError = 0.0f;
  AimErrors(*camera, point + velocity * flight, yawError, pitchError);
  if (looking && std::abs(yawError) < kOnTarget && std::abs(pitchError) < kOnTarget) {
    if (++aimedFrames_ >= kHeldFrames) {
      Release();
      return;
    }
  } else {
    aimedFrames_ = 0;
  }
  at_ = DragTo(at_, yawError, pitchError, camera->RotationSensitivity());
  Touch(at_, TouchPhase::Moved);
}

Vector2 AutoplayBot::DragTo(Vector2 at, float yawError, float pitchError, float sensitivity) const {
  const platform::Input& input = world_.input();
  const Vector2 screen(static_cast<float>(input.screenWidth()),
                       static_cast<float>(input.screenHeight()));
  const float shorter = std::max(1.0f, std::min(screen.x, screen.y));
  if (sensitivity <= 0.0f) return at;
  // Degrees to turn as finger travel; a pitch error up is a drag up the screen.
  const float errors[2] = {yawError, pitchError};
  for (int axis = 0; axis < 2; ++axis) {
    const float size = screen[axis];
    const float low = (kBorderBand + kBandMargin) * size;
    const float high = (1.0f - kBorderBand - kBandMargin) * size;
    const float travel =
        math::Clamp(errors[axis] / sensitivity, -kMaxDragTravel, kMaxDragTravel) * shorter;
    float next = at[axis] + travel;
    if (next < low || next > high) {
      // Past the band's edge the view turns at the band's rate: the finger waits inside
      // the band while there is more than a frame's band turn to go, and otherwise at its
      // edge.
      const bool wantsFar = std::abs(errors[axis]) > sensitivity * kBandTurnPerFrame;
      next = next < low ? (wantsFar ? 0.5f * kBorderBand * size : low)
                        : (wantsFar ? (1.0f - 0.5f * kBorderBand) * size : high);
    }
    at[axis] = next;
  }
  return at;
}

void AutoplayBot::Release() {
  if (!down_) return;
  Touch(at_, TouchPhase::Ended);
  down_ = false;
  ++current_.shots;
  // An arrow into a box hands the next arrow its special kind; any other shot uses it up.
  specialArrow_ = target_.kind == TargetChooser::Kind::ArrowBox;
  target_ = {};
}

void AutoplayBot::LiftFinger() {
  if (!down_) return;
  Touch(at_, TouchPhase::Ended);
  down_ = false;
  target_ = {};
}

void AutoplayBot::CountArrow() {
  const Player* archer = Player::Existing();
  const ::PlayerShoot* shoot = archer ? archer->PlayerShoot() : nullptr;
  Arrow* arrow = shoot ? shoot->FiredArrow() : nullptr;
  if (arrow && arrow != watched_.get()) {
    watched_ = arrow;
    watchedCounted_ = false;
  }
  if (watched_ && !watchedCounted_ && watched_->EnemyPart() && !ended_) {
    ++current_.hits;
    watchedCounted_ = true;
  }
}

void AutoplayBot::Tap(Vector2 at) {
  const int64_t next = world_.clock().frameCount + 1;
  driver_.Tap(next, at, 1);
  busyUntil_ = next + 2;
}

void AutoplayBot::Touch(Vector2 at, TouchPhase phase) {
  driver_.TouchAt(world_.clock().frameCount + 1, 0, at, phase);
}

Vector2 AutoplayBot::AimButtonCentre() {
  if (!aimButton_ && FramesSince(aimButtonLook_) >= kAimButtonGlance) {
    aimButton_ = world_.Find("AimButton");
    aimButtonLook_ = world_.clock().frameCount;
  }
  return aimButton_ ? Centre(*aimButton_) : Vector2(-1.0f);
}

std::string AutoplayBot::Describe(const AutoplayLevelResult& r) {
  const char* result = r.won ? "won" : (r.stuck ? "stuck" : "lost");
  char line[256];
  std::snprintf(line, sizeof line,
                "level %2d  %-22s attempt %d  %-5s %6.1f s  shots %3d  hits %3d  health %d",
                r.level, (r.name.empty() ? r.scene : r.name).c_str(), r.attempt, result,
                static_cast<double>(r.seconds), r.shots, r.hits, r.health);
  return line;
}

}  // namespace content

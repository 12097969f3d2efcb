#include "game/core/game_loop.h"

#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/services/my_analytics_manager.h"
#include "game/services/my_vibration.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_emitter.h"

using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;
using Vantorel::Scripts::MyAnalytics::MyAnalyticsManager;

void GameLoop::Awake() {
  world().SetTargetFrameRate(60);
}

void GameLoop::Start() {
  StartGame();
}

void GameLoop::StartGame() {
  if (startedGame) return;
  startedGame = true;
  platform::SoundEmitter::PlayOn(&gameObject(), "music_play");
  OnStartGame.Raise();
  const platform::Scene* scene = world().activeScene();
  MyAnalyticsManager::LevelStart(scene ? scene->name() : std::string(), "default", "easy");
}

void GameLoop::WinGame() {
  if (!isActivePlay) return;
  HidePlayerWeapon();
  SetPlayerTrigger("Win");
  isWinGame = true;
  platform::SoundEmitter::PlayOn(&gameObject(), "win");
  platform::SoundEmitter::PlayOn(&gameObject(), "music_result");
  OnWinGame.Raise();
  MyVibration::Haptic(MyHapticTypes::Selection);
  EndGame();
}

void GameLoop::LoseGame() {
  if (!isActivePlay) return;
  HidePlayerWeapon();
  EndGame();
  SetPlayerTrigger("Lose");
  platform::SoundEmitter::PlayOn(&gameObject(), "lose");
  platform::SoundEmitter::PlayOn(&gameObject(), "music_result");
  OnLoseGame.Raise();
  MyVibration::Haptic(MyHapticTypes::Failure);
}

void GameLoop::EndGame() {
  if (!isActivePlay) return;
  isActivePlay = false;
  OnEndGame.Raise();
}

void GameLoop::HidePlayerWeapon() {
  if (Player* player = Player::Instance()) {
    if (PlayerShoot* shoot = player->PlayerShoot()) shoot->HideWeapon();
  }
}

void GameLoop::SetPlayerTrigger(const char* trigger) {
  if (Player* player = Player::Instance()) {
    if (platform::Animator* animator = player->Animator()) animator->SetTrigger(trigger);
  }
}

#include "game/core/game_loop.h"

#include "game/core/level_container.h"
#include "game/core/load_system.h"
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
  if (!IsLevelScene(scene)) return;
  MyAnalyticsManager::LevelStart(scene ? scene->name() : std::string(), "default", "easy");
}

// Only levels count as level starts. A game loop can be made on demand in any scene (a
// lookup through Instance() makes one where there is none, as in the boot and start-up
// scenes); with the level list loaded, a scene that is not on it is no level. A scene run
// without the level system (a test range, a demo) counts as the level it is.
bool GameLoop::IsLevelScene(const platform::Scene* scene) const {
  const LoadSystem* loader = world().FindObjectOfType<LoadSystem>();
  const LevelContainer* container = loader ? loader->Container() : nullptr;
  if (!scene) return container == nullptr;
  if (!container) return loader == nullptr && scene->buildIndex() != 0;
  for (const LevelData& level : container->LevelDatas())
    if (level.Scene().path() == scene->path()) return true;
  return false;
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

#pragma once
// The per-level state of play: starts the level on its first frame and is the one place
// where the level is declared won or lost.

#include "game/core/singleton.h"
#include "platform/events/event.h"

class GameLoop : public Singleton<GameLoop> {
 public:
  platform::Event<> OnWinGame;
  platform::Event<> OnLoseGame;
  platform::Event<> OnStartGame;
  platform::Event<> OnEndGame;

  bool IsTutorial() const { return isTutorial; }
  void SetIsTutorial(bool value) { isTutorial = value; }
  bool IsActivePlay() const { return isActivePlay; }
  bool IsWinGame() const { return isWinGame; }
  bool IsStartedGame() const { return startedGame; }

  void StartGame();
  void WinGame();
  void LoseGame();
  void EndGame();

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool IsLevelScene(const platform::Scene* scene) const;
  void HidePlayerWeapon();
  void SetPlayerTrigger(const char* trigger);

  bool startedGame = false;
  bool isActivePlay = true;
  bool isWinGame = false;
  bool isTutorial = false;
};

#pragma once
// Puts up the result screen of a level: 1.5 s after the game loop reports a win or a loss
// it hides the in-level interface and instantiates the win or lose screen template.

#include <vector>

#include "game/core/singleton.h"
#include "platform/scene/prefab.h"
#include "platform/ui/canvas.h"

class ScreenPresenter : public Singleton<ScreenPresenter> {
 public:
  static constexpr float kShowDelay = 1.5f;

  struct Setup {
    platform::Prefab winScreen;
    platform::Prefab loseScreen;
    std::vector<platform::GameObject*> objectToHide;
  };
  void Configure(const Setup& setup);

  void ShowScreen(const platform::Prefab& screen, float delay);
  // The screen put up last (null before one is shown).
  platform::GameObject* ShownScreen() const { return shown.get(); }

 protected:
  void Awake() override;

 private:
  void HandleWin();
  void HandleLose();
  platform::Routine ShowScreenWithDelay(platform::Prefab screen, float delay);

  platform::Prefab winScreen;
  platform::Prefab loseScreen;
  std::vector<platform::Ref<platform::GameObject>> objectToHide;
  platform::Ref<platform::Canvas> _canvas;
  platform::Ref<platform::GameObject> shown;
};

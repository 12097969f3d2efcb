#pragma once
// The level interface's root for the template windows: hides them on the first frame and
// shows or hides all of them at once for the developer panel's hide-all button.

#include <vector>
#include "game/ui/game_window.h"
#include "game/ui/losing_window.h"
#include "game/ui/victory_window.h"

#include "platform/scene/world.h"

class SceneUI : public platform::Component {
 public:
  void SetParts(UI::GameWindow* game, UI::VictoryWindow* victory, UI::LosingWindow* losing) {
    gameWindow = game;
    victoryWindow = victory;
    losingWindow = losing;
  }
  UI::GameWindow* GetGameWindow() const { return gameWindow.get(); }
  UI::VictoryWindow* GetVictoryWindow() const { return victoryWindow.get(); }
  UI::LosingWindow* GetLosingWindow() const { return losingWindow.get(); }

  // Besides the three windows, what hide-all hides and the corner tap brings back (the
  // level's HUD).
  void SetExtraObjects(std::vector<platform::GameObject*> objects) {
    extraObjects.assign(objects.begin(), objects.end());
  }

  void HideAll();
  void SetActiveAllWindow(bool value);

 protected:
  void Start() override { HideAll(); }

 private:
  platform::Ref<UI::GameWindow> gameWindow;
  platform::Ref<UI::VictoryWindow> victoryWindow;
  platform::Ref<UI::LosingWindow> losingWindow;
  std::vector<platform::Ref<platform::GameObject>> extraObjects;
};

#pragma once
// Hides the level's windows and the developer panel until the player taps the top-right
// corner of the screen.

#include "game/devtools/scene_ui.h"
#include "game/ui/dev_panel_window.h"
#include "game/ui/my_button.h"
#include "platform/routines/routine.h"

class HideAllUIButton : public MyButton {
 public:
  // The side of the corner square that brings the interface back.
  static float CornerSize(int screenWidth, int screenHeight);
  // Strictly inside the top-right square (screen pixels, y up).
  static bool InCorner(platform::Vector2 at, int screenWidth, int screenHeight);

  void ClickButton() override;
  bool Waiting() const { return checkCornerClickLoop.IsRunning(); }

 protected:
  void Awake() override;

 private:
  platform::Routine CheckCornerClickLoop();

  platform::Ref<SceneUI> _sceneUi;
  platform::Ref<DevPanelWindow> _devPanelWindow;
  platform::RoutineHandle checkCornerClickLoop;
};

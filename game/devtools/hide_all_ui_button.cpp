/*
 * Hides the windows and the panel on a click, then polls for a new press each frame until one
 * lands in the corner and brings the windows back. The polling routine is started on the SceneUI
 * rather than on this button, which sits inside the panel being hidden.
 */
#include "game/devtools/hide_all_ui_button.h"

#include <algorithm>

#include "platform/input/input.h"

float HideAllUIButton::CornerSize(int screenWidth, int screenHeight) {
  // The shorter side sets the size in either orientation: 1080 by 1920 gives 216.
  return static_cast<float>(std::min(screenHeight, screenWidth)) / 5.0f;
}

bool HideAllUIButton::InCorner(platform::Vector2 at, int screenWidth, int screenHeight) {
  const float size = CornerSize(screenWidth, screenHeight);
  // On a 1080 by 1920 screen, x must be above 864 and y above 1704; a press exactly on either edge
  // does not count.
  return at.x > static_cast<float>(screenWidth) - size &&
         at.y > static_cast<float>(screenHeight) - size;
}

void HideAllUIButton::Awake() {
  MyButton::Awake();
  _sceneUi = world().FindObjectOfType<SceneUI>();
  _devPanelWindow = GetComponentInParent<DevPanelWindow>(true);
}

void HideAllUIButton::ClickButton() {
  MyButton::ClickButton();
  if (!interactable) return;
  SceneUI* sceneUi = _sceneUi.get();
  if (!sceneUi) return;
  sceneUi->SetActiveAllWindow(false);
  if (DevPanelWindow* window = _devPanelWindow.get()) window->Enable(false);
  // Stops the loop of an earlier click, so that only one waits for the corner.
  sceneUi->StopRoutine(checkCornerClickLoop);
  checkCornerClickLoop = sceneUi->StartRoutine(CheckCornerClickLoop());
}

platform::Routine HideAllUIButton::CheckCornerClickLoop() {
  const platform::Input& input = world().input();
  const int width = input.screenWidth();
  const int height = input.screenHeight();
  while (true) {
    bool pressed = false;
    platform::Vector2 at(0.0f);
    for (int i = 0; i < input.touchCount(); ++i) {
      const platform::Touch& touch = input.GetTouch(i);
      // Only a touch that begins this frame counts, so a finger dragged into the corner does
      // nothing.
      if (touch.phase == platform::TouchPhase::Began) {
        pressed = true;
        at = touch.position;
        break;
      }
    }
    // The mouse is consulted only when no touch began this frame.
    if (!pressed && input.GetMouseButtonDown(0)) {
      pressed = true;
      at = input.mousePosition();
    }
    if (pressed && InCorner(at, width, height)) {
      if (SceneUI* sceneUi = _sceneUi.get()) sceneUi->SetActiveAllWindow(true);
      co_return;
    }
    co_await platform::NextFrame();
  }
}

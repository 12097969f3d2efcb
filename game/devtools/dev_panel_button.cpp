/*
 * Creates the panel window under the button's own canvas on waking, and shows it on a click. A
 * button that is not enabled deactivates itself before any of that set-up.
 */
#include "game/devtools/dev_panel_button.h"

#include "platform/ui/canvas.h"

void DevPanelButton::Awake() {
  // The run-wide flag can only switch a button on; when false it leaves the scene's choice alone.
  if (enabledForEveryLevel) isEnable = true;
  if (!isEnable) {
    gameObject().SetActive(false);
    return;
  }
  MyButton::Awake();
  Init();
}

void DevPanelButton::Init() {
  _sceneUi = world().FindObjectOfType<SceneUI>();
  platform::Canvas* canvas = GetComponentInParent<platform::Canvas>();
  if (!canvas || !devPanelWindowTemplate) return;
  platform::GameObject* window = world().Instantiate(*devPanelWindowTemplate, &canvas->transform());
  _devPanelWindow = window ? window->GetComponent<DevPanelWindow>() : nullptr;
}

void DevPanelButton::ClickButton() {
  MyButton::ClickButton();
  if (isEnable) ActivateDevPanel();
}

void DevPanelButton::ActivateDevPanel() {
  if (DevPanelWindow* window = _devPanelWindow.get()) window->Enable(true);
}

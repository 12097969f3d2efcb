#pragma once
// Opens the developer panel. A scene that does not switch the panel on loses the button
// on its first frame, and no panel is made.

#include "game/devtools/scene_ui.h"
#include "game/ui/dev_panel_window.h"
#include "game/ui/my_button.h"
#include "platform/scene/prefab.h"

class DevPanelButton : public MyButton {
 public:
  // Set by the template (or the command line) before creation.
  void SetParts(const platform::Prefab* windowTemplate, bool enable) {
    devPanelWindowTemplate = windowTemplate;
    isEnable = enable;
  }
  // Switches the panel on in every level of this run (the `--dev` command-line flag).
  static void SetEnabledForEveryLevel(bool enabled) { enabledForEveryLevel = enabled; }
  static bool EnabledForEveryLevel() { return enabledForEveryLevel; }

  bool IsEnable() const { return isEnable; }
  DevPanelWindow* Window() const { return _devPanelWindow.get(); }
  void Init();
  void ClickButton() override;
  void ActivateDevPanel();

 protected:
  void Awake() override;

 private:
  const platform::Prefab* devPanelWindowTemplate = nullptr;
  platform::Ref<DevPanelWindow> _devPanelWindow;
  platform::Ref<SceneUI> _sceneUi;
  bool isEnable = false;
  static inline bool enabledForEveryLevel = false;
};

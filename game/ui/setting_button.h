#pragma once
// Opens and closes the settings panel below it: the panel's group fades in or out and
// takes presses only once a fade-in has finished; the button shows an open or closed
// picture, and the health panel it shares the corner with hides while the panel is open.

#include <string>

#include "game/ui/my_button.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

class SettingButton : public MyButton {
 public:
  static constexpr float kFadeSeconds = 0.3f;

  // Scene references, set by the template before creation.
  struct Parts {
    platform::CanvasGroup* childCanvas = nullptr;
    platform::Image* image = nullptr;
    std::string on;
    std::string off;
    platform::GameObject* heartPanel = nullptr;
  };
  void SetParts(const Parts& parts);

  bool IsActivated() const { return isActivated; }
  void ClickButton() override;
  void CloseSettings();
  void SetEnableClick(bool value);

 private:
  void Fade(float alpha, bool enableClickAtEnd);

  platform::Ref<platform::CanvasGroup> childCanvas;
  bool isActivated = false;
  platform::Ref<platform::Image> _image;
  std::string _on;
  std::string _off;
  platform::Ref<platform::GameObject> _heartPanel;
  platform::Tween _fade;
};

#pragma once
// Switches vibration on and off in the stored settings and shows which it is. One light
// haptic follows every press: the base click's request made while still on when switching
// off, and a request of its own once on when switching on.

#include <string>

#include "game/ui/my_button.h"

class VibroButton : public MyButton {
 public:
  struct Parts {
    platform::Image* targetImage = nullptr;
    std::string onImage;
    std::string offImage;
  };
  void SetParts(const Parts& parts);

  void ClickButton() override;
  void ChangeImage();

 protected:
  void Start() override;

 private:
  platform::Ref<platform::Image> targetImage;
  std::string onImage;
  std::string offImage;
};

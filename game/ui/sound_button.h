#pragma once
// Switches every sound of the game on and off in the stored settings and shows which it
// is. Off silences the mixer at once; the choice holds into the next run.

#include <string>

#include "game/ui/my_button.h"

class SoundButton : public MyButton {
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

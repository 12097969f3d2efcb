#pragma once
// The window of a lost level, with its restart button.

#include "game/ui/canvas_group_based.h"
#include "game/ui/my_button.h"
#include "platform/ui/text.h"

namespace UI {

class LosingWindow : public CanvasGroupBased {
 public:
  void SetParts(MyButton* restart, platform::Text* faded) {
    restartButton = restart;
    fadedText = faded;
  }
  MyButton* RestartButton() const { return restartButton.get(); }

 private:
  platform::Ref<MyButton> restartButton;
  platform::Ref<platform::Text> fadedText;
};

}  // namespace UI

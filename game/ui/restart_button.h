#pragma once
// Reloads the current level.

#include "game/ui/my_button.h"

class RestartButton : public MyButton {
 public:
  void ClickButton() override;
};

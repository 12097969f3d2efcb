#pragma once
// Developer level picker entry: loads the level at its index as that level's number.

#include "game/ui/my_button.h"

class DevLoadLevelButton : public MyButton {
 public:
  void Init(int levelID) { _levelID = levelID; }
  int LevelID() const { return _levelID; }
  void ClickButton() override;

 private:
  int _levelID = 0;
};

#pragma once
// The developer panel's level list: one entry per level of the container (bonus levels
// marked), and the choice sets which level the panel's load button loads.

#include <string>
#include <vector>

#include "game/ui/dev_load_level_button.h"
#include "platform/ui/dropdown.h"

class LevelDropDownList : public platform::Component {
 public:
  void SetParts(DevLoadLevelButton* button, platform::Dropdown* dropdown) {
    _devLoadLevelButton = button;
    levelDropdownList = dropdown;
  }
  static std::vector<std::string> OptionTexts(const class LevelContainer* container, int count);

  void Init();
  void InitButton(int listID);

 protected:
  void Awake() override;

 private:
  platform::Ref<DevLoadLevelButton> _devLoadLevelButton;
  platform::Ref<platform::Dropdown> levelDropdownList;
};

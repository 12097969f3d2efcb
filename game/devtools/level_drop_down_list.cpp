/*
 * Fills the dropdown with one text per level index and hands the picked index to the load button.
 * Awake fills the list before it subscribes to value changes, and Init can run again because it
 * clears the old options first.
 */
#include "game/devtools/level_drop_down_list.h"

#include "game/core/level_container.h"
#include "game/core/load_system.h"

void LevelDropDownList::Awake() {
  Init();
  if (platform::Dropdown* dropdown = levelDropdownList.get())
    dropdown->onValueChanged.Subscribe(this, &LevelDropDownList::InitButton);
}

std::vector<std::string> LevelDropDownList::OptionTexts(const LevelContainer* container,
                                                        int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    const auto& levels = container ? container->LevelDatas() : std::vector<LevelData>();
    // The range check gives a plain entry when count exceeds the list or the container is null:
    // index 3 reads "AXE 3" only for a bonus level.
    const bool bonus =
        i < static_cast<int>(levels.size()) && levels[static_cast<size_t>(i)].IsBonusLevel();
    texts.push_back("<color=red>" + std::string(bonus ? "AXE" : "") + "</color> " +
                    std::to_string(i));
  }
  return texts;
}

void LevelDropDownList::Init() {
  platform::Dropdown* dropdown = levelDropdownList.get();
  if (!dropdown) return;
  const LoadSystem* load = world().FindObjectOfType<LoadSystem>();
  const int count = load ? load->LevelCount() : 0;
  dropdown->ClearOptions();
  dropdown->AddOptions(OptionTexts(load ? load->Container() : nullptr, count));
}

void LevelDropDownList::InitButton(int listID) {
  if (DevLoadLevelButton* button = _devLoadLevelButton.get()) button->Init(listID);
}

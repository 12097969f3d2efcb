/*
 * Turns the zero-based index into a one-based player level, so index 4 stores 5, then loads by
 * index.
 */
#include "game/ui/dev_load_level_button.h"

#include "game/core/load_system.h"
#include "game/core/statistics.h"

void DevLoadLevelButton::ClickButton() {
  MyButton::ClickButton();
  if (!interactable) return;
  Statistics::SetPlayerLevel(_levelID + 1);
  if (LoadSystem* loader = world().FindObjectOfType<LoadSystem>()) loader->LoadByIndex(_levelID);
}

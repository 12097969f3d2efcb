/*
 * Adds a forced scene reload after the base click, if a LoadSystem exists.
 */
#include "game/ui/restart_button.h"

#include "game/core/load_system.h"

void RestartButton::ClickButton() {
  MyButton::ClickButton();
  // The base call does not tell whether it was refused, so the flag is tested again.
  if (!interactable) return;
  if (LoadSystem* loader = world().FindObjectOfType<LoadSystem>()) loader->ForceReloadScene();
}

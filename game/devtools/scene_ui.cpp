/*
 * HideAll goes through each window's own Enable and passes over extraObjects, while
 * SetActiveAllWindow switches the game objects themselves, extras included.
 */
#include "game/devtools/scene_ui.h"

void SceneUI::HideAll() {
  for (CanvasGroupBased* window : {static_cast<CanvasGroupBased*>(gameWindow.get()),
                                   static_cast<CanvasGroupBased*>(victoryWindow.get()),
                                   static_cast<CanvasGroupBased*>(losingWindow.get())})
    if (window) window->Enable(false);
}

void SceneUI::SetActiveAllWindow(bool value) {
  // The casts give three different window types one pointer type for the list; a null stays null
  // and is skipped.
  for (CanvasGroupBased* window : {static_cast<CanvasGroupBased*>(gameWindow.get()),
                                   static_cast<CanvasGroupBased*>(victoryWindow.get()),
                                   static_cast<CanvasGroupBased*>(losingWindow.get())})
    if (window) window->gameObject().SetActive(value);
  for (auto& ref : extraObjects)
    if (platform::GameObject* go = ref.get()) go->SetActive(value);
}

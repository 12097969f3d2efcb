/*
 * Refreshes the level text when the window is shown through the immediate Enable; the fading
 * overload comes from the base unchanged and leaves the text alone.
 */
#include "game/ui/game_window.h"

#include "game/core/statistics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace UI {

void GameWindow::Enable(bool enabled) {
  CanvasGroupBased::Enable(enabled);
  if (enabled) UpdateLevelText();
}

void GameWindow::UpdateLevelText() {
  if (platform::Text* text = currentLevelText.get()) {
    text->text = "LEVEL " + std::to_string(Statistics::PlayerLevel());
  }
}

void GameWindow::ResetProgressBar() {
  if (platform::Image* image = progressImage.get()) image->SetFillAmount(0.0f);
}

}  // namespace UI

#pragma once
// The in-play window: the current level number and a progress bar.

#include "game/ui/canvas_group_based.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace UI {

class GameWindow : public CanvasGroupBased {
 public:
  void SetParts(platform::Text* levelText, platform::Image* progress) {
    currentLevelText = levelText;
    progressImage = progress;
  }
  using CanvasGroupBased::Enable;
  void Enable(bool enabled) override;
  void UpdateLevelText();
  void ResetProgressBar();

 private:
  platform::Ref<platform::Text> currentLevelText;
  platform::Ref<platform::Image> progressImage;
};

}  // namespace UI

/*
 * Plays the opening of a result screen. Awake fades the canvas group from 0 to 1, shrinks the
 * parts to nothing, writes the level number, grows the parts back and then calls OpenWindow.
 * SetParts has to come before Awake, which reads the stored parts once; parts left null are
 * skipped.
 */
#include "game/ui/screen.h"

#include "game/ui/level_number.h"
#include "game/ui/my_button.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace Orvane::View {

void Screen::SetParts(const Parts& parts) {
  button = parts.button;
  label = parts.label ? &parts.label->gameObject() : nullptr;
  face = parts.face ? &parts.face->gameObject() : nullptr;
  levelNumber = parts.levelNumber;
}

void Screen::Awake() {
  using platform::Tweens;
  _canvasGroup = GetComponent<platform::CanvasGroup>();
  _canvas = GetComponent<platform::Canvas>();
  if (platform::CanvasGroup* group = _canvasGroup.get()) {
    group->alpha = 0.0f;
    Tweens::Fade(*group, 1.0f, kFadeInSeconds);
  }
  // The order matters: the first three entries grow at once, while index 3, the button, is delayed
  // and finishes at 0.3 + 0.8 = 1.1 seconds.
  platform::GameObject* parts[] = {label.get(), face.get(),
                                   levelNumber ? &levelNumber->gameObject() : nullptr,
                                   button ? &button->gameObject() : nullptr};
  for (platform::GameObject* part : parts) {
    if (part) part->transform().SetLocalScale(platform::Vector3(0.0f));
  }
  if (platform::Text* text = levelNumber.get()) {
    text->text = "LEVEL " + std::to_string(LoadedLevelNumber());
  }
  for (int i = 0; i < 3; ++i) {
    if (parts[i]) {
      Tweens::Scale(parts[i]->transform(), 1.0f, kGrowSeconds).SetEase(platform::Ease::OutBack);
    }
  }
  if (parts[3]) {
    Tweens::Scale(parts[3]->transform(), 1.0f, kGrowSeconds)
        .SetEase(platform::Ease::OutBack)
        .SetDelay(kButtonDelay);
  }
  // Called last, so an override finds the text written and the tweens already set up.
  OpenWindow();
}

void Screen::ChangeScreenOrder() {
  if (platform::Canvas* canvas = _canvas.get()) canvas->sortingOrder = -1;
}

}  // namespace Orvane::View

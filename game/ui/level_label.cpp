/*
 * Finds its canvas group and text on Awake and writes the loaded level's number once; later
 * changes need another UpdateLevelNumberText call. Hiding ends with the object inactive, at once
 * when there is no group to fade.
 */
#include "game/ui/level_label.h"

#include "game/ui/level_number.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

void LevelLabel::Awake() {
  _canvasGroup = GetComponent<platform::CanvasGroup>();
  levelNumberText = GetComponentInChildren<platform::Text>(true);
  UpdateLevelNumberText();
}

void LevelLabel::UpdateLevelNumberText() {
  if (platform::Text* text = levelNumberText.get()) {
    text->text = "LEVEL " + std::to_string(LoadedLevelNumber());
  }
}

void LevelLabel::HideLevelLabel() {
  platform::CanvasGroup* group = _canvasGroup.get();
  if (!group) {
    gameObject().SetActive(false);
    return;
  }
  // The label may be destroyed during the half-second fade, so the callback checks a Ref.
  platform::Tweens::Fade(*group, 0.0f, 0.5f).OnComplete([ref = platform::Ref<LevelLabel>(this)] {
    if (LevelLabel* self = ref.get()) self->gameObject().SetActive(false);
  });
}

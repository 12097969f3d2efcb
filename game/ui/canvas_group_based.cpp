/*
 * Applies the shown state to the canvas group and then raises the matching event, so listeners
 * find the flags already set. Without a group the events are still raised.
 */
#include "game/ui/canvas_group_based.h"

#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"

void CanvasGroupBased::SetFlags(bool enabled) {
  if (platform::CanvasGroup* group = canvasGroup.get()) {
    group->blocksRaycasts = enabled;
    group->interactable = enabled;
  }
}

void CanvasGroupBased::Enable(bool enabled) {
  isShown = enabled;
  if (platform::CanvasGroup* group = canvasGroup.get()) {
    platform::Tweens::Kill(*group);
    group->alpha = enabled ? 1.0f : 0.0f;
  }
  SetFlags(enabled);
  OnEnableAll.Raise(enabled);
}

void CanvasGroupBased::Enable(bool enabled, float duration) {
  isShown = enabled;
  if (platform::CanvasGroup* group = canvasGroup.get()) {
    // A fade still running would go on writing alpha, so it is stopped first. The input flags
    // below switch at once, not when the fade ends.
    platform::Tweens::Kill(*group);
    platform::Tweens::Fade(*group, enabled ? 1.0f : 0.0f, duration);
  }
  SetFlags(enabled);
  OnEnableAll.Raise(enabled);
}

void CanvasGroupBased::EnableInteractable(bool enabled) {
  SetFlags(enabled);
  OnEnableInteractable.Raise(enabled);
}

/*
 * Toggles a canvas group between open and closed. ClickButton flips isActivated and changes the
 * fade, picture and heart panel with it, while CloseSettings forces the closed combination from
 * either state. Both go through Fade, which leaves the press-taking flags to SetEnableClick at the
 * end of the tween, so those flags lag isActivated by kFadeSeconds.
 */
#include "game/ui/setting_button.h"

#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

void SettingButton::SetParts(const Parts& parts) {
  childCanvas = parts.childCanvas;
  _image = parts.image;
  _on = parts.on;
  _off = parts.off;
  _heartPanel = parts.heartPanel;
}

void SettingButton::ClickButton() {
  MyButton::ClickButton();
  // The base click has already run, so a press on a non-interactable button still reaches it but
  // toggles nothing.
  if (!interactable) return;
  const bool wasOpen = isActivated;
  isActivated = !isActivated;
  if (wasOpen) {
    Fade(0.0f, false);
    if (platform::Image* img = _image.get()) img->sprite = _off;
    if (platform::GameObject* heart = _heartPanel.get()) heart->SetActive(true);
  } else {
    Fade(1.0f, true);
    if (platform::Image* img = _image.get()) img->sprite = _on;
    if (platform::GameObject* heart = _heartPanel.get()) heart->SetActive(false);
  }
}

void SettingButton::CloseSettings() {
  // Set outright instead of flipped, so a call on a closed panel leaves it closed.
  isActivated = false;
  if (platform::Image* img = _image.get()) img->sprite = _off;
  if (platform::GameObject* heart = _heartPanel.get()) heart->SetActive(true);
  Fade(0.0f, false);
}

void SettingButton::SetEnableClick(bool value) {
  if (platform::CanvasGroup* group = childCanvas.get()) {
    group->interactable = value;
    group->blocksRaycasts = value;
  }
}

void SettingButton::Fade(float alpha, bool enableClickAtEnd) {
  platform::CanvasGroup* group = childCanvas.get();
  // Without a group nothing fades, yet the callers still switch the picture and heart panel.
  if (!group) return;
  // A new press takes the fade over from wherever the last one left it; only the fade
  // that runs to its end decides whether the panel takes presses.
  _fade.Kill();
  _fade = platform::Tweens::Fade(*group, alpha, kFadeSeconds)
              .SetEase(platform::Ease::OutExpo)
              .OnComplete([ref = platform::Ref<SettingButton>(this), enableClickAtEnd] {
                if (SettingButton* self = ref.get()) self->SetEnableClick(enableClickAtEnd);
              });
}

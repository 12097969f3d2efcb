#include "game/ui/sound_button.h"

#include "game/core/settings.h"
#include "platform/ui/image.h"

void SoundButton::SetParts(const Parts& parts) {
  targetImage = parts.targetImage;
  onImage = parts.onImage;
  offImage = parts.offImage;
}

void SoundButton::Start() {
  ChangeImage();
}

void SoundButton::ClickButton() {
  if (!interactable) return;
  // Switched first, so switching on is heard at once and switching off is silent.
  Settings::SetSoundEnabled(!Settings::SoundEnabled());
  MyButton::ClickButton();
  ChangeImage();
}

void SoundButton::ChangeImage() {
  if (platform::Image* img = targetImage.get()) {
    img->sprite = Settings::SoundEnabled() ? onImage : offImage;
  }
}

/*
 * Flips the stored vibration setting on a press and redraws the picture from that setting, keeping
 * no copy of its own.
 */
#include "game/ui/vibro_button.h"

#include "game/core/settings.h"
#include "game/services/my_vibration.h"
#include "platform/ui/image.h"

using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;

void VibroButton::SetParts(const Parts& parts) {
  targetImage = parts.targetImage;
  onImage = parts.onImage;
  offImage = parts.offImage;
}

void VibroButton::Start() {
  ChangeImage();
}

void VibroButton::ClickButton() {
  MyButton::ClickButton();
  if (!interactable) return;
  Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
  // Reads the value just stored, so this request is made only when the press switched vibration
  // on.
  if (Settings::VibrationEnabled()) MyVibration::Haptic(MyHapticTypes::LightImpact);
  ChangeImage();
}

void VibroButton::ChangeImage() {
  if (platform::Image* img = targetImage.get()) {
    img->sprite = Settings::VibrationEnabled() ? onImage : offImage;
  }
}

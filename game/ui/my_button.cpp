/*
 * Routes presses of the platform button into the virtual ClickButton. Awake finds the components
 * and subscribes; after that one flag decides whether a press has an effect, and SetInteractable
 * changes it together with the image's tint.
 */
#include "game/ui/my_button.h"

#include "game/services/my_vibration.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;

void MyButton::Awake() {
  image = GetComponent<platform::Image>();
  button = GetComponent<platform::Button>();
  interactable = true;
  if (platform::Button* b = button.get()) {
    // The most derived ClickButton runs on every press.
    b->onClick.Subscribe(this, [this] { ClickButton(); });
  } else {
    platform::DebugLog::LogWarning("MyButton '" + name() + "' has no button to press");
  }
}

void MyButton::ClickButton() {
  if (!interactable) return;
  // Listeners run before the sound and the haptic.
  OnClick.Raise();
  platform::SoundEmitter::PlayOn(&gameObject(), "click");
  MyVibration::Haptic(MyHapticTypes::LightImpact);
}

void MyButton::SetInteractable(bool value) {
  // Covers a call that comes before Awake has stored the image.
  if (!image) image = GetComponent<platform::Image>();
  interactable = value;
  if (platform::Image* img = image.get()) {
    img->color = value ? platform::Color::White() : platform::Color(0.5f, 0.5f, 0.5f, 1.0f);
  }
}

/*
 * Steps the stored aim sensitivity on a press and refreshes the camera and the label. Both read
 * the setting back after it is written, so they show the value in use rather than the one computed
 * here.
 */
#include "game/ui/aim_sensitivity_button.h"

#include <cmath>
#include <cstdio>

#include "game/camera/camera_system.h"
#include "game/core/settings.h"

void AimSensitivityButton::SetParts(const Parts& parts) {
  _valueLabel = parts.valueLabel;
  _step = parts.step;
}

void AimSensitivityButton::Start() {
  ShowValue();
}

void AimSensitivityButton::ClickButton() {
  MyButton::ClickButton();
  if (!interactable) return;
  // Stepped from the value in use, so a damaged stored value starts again from the default.
  const float next = Settings::AimSensitivity() + _step;
  // Rounds to a whole multiple of the step, so float errors do not build up over many presses.
  Settings::SetAimSensitivity(std::round(next / Settings::kAimSensitivityStep) *
                              Settings::kAimSensitivityStep);
  if (CameraSystem* camera = world().FindObjectOfType<CameraSystem>())
    camera->SetAimSensitivity(Settings::AimSensitivity());
  ShowValue();
}

void AimSensitivityButton::ShowValue() {
  if (platform::Text* label = _valueLabel.get())
    label->text = ValueText(Settings::AimSensitivity());
}

std::string AimSensitivityButton::ValueText(float factor) {
  // snprintf cuts the text to fit the buffer, ending zero included.
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%.2fx", static_cast<double>(factor));
  return buffer;
}

/*
 * Passes a press on only while the component is active and enabled.
 */
#include "game/ui/hide_settings_button.h"

void HideSettingsButton::OnPointerDown(const platform::PointerEventData& /*data*/) {
  if (isActiveAndEnabled()) OnClick.Raise();
}

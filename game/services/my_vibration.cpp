/*
 * Checks the setting before asking for the handler, so a disabled vibration never creates one or
 * queues anything.
 */
#include "game/services/my_vibration.h"

#include "game/core/settings.h"
#include "game/services/vibration_handler.h"

namespace Vantorel {

void MyVibration::Haptic(MyHapticTypes hapticType) {
  if (!Settings::VibrationEnabled()) return;
  if (VibrationHandler* handler = VibrationHandler::Instance()) handler->AddVibration(hapticType);
}

}  // namespace Vantorel

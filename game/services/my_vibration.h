#pragma once
// The one way the game asks for haptic feedback; does nothing while vibration is off.

#include "game/services/my_haptic_types.h"

namespace Vantorel {

class MyVibration {
 public:
  static void Haptic(MyHapticTypes hapticType);
};

}  // namespace Vantorel

/*
 * Names the haptic kinds; VibrationHandler ranks them in its own array.
 */
#pragma once

namespace Vantorel {

enum class MyHapticTypes { LightImpact = 0, Selection = 1, Failure = 2 };

}  // namespace Vantorel

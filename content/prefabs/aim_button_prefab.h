#pragma once
// The level canvas with the aim button: a round button low on the right, clear of the
// screen border band where the view turns by itself. Pressing it (a pointer-down trigger)
// starts an aim with the button's own object; the press held and dragged is the aiming
// gesture, and its release shoots.
//
//   AimCanvas (Canvas)
//     AimButton (Image, Button, PointerDownTrigger)
//       AimIcon (Image)

#include "platform/scene/prefab.h"

class CameraSystem;

namespace content {

// Centre of the aim button in reference pixels (1080 x 1920, origin bottom-left).
inline constexpr float kAimButtonX = 840.0f;
inline constexpr float kAimButtonY = 420.0f;
inline constexpr float kAimButtonSize = 240.0f;

const platform::Prefab& AimCanvasPrefab();
// Binds the canvas's aim button to `camera`; false when the canvas has none.
bool BindAimButton(platform::GameObject& canvas, CameraSystem& camera);

}  // namespace content

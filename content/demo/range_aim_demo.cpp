/*
 * Starts an aim once, then eases the camera holder's local rotation from zero to a given angle
 * over half a second.
 */
#include "content/demo/range_aim_demo.h"

#include "game/camera/camera_system.h"
#include "platform/math/math.h"
#include "platform/scene/world.h"

namespace content::demo {

void RangeAimDemo::Start() {
  if (CameraSystem* camera = camera_.get()) camera->StartAim(button_.get());
}

void RangeAimDemo::Update() {
  CameraSystem* camera = camera_.get();
  // The time is tested before it is advanced, so the frame that passes 0.5 still runs and, with k
  // clamped to 1, ends exactly on `euler_`. The clock stands still until there is a holder.
  if (!camera || !camera->Holder() || elapsed_ >= 0.5f) return;
  elapsed_ += world().clock().deltaTime;
  const float k = platform::math::Clamp01(elapsed_ / 0.5f);
  camera->Holder()->transform().SetLocalRotation(platform::math::Euler(euler_ * k));
}

}  // namespace content::demo

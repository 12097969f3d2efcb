/*
 * Shake requests only record duration, power and axes; the per-frame update then places the object
 * at its resting local position plus a fresh random offset. All calls share static state, and
 * percentComplete at 1 doubles as the mark that no offset is applied, which is when the resting
 * point may be read.
 */
#include "game/camera/camera_shake.h"

#include "platform/math/math.h"
#include "platform/scene/world.h"

void CameraShake::Start() {
  percentComplete = 1.0f;
  tr = &gameObject();
  // A shake left running by an object of an earlier scene must not carry its resting
  // point over to this one.
  elapsed = 0.0f;
  i_Duration = 0.0f;
  i_Power = 0.0f;
}

void CameraShake::Shake(float duration, float power) {
  Shake(duration, power, ShakeMode::XYZ);
}

void CameraShake::Shake(float duration, float power, ShakeMode mode) {
  // A call during a running shake keeps the earlier resting point, because the current position
  // already includes an offset.
  if (percentComplete == 1.0f) {
    if (platform::GameObject* shaken = tr.get()) originalPos = shaken->transform().localPosition();
  }
  i_Mode = mode;
  elapsed = 0.0f;
  i_Duration = duration;
  i_Power = power;
}

void CameraShake::StopShake() {
  platform::GameObject* shaken = tr.get();
  if (percentComplete == 1.0f && shaken) originalPos = shaken->transform().localPosition();
  i_Duration = 0.0f;
  i_Power = 0.0f;
  if (shaken) shaken->transform().SetLocalPosition(originalPos);
}

void CameraShake::Update() {
  // With a duration of 0 this returns first, so the division below never sees zero.
  if (!(elapsed < i_Duration)) return;
  // Only the object being shaken moves, however many shakers a scene holds.
  if (tr.get() != &gameObject()) return;
  elapsed += world().clock().deltaTime;
  // At duration 0.5 and power 0.1, an elapsed 0.25 gives 0.5 and halves the reach to 0.05; the
  // last frame clamps to 1, so the object lands exactly on originalPos.
  percentComplete = platform::math::Clamp(elapsed / i_Duration, 0.0f, 1.0f);
  const platform::Vector3 offset =
      world().random().InsideUnitSphere() * i_Power * (1.0f - percentComplete);
  platform::Vector3 p = originalPos;
  switch (i_Mode) {
    case ShakeMode::OnlyX:
      p.x += offset.x;
      break;
    case ShakeMode::OnlyY:
      p.y += offset.y;
      break;
    case ShakeMode::OnlyZ:
      p.z += offset.z;
      break;
    case ShakeMode::XY:
      p.x += offset.x;
      p.y += offset.y;
      break;
    case ShakeMode::XZ:
      p.x += offset.x;
      p.z += offset.z;
      break;
    case ShakeMode::XYZ:
      p += offset;
      break;
  }
  transform().SetLocalPosition(p);
}

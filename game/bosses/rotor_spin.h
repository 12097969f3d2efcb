#pragma once
// What the two rotor kinds share: finding the pivot at the centre of the rotor's mesh and
// turning the rotor about it.

#include "platform/math/math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// Moves the rotor's first child to the centre of the rotor's own mesh (written to
// `startPos`) and returns it; null when the rotor has no child.
platform::GameObject* RotorCenter(platform::GameObject& rotor, platform::Vector3& startPos);
// Turns `t` by `degrees` about `axis` through the pivot (through `t` itself without one).
void SpinAbout(platform::Transform& t, platform::GameObject* pivot, const platform::Vector3& axis,
               float degrees);

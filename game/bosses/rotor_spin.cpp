/*
 * Finds a rotor's pivot and turns the rotor about it. The rotor's origin may lie away from its
 * mesh centre, so a turn changes its position as well as its rotation.
 */
#include "game/bosses/rotor_spin.h"

#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

platform::GameObject* RotorCenter(platform::GameObject& rotor, platform::Vector3& startPos) {
  platform::Transform& t = rotor.transform();
  const auto* renderer = rotor.GetComponent<platform::Renderer>();
  // Without a renderer the rotor's own origin serves as the centre.
  startPos = renderer ? renderer->bounds().center : t.position();
  if (t.childCount() == 0) return nullptr;
  platform::GameObject* child = &t.GetChild(0)->gameObject();
  child->transform().SetPosition(startPos);
  return child;
}

void SpinAbout(platform::Transform& t, platform::GameObject* pivot, const platform::Vector3& axis,
               float degrees) {
  const platform::Vector3 centre = pivot ? pivot->transform().position() : t.position();
  const platform::Quaternion turn = platform::math::AngleAxis(degrees, axis);
  const platform::Vector3 offset = t.position() - centre;
  // An offset of (2, 0, 0) turned 180 degrees about the up axis becomes (-2, 0, 0): the distance
  // to the pivot is kept.
  t.SetPositionAndRotation(centre + turn * offset, turn * t.rotation());
}

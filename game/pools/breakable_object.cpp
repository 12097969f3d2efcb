#include "game/pools/breakable_object.h"

void BreakableObject::GetDamage(int /*damage*/, bool /*byArrow*/) {
  Interact();
  Broke();
}

void BreakableObject::Freeze(float /*time*/, bool /*byArrow*/) {
  Interact();
  Broke();
}

void BreakableObject::Broke() {
  if (platform::GameObject* intact = _object.get()) intact->SetActive(false);
  if (platform::GameObject* broken = _brokenObject.get()) broken->SetActive(true);
}

/*
 * Both kinds of hit report the interaction and then swap the objects; damage, time and source are
 * ignored, so a single hit of 0 is enough.
 */
#include "game/pools/breakable_object.h"
#include "platform/audio/sound_emitter.h"

void BreakableObject::GetDamage(int /*damage*/, bool /*byArrow*/) {
  Interact();
  Broke();
}

void BreakableObject::Freeze(float /*time*/, bool /*byArrow*/) {
  Interact();
  Broke();
}

void BreakableObject::Broke() {
  platform::SoundEmitter::PlayOn(&gameObject(), "break");
  if (platform::GameObject* intact = _object.get()) intact->SetActive(false);
  if (platform::GameObject* broken = _brokenObject.get()) broken->SetActive(true);
}

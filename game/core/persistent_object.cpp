/*
 * Takes its scene object out of scene loading's reach on waking.
 */
#include "game/core/persistent_object.h"

void PersistentObject::Awake() {
  world().DontDestroyOnLoad(&gameObject());
}

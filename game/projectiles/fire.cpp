/*
 * Filters trigger contacts by component: the object needs both InteractionObjects and IDamagable,
 * otherwise the touch is ignored.
 */
#include "game/projectiles/fire.h"

#include "game/core/i_damagable.h"
#include "game/pools/interaction_objects.h"

void Fire::OnTriggerEnter(const platform::Contact& contact) {
  platform::GameObject* other = contact.otherObject;
  if (!other || !other->GetComponent<InteractionObjects>()) return;
  if (IDamagable* damagable = other->GetComponent<IDamagable>()) damagable->GetDamage(1, false);
}

/*
 * Passes each hit, freeze and burn on a collider to the body it belongs to, naming the part where
 * that matters, and does nothing to a body that is gone.
 */
#include "game/enemies/enemy_part.h"

#include "game/enemies/enemy_body.h"
#include "platform/audio/sound_emitter.h"

EnemyPart::EnemyPart(EnemyPartType type, ::EnemyBody* body) : Part(type), _enemyBody(body) {}

::EnemyBody* EnemyPart::EnemyBody() const {
  return _enemyBody.get();
}

void EnemyPart::SetEnemyBody(::EnemyBody* body) {
  _enemyBody = body;
}

void EnemyPart::GetDamage(int /*damage*/, bool /*byArrow*/) {
  if (::EnemyBody* body = _enemyBody.get()) body->LosePart(PartType());
}

void EnemyPart::Freeze(float time, bool /*byArrow*/) {
  if (::EnemyBody* body = _enemyBody.get()) body->Freeze(time);
}

void EnemyPart::Burn(float time) {
  if (::EnemyBody* body = _enemyBody.get()) body->Burn(time);
}

// Loses the part just as GetDamage does, but with a burst sound that plays even without a body.
void EnemyPart::Dead() {
  platform::SoundEmitter::PlayOn(&gameObject(), "burst");
  if (::EnemyBody* body = _enemyBody.get()) body->LosePart(PartType());
}

/*
 * Plays a fixed timeline of hits on the enemies given to SetTargets. Start launches Script, which
 * looks up each enemy by index just before using it, then looses an arrow, sets off a blast or
 * starts an attack. A step whose enemy can't be found is skipped, while the waits still run, so
 * the later steps keep their times.
 */
#include "content/demo/hits_showcase.h"

#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/explosion_prefabs.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/pools/explose.h"
#include "game/projectiles/arrow.h"

namespace content {

namespace {
const platform::Vector3 kBow(0.3f, 1.5f, 0.5f);

// Aims at the part's first collider; a part with no colliders gives the world origin, so the arrow
// still flies, but there.
platform::Vector3 PartAt(const BodyPart& part) {
  return part.Colliders.empty() ? platform::Vector3(0.0f)
                                : part.Colliders.front()->transform().position();
}
}  // namespace

void HitsShowcase::SetTargets(std::vector<platform::GameObject*> enemies) {
  _enemies.clear();
  for (platform::GameObject* go : enemies)
    _enemies.emplace_back(go);
}

void HitsShowcase::Start() {
  StartRoutine(Script());
}

// Null for an index past the end, a reference that yields no object, or an object without an
// EnemyBody.
EnemyBody* HitsShowcase::BodyOf(size_t i) const {
  platform::GameObject* go = i < _enemies.size() ? _enemies[i].get() : nullptr;
  return go ? go->GetComponent<EnemyBody>() : nullptr;
}

void HitsShowcase::Loose(const platform::Vector3& target) {
  platform::GameObject* go =
      world().Instantiate(CommonArrowPrefab(), kBow, platform::math::Identity());
  if (Arrow* arrow = go ? go->GetComponent<Arrow>() : nullptr) arrow->StartFly(target);
}

// The waits add up to 0.5, 2.5, 3.3, 5.0 and 6.0 seconds, so changing one shifts all the steps
// after it.
platform::Routine HitsShowcase::Script() {
  co_await platform::WaitForSeconds(0.5f);
  if (EnemyBody* body = BodyOf(0)) Loose(PartAt(body->Body()));
  co_await platform::WaitForSeconds(2.0f);
  // Aimed 0.12 above the head collider's position; the follow-up 0.8 seconds later goes for the
  // position itself.
  if (EnemyBody* body = BodyOf(1)) Loose(PartAt(body->Head()) + platform::Vector3(0, 0.12f, 0));
  co_await platform::WaitForSeconds(0.8f);
  if (EnemyBody* body = BodyOf(1)) Loose(PartAt(body->Head()));
  co_await platform::WaitForSeconds(1.7f);
  if (EnemyBody* body = BodyOf(2)) {
    // The blast is set 1.2 to the side and 0.4 up from where the enemy is now, not from its
    // starting place.
    const platform::Vector3 at = body->transform().position() + platform::Vector3(-1.2f, 0.4f, 0);
    Explose::SetOff(*this, "HitsShowcase", ExplosePrefab(), at, 1, 1.5f, nullptr);
  }
  co_await platform::WaitForSeconds(1.0f);
  if (EnemyBody* body = BodyOf(3)) {
    if (Enemy* enemy = body->Enemy()) enemy->StartAttackInFight();
  }
}

}  // namespace content

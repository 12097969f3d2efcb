/*
 * Runs an endless coroutine that sets off one round of pooled effects after firstDelay and another
 * after each period, asking the two pool presenters for everything it shows.
 */
#include "content/demo/effects_showcase.h"

#include "game/pools/fx_presenter.h"
#include "game/pools/pool_presenter.h"
#include "game/projectiles/bullet.h"
#include "platform/render/particle_system.h"

namespace content {

void EffectsShowcase::Start() {
  StartRoutine(Rounds());
}

platform::Routine EffectsShowcase::Rounds() {
  co_await platform::WaitForSeconds(firstDelay);
  for (;;) {
    FireRound();
    co_await platform::WaitForSeconds(period);
  }
}

void EffectsShowcase::FireRound() {
  FxPresenter* fx = FxPresenter::Instance();
  PoolPresenter* pools = PoolPresenter::Instance();
  // Without both presenters the round is dropped whole, and Rounds simply tries again one period
  // later.
  if (!fx || !pools) return;
  const auto identity = platform::math::Identity();
  // Shared base of the row; the offsets below go from -3.5 to 3.5 in steps of 1.4, one above each
  // post of the scene.
  const platform::Vector3 row(0.0f, 1.2f, 8.0f);
  // The one effect here that the caller has to play itself, hence the null check on the returned
  // system.
  if (platform::ParticleSystem* burst =
          fx->SpawnEnemyBodyPartFx(row + platform::Vector3(-3.5f, 0, 0), identity))
    burst->Play();
  fx->SpawnEnemyHitFx(row + platform::Vector3(-2.1f, 0, 0), identity);
  fx->SpawnEnemyHeadshotFx(row + platform::Vector3(-0.7f, 0, 0), identity);
  fx->SpawnIceBoxFx(row + platform::Vector3(0.7f, 0, 0), identity);
  fx->SpawnFireBoxFx(row + platform::Vector3(2.1f, 0, 0), identity);
  fx->SpawnExploseBoxFx(row + platform::Vector3(3.5f, 0, 0), identity);
  // Across the view, right to left, aimed to miss (no archer here to hit).
  if (Bullet* bullet = pools->SpawnEnemyBullet(platform::Vector3(2.5f, 2.6f, 5), identity))
    bullet->StartFly(platform::Vector3(-30, 2.6f, 5), false, 1.0f);
  // Starts 0.8 higher and 1 deeper than the bullet so the paths stay apart; the target keeps the
  // same y and z, which aims it straight along -x.
  if (Bullet* arrow = pools->SpawnEnemyArrow(platform::Vector3(2.5f, 3.4f, 6), identity))
    arrow->StartFly(platform::Vector3(-30, 3.4f, 6), false, 1.0f);
}

}  // namespace content

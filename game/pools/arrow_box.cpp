/*
 * Turns an arrow's hit into a pickup: it reports the interaction, swaps the bow's template, shows
 * the burst and destroys the box. Freeze takes the same path with damage 0, as the amount is not
 * used. A missing arrow or bow is logged, and the box still bursts and goes.
 */
#include "game/pools/arrow_box.h"

#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/pools/fx_presenter.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

void ArrowBox::GetDamage(int /*damage*/, bool byArrow) {
  if (!byArrow) return;
  Interact();
  GiveArrowToPlayer();
  SpawnParticles();
  // Comes last, since the steps before it still use the box's object and position.
  world().Destroy(&gameObject());
}

void ArrowBox::Freeze(float /*time*/, bool byArrow) {
  GetDamage(0, byArrow);
}

void ArrowBox::GiveArrowToPlayer() {
  if (!_arrow) {
    platform::DebugLog::LogError("[ArrowBox] " + name() + " holds no arrow; the bow keeps its own");
    return;
  }
  Player* player = Player::Instance();
  ::PlayerShoot* shoot = player ? player->PlayerShoot() : nullptr;
  if (!shoot) {
    platform::DebugLog::LogError("[ArrowBox] " + name() + ": the player has no bow to take " +
                                 _arrow.name);
    return;
  }
  // Changes only the template; an arrow already on the string stays.
  shoot->GiveArrow(_arrow);
  platform::SoundEmitter::PlayOn(&gameObject(), "pickup");
}

void ArrowBox::SpawnParticles() {
  FxPresenter* fx = FxPresenter::Instance();
  if (!fx) return;
  const platform::Vector3 at = transform().position();
  const platform::Quaternion rotation = platform::math::Identity();
  switch (poolType) {
    case PoolType::IceBox:
      fx->SpawnIceBoxFx(at, rotation);
      break;
    case PoolType::FireBox:
      fx->SpawnFireBoxFx(at, rotation);
      break;
    case PoolType::ExploseBox:
      fx->SpawnExploseBoxFx(at, rotation);
      break;
    // Other pool types have no burst here, and the box goes without one.
    default:
      break;
  }
}

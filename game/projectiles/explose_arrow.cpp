#include "game/projectiles/explose_arrow.h"

#include "game/pools/explose.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

void ExploseArrow::EffectBeforeDie() {
  if (!_explose) {
    platform::DebugLog::LogError("[ExploseArrow] " + name() + " has no explosion template");
    return;
  }
  platform::GameObject* copy =
      world().Instantiate(_explose, transform().position(), platform::math::Identity());
  if (::Explose* blast = copy ? copy->GetComponent<::Explose>() : nullptr)
    blast->Activate(damage, radius, nullptr);
  else
    platform::DebugLog::LogError("[ExploseArrow] " + _explose.name + " carries no Explose");
}

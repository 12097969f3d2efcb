#include "game/pools/dynamite.h"

#include "game/pools/explose.h"
#include "platform/core/debug_log.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

void Dynamite::GetDamage(int /*damage*/, bool /*byArrow*/) {
  Interact();
  Explose();
}

void Dynamite::Freeze(float /*time*/, bool /*byArrow*/) {
  Interact();
  Explose();
}

void Dynamite::Explose() {
  // A chained blast comes back here while this one is still handing out its hits.
  if (_explosed) return;
  _explosed = true;
  if (_explose) {
    platform::GameObject* copy =
        world().Instantiate(_explose, transform().position(), platform::math::Identity());
    if (::Explose* blast = copy ? copy->GetComponent<::Explose>() : nullptr)
      blast->Activate(_damage, _radius, GetComponent<platform::Collider>());
    else
      platform::DebugLog::LogError("[Dynamite] " + _explose.name + " carries no Explose");
  } else {
    platform::DebugLog::LogError("[Dynamite] " + name() + " has no explosion template");
  }
  Dead();
}

void Dynamite::Dead() {
  world().Destroy(&gameObject());
}

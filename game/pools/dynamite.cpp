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
  ::Explose::SetOff(*this, "Dynamite", _explose, transform().position(), _damage, _radius,
                    GetComponent<platform::Collider>());
  Dead();
}

void Dynamite::Dead() {
  world().Destroy(&gameObject());
}

/*
 * Sets off the blast at the arrow's position, with the arrow's own damage value.
 */
#include "game/projectiles/explose_arrow.h"

#include "game/pools/explose.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

void ExploseArrow::EffectBeforeDie() {
  Explose::SetOff(*this, "ExploseArrow", _explose, transform().position(), damage, radius, nullptr);
}

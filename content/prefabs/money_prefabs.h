#pragma once
// Templates of the money widgets: the HUD's coin counter, a counter that coins fly to, and
// the reward-multiplier gauge.

#include "platform/math/math.h"
#include "platform/scene/prefab.h"
#include "platform/scene/world.h"

namespace content {

// One flying coin.
const platform::Prefab& FlyCoinPrefab();

// The coin counter (MoneyView) at `position` from the top-left corner of `parent`.
platform::GameObject* AddMoneyCounter(platform::World& world, platform::GameObject* parent,
                                      platform::Vector2 position);

// A counter the coins of every addition fly to (FlyMoneyView), from `spawn`'s centre.
platform::GameObject* AddFlyMoneyCounter(platform::World& world, platform::GameObject* parent,
                                         platform::Vector2 position, platform::GameObject* spawn);

// The multiplier gauge: five ranges worth x2, x3, x5, x3, x2 under a sliding pointer.
platform::GameObject* AddMultiplierGauge(platform::World& world, platform::GameObject* parent,
                                         platform::Vector2 anchor, platform::Vector2 position);

}  // namespace content

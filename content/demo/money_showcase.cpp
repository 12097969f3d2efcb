/*
 * Adds a fixed amount of money on a timer summed from frame times.
 */
#include "content/demo/money_showcase.h"

#include "game/core/money_handler.h"

namespace content {

void MoneyShowcase::Update() {
  elapsed += world().clock().deltaTime;
  if (elapsed < nextAdd) return;
  // Steps from the due time, not from `elapsed`, so a late frame doesn't push later ones back:
  // 0.8, 2.8, 4.8.
  nextAdd += kRepeatSeconds;
  MoneyHandler::AddMoney(kAmount);
}

}  // namespace content

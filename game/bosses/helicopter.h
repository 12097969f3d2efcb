#pragma once
// On a collider of the helicopter's body: forwards its hits and freezes to the boss.

#include "game/bosses/vehicle.h"

class Helicopter : public Vehicle {
 public:
  using Vehicle::Vehicle;
};

#pragma once
// Flames with a trigger collider: an interactive prop that touches them takes one point of
// damage, so fire can set off dynamite or break a crate. Nothing else reacts.

#include "platform/scene/component.h"

class Fire : public platform::Component {
 protected:
  void OnTriggerEnter(const platform::Contact& contact) override;
};

#pragma once
// Clears its object's trail at the end of the frame it is switched on in, so a projectile
// that reappears somewhere else (taken from a pool) draws no streak from where it was.

#include "platform/render/trail_renderer.h"
#include "platform/scene/component.h"

class TrailClear : public platform::Component {
 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  platform::Routine WaitAndClear();

  platform::Ref<platform::TrailRenderer> _trailRenderer;
};

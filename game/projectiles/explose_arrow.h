#pragma once
// An arrow that hits like the ordinary one and then sets off an explosion where it struck,
// damaging everything around (the struck object and the rest of a struck enemy included).

#include "game/projectiles/arrow.h"
#include "platform/scene/prefab.h"

class ExploseArrow : public Arrow {
 public:
  ExploseArrow() = default;
  ExploseArrow(const Settings& settings, platform::Prefab explose, float blastRadius = 5.0f)
      : Arrow(settings), radius(blastRadius), _explose(std::move(explose)) {}

  float Radius() const { return radius; }

 protected:
  void EffectBeforeDie() override;

  float radius = 5.0f;
  // Kept with the template's look; the explosion takes no power.
  float power = 500.0f;
  platform::Prefab _explose;
};

#pragma once
// Base of the vehicle bosses: an aggressor that survives several hits. Each boss decides
// what a hit does; this base gives them the white hit flash over their whole model.

#include <vector>

#include "game/enemies/aggressor.h"
#include "platform/render/color.h"
#include "platform/render/material.h"

namespace platform {
class Renderer;
}

class Boss : public Aggressor {
 public:
  // The boss's look, set by its template before creation: the material the flash is made
  // from and the renderers that make up the visible model.
  void SetLook(platform::MaterialPtr baseMaterial, std::vector<platform::Renderer*> model);

  bool CanGetDamage() const { return _canGetDamage; }
  const platform::MaterialPtr& NormalMaterial() const { return normalMat; }
  const platform::MaterialPtr& HitMaterial() const { return hitMat; }
  float HitColorTime() const { return hitColorTime; }

  using Aggressor::GetDamage;
  // What a hit and a freeze do to the boss; nothing unless a boss says otherwise.
  virtual void GetDamage(int /*damage*/, bool /*byArrow*/) {}
  virtual void Freeze(float /*time*/, bool /*byArrow*/) {}

  void ShowHit();

 protected:
  void Awake() override;
  platform::Routine ShowHitContinue();
  void ShowMaterial(const platform::MaterialPtr& material);

  platform::MaterialPtr baseMat;
  std::vector<platform::Ref<platform::Renderer>> _playerModel;
  platform::Color _hitColor = platform::Color(1.0f, 1.0f, 1.0f, 1.0f);
  float hitColorTime = 0.1f;
  platform::MaterialPtr normalMat;
  platform::MaterialPtr hitMat;
  bool _canGetDamage = false;
};

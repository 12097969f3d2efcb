#pragma once
// A blast followed by a second effect (smoke, debris) that starts as the blast begins to
// wait; the copy stays until the longer of the two has played.

#include "game/pools/explose.h"

class ExploseWithAftermath : public Explose {
 public:
  ExploseWithAftermath(platform::ParticleSystem* particleSystem,
                       platform::ParticleSystem* aftermath,
                       uint32_t mask = platform::Physics::kAllLayers)
      : Explose(particleSystem, mask), _aftermath(aftermath) {}

  float Lifetime() const override;
  platform::ParticleSystem* Aftermath() const { return _aftermath.get(); }

 protected:
  platform::Routine WaitAndDestroy() override;

  platform::Ref<platform::ParticleSystem> _aftermath;
};

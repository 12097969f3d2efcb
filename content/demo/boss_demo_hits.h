#pragma once
// Demo helper: on its first frame (when every boss has woken) gives the demo's giant and
// car one counted hit each, so the scene opens in mid-fight.

#include "platform/scene/component.h"

class BossBody;
class BossCar;

namespace content {

class BossDemoHits : public platform::Component {
 public:
  BossDemoHits(BossBody* giant, BossCar* car) : _giant(giant), _car(car) {}

 protected:
  void Start() override;

 private:
  platform::Ref<BossBody> _giant;
  platform::Ref<BossCar> _car;
};

}  // namespace content

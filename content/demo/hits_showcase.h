#pragma once
// Demo driver of the `hits` scene, so that every kind of hit feedback can be caught on a
// screenshot at a known moment (seconds from the start):
//   0.5  an arrow into the near gunman's body: pieces burst and settle, the hit marker;
//   2.5  an arrow into the helmeted archer's head... its helmet first, then its head at
//        3.3: the head-shot marker, the ragdoll fall, the helmet lying on the ground;
//   5.0  a blast beside the far gunman: the flash, its light, the screen flash;
//   6.0  the gunman on the left fights and every shot hits: the glint at its muzzle and
//        the red edge on the left of the screen.

#include <vector>

#include "platform/math/math.h"
#include "platform/scene/world.h"

class EnemyBody;
class Enemy;

namespace content {

class HitsShowcase : public platform::Component {
 public:
  void SetTargets(std::vector<platform::GameObject*> enemies);

 protected:
  void Start() override;

 private:
  platform::Routine Script();
  void Loose(const platform::Vector3& target);
  EnemyBody* BodyOf(size_t i) const;

  std::vector<platform::Ref<platform::GameObject>> _enemies;
};

}  // namespace content

#pragma once
// The boss's name and a bar of its hits across the top of the screen while its wave
// fights: one segment per hit, lit for the hits it has left.

#include <vector>

#include "game/bosses/boss_health.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class BossHealthBar : public platform::Component {
 public:
  void SetParts(platform::GameObject* panel, platform::Text* name,
                std::vector<platform::Image*> segments);

  // The boss shown now, or null while no boss fights.
  BossHealth* Shown() const { return _shown.get(); }
  // Segments lit (hits left).
  int LitSegments() const;

  platform::Color litColor{0.95f, 0.2f, 0.18f, 1.0f};
  platform::Color spentColor{0.2f, 0.2f, 0.24f, 0.85f};

 protected:
  void Update() override;

 private:
  BossHealth* FightingBoss();
  void Refresh(BossHealth* boss);

  platform::Ref<platform::GameObject> _panel;
  platform::Ref<platform::Text> _name;
  std::vector<platform::Ref<platform::Image>> _segments;
  platform::Ref<BossHealth> _shown;
};

#pragma once
// The big armoured enemy: an ordinary enemy whose every hit, on armour or body, goes to
// its boss body's count.

#include "game/enemies/enemy.h"

class BossBody;

class BossBigEnemy : public Enemy {
 public:
  ::BossBody* BossBody() const;

  void StartAggro() override;
  void LoseArmorPart() override;

 protected:
  void Awake() override;

 private:
  platform::Ref<::BossBody> _bossBody;
};

#pragma once
// What the interface shows of a boss: its name and how many of its hits are left. Sits on
// the boss's root next to the boss class (the giant's body, the car, the helicopter),
// which keeps the count of accepted hits. While enabled it is listed in the world's
// BossRoster.

#include <string>
#include <utility>

#include "platform/scene/world.h"

#include "game/enemies/aggressor.h"

class BossHealth : public platform::Component {
 public:
  BossHealth() = default;
  explicit BossHealth(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  // The boss's accepted hits so far, read from the boss class on the same object.
  int HitsTaken() const;
  int HitsLeft() const;
  // Hits that bring the boss down.
  int Hits() const { return _hits; }
  // The aggressor the hits are counted on (the boss itself), or null.
  Aggressor* Owner() const { return _owner.get(); }
  // Its wave is fighting and it still stands.
  bool InFight() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string _name = "BOSS";
  int _hits = 3;
  platform::Ref<Aggressor> _owner;
};

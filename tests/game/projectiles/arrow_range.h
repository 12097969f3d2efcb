#pragma once
// A small shooting range on top of the enemy test scene: arrows loosed from given points
// through the real launch (StartFly), with what their flights reported, and targets that
// record the hits they take.

#include <memory>
#include <vector>

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "game/projectiles/arrow.h"
#include "platform/physics/box_collider.h"
#include "platform/services/haptics.h"
#include "tests/game/enemies/enemy_scene.h"

namespace arrow_test {

using enemy_test::kFrame;
using enemy_test::Placed;
using platform::Vector3;

// Something damageable and freezable that only writes down what reached it.
class SpyTarget : public platform::Component, public IDamagable, public IFreeze {
 public:
  struct Hit {
    int damage;
    bool byArrow;
    int frame;
  };
  std::vector<Hit> hits;
  std::vector<float> freezes;

  void GetDamage(int damage, bool byArrow) override {
    hits.push_back({damage, byArrow, static_cast<int>(world().clock().frameCount)});
  }
  void Freeze(float time, bool /*byArrow*/) override { freezes.push_back(time); }
};

// What one launched arrow reported.
struct Flight {
  platform::Ref<Arrow> arrow;
  int ends = 0;
  bool headshot = false;
  bool explodeReward = false;
  double endTime = -1.0;
  int endFrame = -1;
  double launchTime = 0.0;
};

inline Placed StandingAt(const Vector3& position,
                         ArmorSetType outfit = ArmorSetType::WithoutArmor) {
  Placed p;
  p.position = position;
  p.setup.outfit = outfit;
  p.setup.fireRunOffset = Vector3(0, 0, 6);
  return p;
}

class Range : public enemy_test::EnemyScene {
 public:
  explicit Range(std::vector<Placed> enemies = {}) : EnemyScene(std::move(enemies)) {}

  int frame() const { return static_cast<int>(world.clock().frameCount); }
  double now() const { return world.clock().time; }

  // A static box of scenery (no damage interface) or, with `spy`, a damageable one.
  platform::GameObject* Box(const Vector3& position, const Vector3& size, bool spy = false) {
    platform::GameObject* go = world.CreateGameObject(spy ? "Target" : "Wall");
    go->transform().SetPosition(position);
    go->AddComponent<platform::BoxCollider>()->SetSize(size);
    if (spy) go->AddComponent<SpyTarget>();
    return go;
  }

  // Makes a copy of `prefab` at `from` (resting: nothing launched yet).
  Arrow* Nock(const platform::Prefab& prefab, const Vector3& from) {
    platform::GameObject* go = world.Instantiate(prefab, from, platform::math::Identity());
    return go ? go->GetComponent<Arrow>() : nullptr;
  }

  // Nocks and launches toward `target`, the way the bow does.
  Flight* Shoot(const platform::Prefab& prefab, const Vector3& from, const Vector3& target) {
    Arrow* arrow = Nock(prefab, from);
    if (!arrow) return nullptr;
    flights.push_back(std::make_unique<Flight>());
    Flight* f = flights.back().get();
    f->arrow = arrow;
    f->launchTime = now();
    arrow->StartFly(target);
    arrow->OnEndFly.Subscribe([this, f](bool headshot, bool explodeReward) {
      ++f->ends;
      f->headshot = headshot;
      f->explodeReward = explodeReward;
      f->endTime = now();
      f->endFrame = frame();
    });
    return f;
  }

  // Frames until the flight has ended; false if `seconds` ran out first.
  bool RunUntilEnded(const Flight& f, float seconds = 2.0f) {
    return RunUntil(seconds, [&] { return f.ends > 0; });
  }

  const std::vector<platform::RecordingHapticsBackend::Played>& haptics() {
    return world.GetSystem<platform::Haptics>().recording()->played();
  }

  std::vector<std::unique_ptr<Flight>> flights;
};

// Where a bone of an enemy is, to aim at it.
inline Vector3 At(const BodyPart& part) {
  return part.Colliders.front()->transform().position();
}

}  // namespace arrow_test

#include "content/autoplay/target_chooser.h"

#include <algorithm>

#include "game/bosses/boss.h"
#include "game/bosses/boss_big_enemy.h"
#include "game/bosses/boss_body.h"
#include "game/bosses/boss_car.h"
#include "game/bosses/boss_helicopter.h"
#include "game/bosses/driver_part.h"
#include "game/bosses/vehicle.h"
#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/enemies/armor.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/enemies/enemy_shoot.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/pools/arrow_box.h"
#include "game/pools/dynamite.h"
#include "platform/physics/physics.h"
#include "platform/scene/component_cast.h"
#include "platform/scene/world.h"

namespace content {

namespace {

using platform::Collider;
using platform::Vector3;
namespace math = platform::math;

// The pivot turns at most 30 degrees each way; a little is kept back so that the last
// fraction of a degree of aim is never lost against the stop.
constexpr float kTurnLimit = 28.5f;
// A special arrow pays when this many enemies stand within its burst of one another.
constexpr int kEnemiesForASpecialArrow = 3;
constexpr float kBurstReach = 2.5f;
// Dynamite is worth an arrow when its blast takes this many enemies.
constexpr int kEnemiesForDynamite = 2;

// The part's colliders that are in play, added to `out`.
void CollidersOf(const BodyPart& part, std::vector<Collider*>& out) {
  for (const auto& p : part.Colliders) {
    if (!p) continue;
    if (auto* c = p->GetComponent<Collider>();
        c && c->enabled() && c->gameObject().activeInHierarchy())
      out.push_back(c);
  }
}

// The casts below go through ComponentCast (dynamic_cast's answer, remembered per class):
// they run for every aggressor of the wave on every choice.

// Whether a hit on `boss` now would count (a standing boss outside its half-second window).
bool Hittable(const Aggressor& boss) {
  if (boss.IsDead()) return false;
  if (const auto* car = platform::ComponentCast<const BossCar>(&boss)) return !car->Invulnerable();
  if (const auto* heli = platform::ComponentCast<const BossHelicopter>(&boss))
    return heli->CanGetDamage() && !heli->Invulnerable() && !heli->Falling();
  if (const auto* body = boss.GetComponent<BossBody>()) return !body->Invulnerable();
  return true;
}

// The boss a collider belongs to: the car or the helicopter over a Vehicle or DriverPart,
// the giant over its plate.
const Aggressor* BossOf(const Collider& c) {
  if (const auto* v = c.GetComponent<Vehicle>()) return v->GetBoss();
  if (const auto* d = c.GetComponent<DriverPart>()) return d->Car();
  if (const auto* car = c.GetComponent<BossCar>()) return car;
  if (c.GetComponent<Armor>()) return c.GetComponentInParent<BossBigEnemy>();
  return nullptr;
}

// A helicopter's passenger waits its turn, hidden on the far side or not yet fighting.
bool WaitsItsTurn(const Enemy& enemy) {
  const platform::Transform* parent = enemy.transform().parent();
  if (!parent || !parent->gameObject().GetComponentInParent<BossHelicopter>()) return false;
  const auto* shoot = enemy.GetComponent<EnemyShoot>();
  return !shoot || !shoot->ShootStarted();
}

Collider* ColliderOf(const platform::Component& prop) {
  if (auto* c = prop.GetComponent<Collider>()) return c;
  return prop.GetComponentInChildren<Collider>();
}

// A prop that a scene search would find now.
template <class T>
T* Present(const platform::Ref<T>& prop) {
  T* p = prop.get();
  if (!p || !p->enabled() || p->gameObject().destroyRequested() ||
      !p->gameObject().activeInHierarchy())
    return nullptr;
  return p;
}

template <class T>
void Keep(const std::vector<T*>& found, std::vector<platform::Ref<T>>& out) {
  out.clear();
  for (T* p : found)
    out.emplace_back(p);
}

}  // namespace

void TargetChooser::Props::Gather(const platform::World& world) {
  Keep(world.FindObjectsOfType<Dynamite>(), dynamites);
  Keep(world.FindObjectsOfType<ArrowBox>(), boxes);
}

Vector3 TargetChooser::Target::Point() const {
  return collider ? collider->bounds().center : Vector3(0.0f);
}

Vector3 TargetChooser::AimOrigin() const {
  if (camera_.State() == CameraState::FirstView && camera_.Camera())
    return camera_.Camera()->transform().position();
  return camera_.shootPos();
}

TargetChooser::Aim TargetChooser::TakeAim() const {
  Aim aim;
  aim.origin = AimOrigin();
  const Vector3 start = camera_.StartDirection();
  aim.startFlat = Vector3(start.x, 0, start.z);
  aim.startPitch = std::asin(math::Clamp(start.y, -1.0f, 1.0f));
  return aim;
}

bool TargetChooser::WithinTurn(const Aim& aim, const Vector3& point) {
  const Vector3 to = math::SafeNormalize(point - aim.origin);
  const float yaw = math::SignedAngle(aim.startFlat, Vector3(to.x, 0, to.z), math::kUp);
  const float pitch = glm::degrees(std::asin(math::Clamp(to.y, -1.0f, 1.0f)) - aim.startPitch);
  return std::abs(yaw) < kTurnLimit && std::abs(pitch) < kTurnLimit;
}

bool TargetChooser::RayReaches(const Aim& aim, const Collider& collider,
                               const Vector3& centre) const {
  const Vector3& origin = aim.origin;
  const Vector3 to = centre - origin;
  if (glm::length(to) > PlayerShoot::kAimDistance) return false;
  if (passing_) {
    // The queries' upkeep the cast would have done; taken as reached, the walk ends here.
    if (!asked_) platform::Physics::SyncQueries();
    asked_ = true;
    return true;
  }
  platform::RaycastHit hit;
  ++raysCast_;
  if (!platform::Physics::Raycast(origin, to, hit, PlayerShoot::kAimDistance)) return false;
  return hit.collider == &collider;
}

bool TargetChooser::PassOver(const AggressorWave& wave, bool specialArrow,
                             const Props& props) const {
  passing_ = true;
  asked_ = false;
  Choose(wave, specialArrow, props);
  passing_ = false;
  return asked_;
}

bool TargetChooser::StillWorth(const Target& target) {
  const Collider* c = target.collider.get();
  if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) return false;
  switch (target.kind) {
    case Kind::Dynamite: {
      const Dynamite* d = c->GetComponentInParent<Dynamite>();
      return d && !d->Explosed();
    }
    case Kind::ArrowBox:
      return c->GetComponentInParent<ArrowBox>() != nullptr;
    case Kind::Boss: {
      const Aggressor* boss = BossOf(*c);
      return boss && Hittable(*boss);
    }
    default: {
      const auto* part = c->GetComponent<EnemyPart>();
      const EnemyBody* body = part ? part->EnemyBody() : nullptr;
      const Enemy* enemy = body ? body->Enemy() : nullptr;
      return enemy && !enemy->IsDead() && !body->Dying();
    }
  }
}

bool TargetChooser::Reaches(const Target& target) const {
  if (!target.collider) return false;
  const Aim aim = TakeAim();
  const Vector3 centre = target.Point();
  return WithinTurn(aim, centre) && RayReaches(aim, *target.collider, centre);
}

std::vector<Enemy*> TargetChooser::Threats(const AggressorWave& wave) const {
  std::vector<Enemy*> enemies;
  for (const auto& a : wave.Agresses()) {
    auto* enemy = platform::ComponentCast<Enemy>(a.get());
    if (!enemy || enemy->IsDead()) continue;
    auto* body = enemy->GetComponent<EnemyBody>();
    if (!body || body->Dying()) continue;
    // A boss inside its window and a passenger before its turn are not worth an arrow.
    if (!Hittable(*enemy) || WaitsItsTurn(*enemy)) continue;
    enemies.push_back(enemy);
  }
  // An enemy already shooting is nearer to hurting the archer than one still running to
  // its place; among equals the nearer one shoots more surely.
  const Player* archer = Player::Existing();
  const Vector3 at = archer ? archer->transform().position() : AimOrigin();
  auto rank = [&](const Enemy* e) {
    const auto* shoot = e->GetComponent<EnemyShoot>();
    const bool shooting = shoot && shoot->ShootStarted();
    return std::make_pair(shooting ? 0 : 1, math::Distance(e->transform().position(), at));
  };
  // Each enemy's rank is worked out once, not in every comparison.
  std::vector<std::pair<std::pair<int, float>, Enemy*>> ranked;
  ranked.reserve(enemies.size());
  for (Enemy* e : enemies)
    ranked.emplace_back(rank(e), e);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < ranked.size(); ++i)
    enemies[i] = ranked[i].second;
  return enemies;
}

TargetChooser::Target TargetChooser::BossTarget(const AggressorWave& wave, const Aim& aim) const {
  for (const auto& a : wave.Agresses()) {
    const Aggressor* boss = a.get();
    if (!boss || !Hittable(*boss)) continue;
    std::vector<Collider*> colliders;
    if (const auto* car = platform::ComponentCast<const BossCar>(boss)) {
      // The driver first, then anywhere on the car.
      if (const Driver* driver = car->Driver()) {
        for (const BodyPart* part : {&driver->Body(), &driver->Head()})
          CollidersOf(*part, colliders);
      }
      for (Collider* c : car->GetComponentsInChildren<Collider>())
        if (BossOf(*c) == car) colliders.push_back(c);
    } else if (const auto* heli = platform::ComponentCast<const BossHelicopter>(boss)) {
      if (const platform::GameObject* body = heli->Body())
        for (Collider* c : body->GetComponentsInChildren<Collider>())
          if (c->GetComponent<Vehicle>()) colliders.push_back(c);
    } else if (const auto* giant = platform::ComponentCast<const BossBigEnemy>(boss)) {
      // Its plate counts like its body.
      for (Collider* c : giant->GetComponentsInChildren<Collider>())
        if (BossOf(*c) == giant) colliders.push_back(c);
    }
    for (Collider* c : colliders) {
      if (!c->enabled()) continue;
      const Vector3 centre = c->bounds().center;
      if (WithinTurn(aim, centre) && RayReaches(aim, *c, centre)) return {c, Kind::Boss};
    }
  }
  return {};
}

TargetChooser::Target TargetChooser::Choose(const AggressorWave& wave, bool specialArrow,
                                            const Props& props) const {
  const std::vector<Enemy*> threats = Threats(wave);
  const Aim aim = TakeAim();
  // With no ordinary enemy in reach a boss is the target; inside its window there is none
  // and the bot waits.
  if (threats.empty()) return BossTarget(wave, aim);
  auto reachable = [&](Collider* c) {
    if (!c) return false;
    const Vector3 centre = c->bounds().center;
    return WithinTurn(aim, centre) && RayReaches(aim, *c, centre);
  };

  // Dynamite among several enemies, the one whose blast takes most.
  const Player* archer = Player::Existing();
  Target best;
  int bestTaken = kEnemiesForDynamite - 1;
  for (const auto& prop : props.dynamites) {
    Dynamite* dynamite = Present(prop);
    if (!dynamite || dynamite->Explosed()) continue;
    const Vector3 at = dynamite->transform().position();
    if (archer && math::Distance(archer->transform().position(), at) <= dynamite->BlastRadius())
      continue;
    int taken = 0;
    for (const Enemy* e : threats)
      if (math::Distance(e->transform().position(), at) <= dynamite->BlastRadius()) ++taken;
    Collider* c = ColliderOf(*dynamite);
    if (taken > bestTaken && reachable(c)) {
      bestTaken = taken;
      best = {c, Kind::Dynamite};
    }
  }
  if (best.valid()) return best;

  // An arrow box when its arrow's burst would take several enemies standing close
  // together; otherwise an ordinary arrow into the nearest threat is worth more.
  int cluster = 0;
  for (const Enemy* a : threats) {
    int near = 0;
    for (const Enemy* b : threats)
      if (math::Distance(a->transform().position(), b->transform().position()) <= kBurstReach)
        ++near;
    cluster = std::max(cluster, near);
  }
  if (!specialArrow && cluster >= kEnemiesForASpecialArrow) {
    for (const auto& prop : props.boxes) {
      ArrowBox* box = Present(prop);
      if (!box) continue;
      Collider* c = ColliderOf(*box);
      if (reachable(c)) return {c, Kind::ArrowBox};
    }
  }

  // The most threatening enemy the aim line reaches: body, else head, else a leg.
  Target fallback;
  std::vector<Collider*> inPlay;  // one part's colliders at a time
  for (Enemy* enemy : threats) {
    auto* body = enemy->GetComponent<EnemyBody>();
    const std::pair<const BodyPart*, Kind> order[] = {
        {&body->Body(), Kind::Body},     {&body->Head(), Kind::Head},
        {&body->LeftLeg(), Kind::Limb},  {&body->RightLeg(), Kind::Limb},
        {&body->LeftHand(), Kind::Limb}, {&body->RightHand(), Kind::Limb}};
    for (const auto& [part, kind] : order) {
      inPlay.clear();
      CollidersOf(*part, inPlay);
      for (Collider* c : inPlay) {
        const Vector3 centre = c->bounds().center;
        bool within = WithinTurn(aim, centre);
        if (within) {
          if (RayReaches(aim, *c, centre)) return {c, kind};
          // A cast brings what moved this frame up to date: the bounds are read again.
          if (!fallback.valid() && kind == Kind::Body) within = WithinTurn(aim, c->bounds().center);
        }
        if (!fallback.valid() && kind == Kind::Body && within) fallback = {c, kind};
      }
    }
  }
  if (Target boss = BossTarget(wave, aim); boss.valid()) return boss;
  // Nothing is in the open: aim at the first threat's body and wait for it to step out.
  return fallback;
}

}  // namespace content

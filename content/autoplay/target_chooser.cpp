#include "content/autoplay/target_chooser.h"

#include <algorithm>

#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/enemies/enemy_shoot.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/pools/arrow_box.h"
#include "game/pools/dynamite.h"
#include "platform/physics/physics.h"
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

std::vector<Collider*> CollidersOf(const BodyPart& part) {
  std::vector<Collider*> out;
  for (const auto& p : part.Colliders) {
    if (!p) continue;
    if (auto* c = p->GetComponent<Collider>();
        c && c->enabled() && c->gameObject().activeInHierarchy())
      out.push_back(c);
  }
  return out;
}

Collider* ColliderOf(const platform::Component& prop) {
  if (auto* c = prop.GetComponent<Collider>()) return c;
  return prop.GetComponentInChildren<Collider>();
}

}  // namespace

Vector3 TargetChooser::Target::Point() const {
  return collider ? collider->bounds().center : Vector3(0.0f);
}

Vector3 TargetChooser::AimOrigin() const {
  if (camera_.State() == CameraState::FirstView && camera_.Camera())
    return camera_.Camera()->transform().position();
  return camera_.shootPos();
}

bool TargetChooser::WithinTurn(const Vector3& point) const {
  const Vector3 to = math::SafeNormalize(point - AimOrigin());
  const Vector3 start = camera_.StartDirection();
  const float yaw =
      math::SignedAngle(Vector3(start.x, 0, start.z), Vector3(to.x, 0, to.z), math::kUp);
  const float pitch = glm::degrees(std::asin(math::Clamp(to.y, -1.0f, 1.0f)) -
                                   std::asin(math::Clamp(start.y, -1.0f, 1.0f)));
  return std::abs(yaw) < kTurnLimit && std::abs(pitch) < kTurnLimit;
}

bool TargetChooser::RayReaches(const Collider& collider) const {
  const Vector3 origin = AimOrigin();
  const Vector3 to = collider.bounds().center - origin;
  if (glm::length(to) > PlayerShoot::kAimDistance) return false;
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(origin, to, hit, PlayerShoot::kAimDistance)) return false;
  return hit.collider == &collider;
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
    default: {
      const auto* part = c->GetComponent<EnemyPart>();
      const EnemyBody* body = part ? part->EnemyBody() : nullptr;
      const Enemy* enemy = body ? body->Enemy() : nullptr;
      return enemy && !enemy->IsDead() && !body->Dying();
    }
  }
}

bool TargetChooser::Reaches(const Target& target) const {
  return target.collider && WithinTurn(target.Point()) && RayReaches(*target.collider);
}

std::vector<Enemy*> TargetChooser::Threats(const AggressorWave& wave) const {
  std::vector<Enemy*> enemies;
  for (const auto& a : wave.Agresses()) {
    auto* enemy = dynamic_cast<Enemy*>(a.get());
    if (!enemy || enemy->IsDead()) continue;
    auto* body = enemy->GetComponent<EnemyBody>();
    if (!body || body->Dying()) continue;
    enemies.push_back(enemy);
  }
  // An enemy already shooting is nearer to hurting the archer than one still running to
  // its place; among equals the nearer one shoots more surely.
  const Player* archer = Player::Instance();
  const Vector3 at = archer ? archer->transform().position() : AimOrigin();
  auto rank = [&](const Enemy* e) {
    const auto* shoot = e->GetComponent<EnemyShoot>();
    const bool shooting = shoot && shoot->ShootStarted();
    return std::make_pair(shooting ? 0 : 1, math::Distance(e->transform().position(), at));
  };
  std::stable_sort(enemies.begin(), enemies.end(),
                   [&](const Enemy* a, const Enemy* b) { return rank(a) < rank(b); });
  return enemies;
}

TargetChooser::Target TargetChooser::Choose(const AggressorWave& wave, bool specialArrow) const {
  const std::vector<Enemy*> threats = Threats(wave);
  if (threats.empty()) return {};
  auto reachable = [&](Collider* c) {
    return c && WithinTurn(c->bounds().center) && RayReaches(*c);
  };

  // Dynamite among several enemies, the one whose blast takes most.
  const Player* archer = Player::Instance();
  Target best;
  int bestTaken = kEnemiesForDynamite - 1;
  for (Dynamite* dynamite : world_.FindObjectsOfType<Dynamite>()) {
    if (dynamite->Explosed()) continue;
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
    for (ArrowBox* box : world_.FindObjectsOfType<ArrowBox>()) {
      Collider* c = ColliderOf(*box);
      if (reachable(c)) return {c, Kind::ArrowBox};
    }
  }

  // The most threatening enemy the aim line reaches: body, else head, else a leg.
  Target fallback;
  for (Enemy* enemy : threats) {
    auto* body = enemy->GetComponent<EnemyBody>();
    const std::pair<const BodyPart*, Kind> order[] = {
        {&body->Body(), Kind::Body},     {&body->Head(), Kind::Head},
        {&body->LeftLeg(), Kind::Limb},  {&body->RightLeg(), Kind::Limb},
        {&body->LeftHand(), Kind::Limb}, {&body->RightHand(), Kind::Limb}};
    for (const auto& [part, kind] : order) {
      for (Collider* c : CollidersOf(*part)) {
        if (reachable(c)) return {c, kind};
        if (!fallback.valid() && kind == Kind::Body && WithinTurn(c->bounds().center))
          fallback = {c, kind};
      }
    }
  }
  // Nothing is in the open: aim at the first threat's body and wait for it to step out.
  return fallback;
}

}  // namespace content

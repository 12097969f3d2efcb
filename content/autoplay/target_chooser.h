#pragma once
// How the autoplay bot picks what to shoot, as a good player would: dynamite when its blast
// takes several enemies, an arrow box when a special arrow pays (several enemies close
// enough together for its burst), otherwise the enemy nearest to shooting the archer, at
// its body when the aim line reaches it, at its head when the body is covered, at a leg as
// a last resort. Every choice is a ray test along the aim from the camera's first-person
// place. Bosses are shot only when a hit would count: never inside the half second after a
// counted hit, the helicopter's passengers only once each fights, the helicopter itself
// once it has turned back to the archer; the car at its driver or anywhere on its body, the
// giant anywhere on its plate or body.

#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

class AggressorWave;
class ArrowBox;
class CameraSystem;
class Dynamite;
class Enemy;

namespace platform {
class World;
}

namespace content {

class TargetChooser {
 public:
  enum class Kind { Body, Head, Limb, Dynamite, ArrowBox, Boss };
  struct Target {
    platform::Ref<platform::Collider> collider;
    Kind kind = Kind::Body;
    bool valid() const { return collider.get() != nullptr; }
    // Where the aim goes: the middle of the collider's bounds.
    platform::Vector3 Point() const;
  };

  // The dynamite and arrow boxes of the scene, looked up once rather than on every choice
  // (a look walks the whole scene); gone or hidden ones are passed over.
  struct Props {
    std::vector<platform::Ref<Dynamite>> dynamites;
    std::vector<platform::Ref<ArrowBox>> boxes;
    void Gather(const platform::World& world);
  };

  explicit TargetChooser(CameraSystem& camera) : camera_(camera) {}

  // The best target of `wave` seen from the camera's aiming place; `specialArrow` says the
  // bow already holds an arrow from a box. Invalid when nothing of the wave is alive.
  Target Choose(const AggressorWave& wave, bool specialArrow, const Props& props) const;
  // Whether the aim line from the camera's aiming place still reaches `target` first.
  bool Reaches(const Target& target) const;
  // Goes through a choice whose answer nobody wants, as Choose would, without casting its
  // rays. A physics query brings the scenery that game code moved this frame up to date,
  // so where Choose would have cast its first ray this brings the queries up to date
  // (Physics::SyncQueries) instead: the frame then goes on as after the choice. True when
  // it did.
  bool PassOver(const AggressorWave& wave, bool specialArrow, const Props& props) const;
  // The rays this chooser has cast.
  int raysCast() const { return raysCast_; }
  // Whether shooting `target` still does any good: its enemy stands, its dynamite has not
  // gone off, its box is still there.
  static bool StillWorth(const Target& target);

 private:
  // The enemies of the wave still standing, the most threatening first.
  std::vector<Enemy*> Threats(const AggressorWave& wave) const;
  platform::Vector3 AimOrigin() const;
  // Where the aim starts from and the direction the pivot turns from, taken once for a
  // choice (nothing moves while one is made).
  struct Aim {
    platform::Vector3 origin{0.0f};
    platform::Vector3 startFlat{0.0f};
    float startPitch = 0.0f;  // radians
  };
  Aim TakeAim() const;
  // The aim line can be turned onto `point` within the pivot's limits.
  static bool WithinTurn(const Aim& aim, const platform::Vector3& point);
  // The aim line towards `centre` (the middle of the collider's bounds) meets `collider`
  // first.
  bool RayReaches(const Aim& aim, const platform::Collider& collider,
                  const platform::Vector3& centre) const;
  // The first collider of a standing, hittable boss of the wave that the aim line reaches.
  Target BossTarget(const AggressorWave& wave, const Aim& aim) const;

  CameraSystem& camera_;
  // PassOver's walk: no ray is cast; the first brings the queries up to date and every one
  // reads as reached, which ends the walk.
  mutable bool passing_ = false;
  mutable bool asked_ = false;
  mutable int raysCast_ = 0;
};

}  // namespace content

#pragma once
// Works out which collider pairs started and stopped touching in a step, by diffing the
// touching pairs found in Bullet's manifolds (and by the continuous sweeps) against those
// of the previous step, and raises the contact and trigger callbacks on both objects.
// Internal to the physics system.

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace platform {

class Collider;

class ContactTracker {
 public:
  // Collects the pairs touching after the step.
  void Gather(btCollisionDispatcher& dispatcher);
  // A pair found by a continuous sweep; `normal` points from `other` toward `self`.
  void AddSweepContact(Collider* self, Collider* other, const Vector3& point, const Vector3& normal,
                       bool trigger);
  // Raises begin and end callbacks for the differences to the previous step.
  void Dispatch();
  // Drops the pairs of a collider that left the simulation (no end callback).
  void Forget(const Collider* c);
  int touchingPairs() const { return static_cast<int>(previous_.size()); }

 private:
  struct Record {
    // Both colliders' instance ids, the lower one in the high half.
    uint64_t key = 0;
    // Filled when the pair begins (or carried over from the previous step); `a` has the
    // lower id.
    Collider* a = nullptr;
    Collider* b = nullptr;
    Vector3 point{0.0f};
    Vector3 normalOnB{0.0f, 1.0f, 0.0f};  // points from b toward a
    bool trigger = false;
    bool resolved = false;
    // Where a new pair's details come from.
    const btPersistentManifold* manifold = nullptr;
    int pointIndex = 0;
  };
  struct Event {
    Ref<Collider> a;
    Ref<Collider> b;
    Vector3 point{0.0f};
    Vector3 normalOnB{0.0f, 1.0f, 0.0f};
    bool trigger = false;
    bool begin = false;
  };

  static bool Resolve(Record& r);

  std::vector<Record> current_;
  std::vector<Record> previous_;
  std::vector<Event> events_;
};

}  // namespace platform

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
struct btBroadphasePair;
struct btDispatcherInfo;

namespace platform {

class Collider;

class ContactTracker {
 public:
  // Collects the pairs touching after the step. A manifold Bullet left alone in the step
  // (both its objects asleep or resting scenery) still holds what it held, so what was
  // read from it last time is used again without reading its points.
  void Gather(btCollisionDispatcher& dispatcher);
  // Install as the dispatcher's near callback: Bullet's own, which also marks the
  // manifolds it refreshes so that Gather reads them again.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  // Objects changed in a way that changes what their manifolds mean (flags, layers,
  // motion, compound children): everything is read afresh at the next Gather.
  void Invalidate() { ++generation_; }
  // Off: every manifold is read at every Gather (for tests comparing both ways).
  void SetReuse(bool on) { reuse_ = on; }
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

  // What Gather read from one manifold: whether it gives a touching pair and which.
  struct Reading {
    uint64_t key = 0;
    int pointIndex = 0;
    bool touching = false;
    bool trigger = false;
  };

  static bool Resolve(Record& r);
  static Reading Read(const btPersistentManifold& m);

  // Readings by slot; a manifold keeps its slot in its (otherwise unused) companion ids:
  // m_companionIdA is the generation its reading belongs to (negated once Bullet
  // refreshed it), m_companionIdB the slot.
  std::vector<Reading> readings_;
  int generation_ = 1;
  bool reuse_ = true;

  struct Place {
    uint64_t key = 0;
    uint32_t index = 0;
  };

  std::vector<Record> current_;
  std::vector<Record> sorted_;
  std::vector<Place> order_;
  std::vector<uint64_t> keys_;  // the keys order_ was made from, in their first order
  std::vector<Record> previous_;
  std::vector<Event> events_;
};

}  // namespace platform

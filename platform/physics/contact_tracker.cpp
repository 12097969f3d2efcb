#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"
#include "platform/scene/game_object.h"

namespace platform {

using namespace physics_detail;

namespace {

// A pair of points closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

uint32_t ColliderKey(const btCollisionObject* obj, int childIndex) {
  if (IsCompound(obj->getUserIndex2())) {
    const Collider* c = ColliderOf(obj, childIndex);
    return c ? static_cast<uint32_t>(c->instanceId()) : 0u;
  }
  return static_cast<uint32_t>(obj->getUserIndex3());
}

uint64_t PairKey(uint32_t x, uint32_t y) {
  return x < y ? (static_cast<uint64_t>(x) << 32) | y : (static_cast<uint64_t>(y) << 32) | x;
}

}  // namespace

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    int best = -1;
    float bestDistance = kTouchDistance;
    for (int p = 0; p < points; ++p) {
      const float d = m->getContactPoint(p).getDistance();
      if (d <= bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
    if (best < 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const int i0 = o0->getUserIndex2();
    const int i1 = o1->getUserIndex2();
    const bool trigger = IsTrigger(i0) || IsTrigger(i1);
    if (!trigger && MotionOf(i0) != kMotionDynamic && MotionOf(i1) != kMotionDynamic) continue;
    const btManifoldPoint& cp = m->getContactPoint(best);
    const uint32_t k0 = ColliderKey(o0, cp.m_index0);
    const uint32_t k1 = ColliderKey(o1, cp.m_index1);
    if (k0 == 0 || k1 == 0 || k0 == k1) continue;
    Record rec;
    rec.key = PairKey(k0, k1);
    rec.trigger = trigger;
    rec.manifold = m;
    rec.pointIndex = best;
    current_.push_back(rec);
  }
  std::sort(current_.begin(), current_.end(),
            [](const Record& x, const Record& y) { return x.key < y.key; });
  // Compound bodies can touch through several manifolds; keep one record per pair.
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Record& x, const Record& y) { return x.key == y.key; }),
                 current_.end());
}

bool ContactTracker::Resolve(Record& r) {
  if (r.resolved) return r.a && r.b;
  r.resolved = true;
  const btPersistentManifold* m = r.manifold;
  const btManifoldPoint& cp = m->getContactPoint(r.pointIndex);
  const btCollisionObject* o0 = m->getBody0();
  const btCollisionObject* o1 = m->getBody1();
  Collider* c0 = ColliderOf(o0, IsCompound(o0->getUserIndex2()) ? cp.m_index0 : -1);
  Collider* c1 = ColliderOf(o1, IsCompound(o1->getUserIndex2()) ? cp.m_index1 : -1);
  if (!c0 || !c1) return false;
  r.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
  // Bullet's normal sits on body1 and points toward body0.
  const Vector3 normalOn1 = FromBt(cp.m_normalWorldOnB);
  if (static_cast<uint32_t>(c0->instanceId()) < static_cast<uint32_t>(c1->instanceId())) {
    r.a = c0;
    r.b = c1;
    r.normalOnB = normalOn1;
  } else {
    r.a = c1;
    r.b = c0;
    r.normalOnB = -normalOn1;
  }
  return true;
}

namespace {

Vector3 VelocityOf(const Collider* c) {
  const RigidBody* b = c ? c->attachedRigidbody() : nullptr;
  return b ? b->velocity() : Vector3(0.0f);
}

void Deliver(Collider* self, Collider* other, const Vector3& point, const Vector3& normal,
             bool trigger, bool begin) {
  Contact contact;
  contact.thisCollider = self;
  contact.otherCollider = other;
  contact.otherObject = &other->gameObject();
  contact.point = point;
  contact.normal = normal;
  contact.relativeVelocity = VelocityOf(self) - VelocityOf(other);
  // The collider's object, and the body's object when the body sits on a parent.
  std::vector<Ref<Component>> targets;
  for (const auto& comp : self->gameObject().components())
    targets.emplace_back(comp.get());
  if (RigidBody* body = self->attachedRigidbody();
      body && &body->gameObject() != &self->gameObject()) {
    for (const auto& comp : body->gameObject().components())
      targets.emplace_back(comp.get());
  }
  const Ref<Collider> selfRef(self);
  const Ref<Collider> otherRef(other);
  for (const Ref<Component>& target : targets) {
    Component* comp = target.get();
    if (!comp || !selfRef || !otherRef) continue;
    if (trigger) {
      begin ? comp->OnTriggerEnter(contact) : comp->OnTriggerExit(contact);
    } else {
      begin ? comp->OnContactBegin(contact) : comp->OnContactEnd(contact);
    }
  }
}

}  // namespace

void ContactTracker::Dispatch() {
  // Diff against the previous step; both lists are sorted by key. Pairs whose collider
  // has left the simulation were already dropped from `previous_` (see Unregister).
  events_.clear();
  size_t i = 0, k = 0;
  while (i < current_.size() || k < previous_.size()) {
    if (k == previous_.size() || (i < current_.size() && current_[i].key < previous_[k].key)) {
      Record& r = current_[i++];
      if (Resolve(r)) events_.push_back({r.a, r.b, r.point, r.normalOnB, r.trigger, true});
    } else if (i == current_.size() || previous_[k].key < current_[i].key) {
      const Record& r = previous_[k++];
      events_.push_back({r.a, r.b, r.point, r.normalOnB, r.trigger, false});
    } else {
      // Still touching: keep what was known about the pair.
      Record& r = current_[i++];
      const Record& before = previous_[k++];
      r.a = before.a;
      r.b = before.b;
      r.point = before.point;
      r.normalOnB = before.normalOnB;
      r.resolved = true;
    }
  }
  // Pairs that could not be resolved are not kept.
  current_.erase(std::remove_if(current_.begin(), current_.end(),
                                [](const Record& r) { return !r.a || !r.b; }),
                 current_.end());
  previous_.swap(current_);
  current_.clear();
  if (events_.empty()) return;
  // Callbacks may change the scene; a copy keeps this loop safe.
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    Deliver(a, b, e.point, e.normalOnB, e.trigger, e.begin);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) continue;
    Deliver(b, a, e.point, -e.normalOnB, e.trigger, e.begin);
  }
  events.clear();
  if (events_.empty()) events_.swap(events);
}

void ContactTracker::Forget(const Collider* c) {
  auto involves = [c](const Record& r) { return r.a == c || r.b == c; };
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
  current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
}

void ContactTracker::AddSweepContact(Collider* self, Collider* other, const Vector3& point,
                                     const Vector3& normal, bool trigger) {
  Record rec;
  const uint32_t mine = static_cast<uint32_t>(self->instanceId());
  const uint32_t theirs = static_cast<uint32_t>(other->instanceId());
  const bool mineFirst = mine < theirs;
  rec.key = PairKey(mine, theirs);
  rec.a = mineFirst ? self : other;
  rec.b = mineFirst ? other : self;
  rec.resolved = true;
  rec.point = point;
  rec.normalOnB = mineFirst ? normal : -normal;
  rec.trigger = trigger;
  current_.push_back(rec);
}

}  // namespace platform

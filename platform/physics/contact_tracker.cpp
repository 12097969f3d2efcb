#include "platform/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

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

ContactTracker::Reading ContactTracker::Read(const btPersistentManifold& m) {
  Reading r;
  const int points = m.getNumContacts();
  int best = -1;
  float bestDistance = kTouchDistance;
  for (int p = 0; p < points; ++p) {
    const float d = m.getContactPoint(p).getDistance();
    if (d <= bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  if (best < 0) return r;
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  const int i0 = o0->getUserIndex2();
  const int i1 = o1->getUserIndex2();
  const bool trigger = IsTrigger(i0) || IsTrigger(i1);
  if (!trigger && MotionOf(i0) != kMotionDynamic && MotionOf(i1) != kMotionDynamic) return r;
  const btManifoldPoint& cp = m.getContactPoint(best);
  const uint32_t k0 = ColliderKey(o0, cp.m_index0);
  const uint32_t k1 = ColliderKey(o1, cp.m_index1);
  if (k0 == 0 || k1 == 0 || k0 == k1) return r;
  r.key = PairKey(k0, k1);
  r.pointIndex = best;
  r.touching = true;
  r.trigger = trigger;
  return r;
}

void ContactTracker::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
  // Bullet skips a pair of which neither object is awake, and so does this.
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!o0->isActive() && !o1->isActive()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (!pair.m_algorithm) return;
  // Marking a manifold Bullet did not refresh after all only costs a second reading.
  thread_local btManifoldArray touched;
  touched.resize(0);
  pair.m_algorithm->getAllContactManifolds(touched);
  for (int i = 0; i < touched.size(); ++i) {
    btPersistentManifold* m = touched[i];
    if (m->m_companionIdA > 0) m->m_companionIdA = -m->m_companionIdA;
  }
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
  const int count = dispatcher.getNumManifolds();
  // Slots of manifolds that are gone are not handed back; start over now and then.
  if (!reuse_ || readings_.size() > 2 * static_cast<size_t>(count) + 256) {
    readings_.clear();
    ++generation_;
  }
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    Reading r;
    if (m->m_companionIdA == generation_) {
      r = readings_[static_cast<size_t>(m->m_companionIdB)];
    } else {
      r = Read(*m);
      if (m->m_companionIdA != -generation_) {
        m->m_companionIdB = static_cast<int>(readings_.size());
        readings_.emplace_back();
      }
      m->m_companionIdA = generation_;
      readings_[static_cast<size_t>(m->m_companionIdB)] = r;
    }
    if (!r.touching) continue;
    // Filled in place: a record built aside and copied in costs more than the reading.
    Record& rec = current_.emplace_back();
    rec.key = r.key;
    rec.trigger = r.trigger;
    rec.manifold = m;
    rec.pointIndex = r.pointIndex;
  }
  // Sorted by key through a list of keys and places (a record is many times the size of
  // its key); ties come out in the order a sort of the records themselves gives them. The
  // order a sort gives hangs on nothing but the keys in their order, so the same keys as
  // last time (nothing began, ended or moved in the list) are put in last time's order.
  bool same = keys_.size() == current_.size();
  for (size_t i = 0; same && i < current_.size(); ++i)
    same = keys_[i] == current_[i].key;
  if (!same) {
    keys_.clear();
    order_.clear();
    for (size_t i = 0; i < current_.size(); ++i) {
      keys_.push_back(current_[i].key);
      order_.push_back({current_[i].key, static_cast<uint32_t>(i)});
    }
    std::sort(order_.begin(), order_.end(),
              [](const Place& x, const Place& y) { return x.key < y.key; });
    // Compound bodies can touch through several manifolds; keep one record per pair.
    order_.erase(std::unique(order_.begin(), order_.end(),
                             [](const Place& x, const Place& y) { return x.key == y.key; }),
                 order_.end());
  }
  sorted_.clear();
  for (const Place& p : order_)
    sorted_.push_back(current_[p.index]);
  current_.swap(sorted_);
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
  Invalidate();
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

/*
 * Sorts proxies into three kinds and treats each differently: those without a leaf only store
 * their bounds, held ones go through Refit with the wider margin, and the rest are passed to
 * btDbvtBroadphase. createProxy decides who gets a leaf, and the later calls test for a null leaf
 * before touching a tree. For held proxies setAabb refits the leaf first and then, only if it
 * moved, walks both trees to report new pairs. The trees, stage lists and counters are the base
 * class's own, so its rules for them must hold here too.
 */
#include "platform/physics/physics_broadphase.h"

#include <btBulletCollisionCommon.h>

namespace platform {

namespace {

// The broadphase's stage lists: each proxy sits in the list of the step it last moved in,
// and the ones that stayed put for a whole cycle go over to the tree of still proxies.
void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
  // links[0] is the previous item and links[1] the next. An item with no previous one is the head,
  // so the root itself moves on; `list` must therefore be the list the item is really in.
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Overwrites both links, so the item must have been unlinked from its old list first.
void Link(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

// Every leaf the walk meets is offered to the pair cache (whose filter decides) and
// counted: the broadphase's clean-up pass checks at least that many pairs.
struct PairCollector final : btDbvt::ICollide {
  PairCollector(btDbvtBroadphase& b, btDbvtNode* l) : broadphase(b), leaf(l) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    // A held leaf sits in the moving tree that is walked, so the walk meets the leaf itself.
    if (a == b) return;
    broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                               static_cast<btDbvtProxy*>(b->data));
    ++broadphase.m_newpairs;
  }
  void Process(const btDbvtNode* n) override { Process(n, leaf); }
  btDbvtBroadphase& broadphase;
  btDbvtNode* leaf;
};

bool IsHeld(const btBroadphaseProxy& proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  return object && object->isKinematicObject();
}

}  // namespace

PhysicsBroadphase::PhysicsBroadphase(btScalar heldMargin) : heldMargin_(heldMargin) {}

bool PhysicsBroadphase::IsShapeless(const btBroadphaseProxy& proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  return object && object->getCollisionShape() &&
         object->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
}

btBroadphaseProxy* PhysicsBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
  // The choice is made once, at creation: a body that gains or loses its shape has to leave the
  // world and be added again to get or lose its leaf.
  if (shapeType != EMPTY_SHAPE_PROXYTYPE) {
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
  }
  // In no tree and no stage list: a proxy without a leaf.
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  // Takes the number from the base's counter, so ids stay unique across both kinds of proxy; the
  // pair cache tells proxies apart by them.
  proxy->m_uniqueId = ++m_gid;
  proxy->stage = STAGECOUNT;
  proxy->leaf = nullptr;
  return proxy;
}

void PhysicsBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  // The base would take the leaf out of a tree and the proxy out of a stage list, and a leafless
  // proxy is in neither.
  if (proxy->leaf) {
    btDbvtBroadphase::destroyProxy(absProxy, dispatcher);
    return;
  }
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  btAlignedFree(proxy);
  m_needcleanup = true;
}

// The unpadded box is tested against the leaf, and padding is added only when the leaf must move.
// With a margin of 0.25 and a box shifting 0.1 along one axis per step, the leaf still holds it at
// 0.1 and 0.2 and is replaced at 0.3.
bool PhysicsBroadphase::Refit(btDbvtProxy& proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  const btScalar pad = heldMargin_;
  ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool moved = false;
  if (proxy.stage == STAGECOUNT) {
    // It had stood still long enough to join the still tree; it moves again.
    m_sets[FIXED_SET].remove(proxy.leaf);
    box.Expand(btVector3(pad, pad, pad));
    proxy.leaf = m_sets[DYNAMIC_SET].insert(box, &proxy);
    moved = true;
  } else {
    ++m_updates_call;
    if (!proxy.leaf->volume.Contain(box)) {
      box.Expand(btVector3(pad, pad, pad));
      m_sets[DYNAMIC_SET].update(proxy.leaf, box);
      ++m_updates_done;
      moved = true;
    }
  }
  // Must come before the stage is overwritten, since the old stage names the list to leave. Still
  // proxies have a list too, at index STAGECOUNT.
  Unlink(&proxy, m_stageRoots[proxy.stage]);
  // The proxy keeps the exact bounds and only the leaf is padded; RefileUnchanged rebuilds its box
  // from these.
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  // Filing under the current stage even when the leaf stayed put keeps the proxy from being moved
  // to the still tree as idle.
  proxy.stage = m_stageCurrent;
  Link(&proxy, m_stageRoots[m_stageCurrent]);
  return moved;
}

bool PhysicsBroadphase::RefileUnchanged(btBroadphaseProxy& absProxy) {
  auto& proxy = static_cast<btDbvtProxy&>(absProxy);
  // All the refusals come before the first change, so a false return leaves the caller free to
  // call setAabb instead.
  if (!proxy.leaf || proxy.stage == STAGECOUNT || !IsHeld(proxy)) return false;
  ATTRIBUTE_ALIGNED16(const btDbvtVolume)
  box = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
  if (!proxy.leaf->volume.Contain(box)) return false;
  // What Refit does for a box its leaf holds.
  ++m_updates_call;
  Unlink(&proxy, m_stageRoots[proxy.stage]);
  proxy.stage = m_stageCurrent;
  Link(&proxy, m_stageRoots[m_stageCurrent]);
  return true;
}

void PhysicsBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  if (!proxy->leaf) {
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    return;
  }
  if (!IsHeld(*proxy)) {
    btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  // While the leaf is unchanged, the pairs found by its last walk still cover it, and other
  // proxies that move look for it themselves.
  if (!Refit(*proxy, aabbMin, aabbMax)) return;
  ++heldWalks_;
  m_needcleanup = true;
  // In deferred mode the base collides the trees as a whole later, so a walk here would repeat
  // that work.
  if (m_deferedcollide) return;
  PairCollector collector(*this, proxy->leaf);
  m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, proxy->leaf, collector);
  m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, proxy->leaf, collector);
}

}  // namespace platform

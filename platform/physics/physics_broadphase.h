#pragma once
// Bullet's dbvt broadphase, with two changes for what a fight is made of:
// - Held objects (kinematic bodies, and the objects of colliders riding on bodies) get a
//   roomier box. An animated bone moves a few centimetres every step, more than the 5 cm
//   Bullet pads boxes with, so each one walked both trees for new pairs on every step; now
//   a held proxy that leaves its box gets one padded by `heldMargin` and walks the trees
//   again only when it leaves that one.
// - Bodies without a shape (flight bodies of projectiles that find their hits with rays)
//   can touch nothing and no query can hit them, so their proxies are kept out of the
//   trees altogether: they never walk them for pairs, no other proxy's walk meets them, and
//   moving them costs nothing. Their bounds are still kept (getAabb).
// - A held proxy whose box is known to be the one it was last given (the step's own bounds
//   pass over objects the sync already brought up to date) is only filed again.
// Everything else is handled exactly as Bullet does.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace platform {

class PhysicsBroadphase final : public btDbvtBroadphase {
 public:
  // Padding, in metres on every side, of the boxes of held proxies.
  static constexpr btScalar kDefaultHeldMargin = btScalar(0.25);

  explicit PhysicsBroadphase(btScalar heldMargin = kDefaultHeldMargin);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

  // Files a held proxy again whose box is the one it was last given, exactly as setAabb
  // would with that box: counted as an update, moved to the head of the current stage's
  // list, its leaf left as it is. False, with nothing done, unless it is a held proxy in
  // the tree of moving proxies whose leaf holds its box (setAabb does the same then).
  bool RefileUnchanged(btBroadphaseProxy& proxy);

  // Whether a proxy belongs to a body without a shape (it pairs with nothing).
  static bool IsShapeless(const btBroadphaseProxy& proxy);

  btScalar heldMargin() const { return heldMargin_; }
  // How many times the trees were walked for a held proxy that left its box.
  long heldWalks() const { return heldWalks_; }

 private:
  // Moves a held proxy's leaf to hold the box (padded when it has to move); true when the
  // leaf moved.
  bool Refit(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax);

  btScalar heldMargin_;
  long heldWalks_ = 0;
};

}  // namespace platform

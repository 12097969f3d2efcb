#pragma once
// Bullet's dbvt broadphase, with two changes for what a fight is made of:
// - Held objects (kinematic bodies, and the objects of colliders riding on bodies) get a
//   roomier box. An animated bone moves a few centimetres every step, more than the 5 cm
//   Bullet pads boxes with, so each one walked both trees for new pairs on every step; now
//   a held proxy that leaves its box gets one padded by `heldMargin` and walks the trees
//   again only when it leaves that one.
// - Bodies without a shape (flight bodies of projectiles that find their hits with rays)
//   can touch nothing, so they never walk the trees for pairs; their boxes still follow
//   them, so the trees stay true for queries.
// Everything else is handled exactly as Bullet does.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace platform {

class PhysicsBroadphase final : public btDbvtBroadphase {
 public:
  // Padding, in metres on every side, of the boxes of held proxies.
  static constexpr btScalar kDefaultHeldMargin = btScalar(0.25);

  explicit PhysicsBroadphase(btScalar heldMargin = kDefaultHeldMargin);

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

  // Whether a proxy belongs to a body without a shape (it pairs with nothing).
  static bool IsShapeless(const btBroadphaseProxy& proxy);

  btScalar heldMargin() const { return heldMargin_; }
  // How many times the trees were walked for a held proxy that left its box.
  long heldWalks() const { return heldWalks_; }

 private:
  // Moves a proxy's leaf to hold `box` (padded by `pad` when it has to move); true when
  // the leaf moved.
  bool Refit(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax, btScalar pad);

  btScalar heldMargin_;
  long heldWalks_ = 0;
};

}  // namespace platform

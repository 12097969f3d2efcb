#pragma once
// A copy of a physics world's Bullet scene built straight into a Bullet world of its own:
// the same bodies (shapes, masses, poses, velocities, damping, friction, bounce, gravity,
// motion type and sleeping state), the same joints and the same sleeping rules, stepped
// without the wrapper. What the wrapper costs is the difference.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_broadphase.h"

namespace bench {

struct RawBulletCopy {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // The wrapper's broadphase (Bullet's, with roomier boxes for held bodies).
  platform::PhysicsBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The wrapper's Bullet world (its rules for bodies asleep and its lighter passes over
  // held bodies), so that both sides step the same world.
  platform::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;

  explicit RawBulletCopy(btDiscreteDynamicsWorld& source) {
    world.setGravity(source.getGravity());
    world.setForceUpdateAllAabbs(source.getForceUpdateAllAabbs());
    std::unordered_map<const btRigidBody*, btRigidBody*> map;
    const btCollisionObjectArray& all = source.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
      const btCollisionObject* o = all[i];
      auto* shape = const_cast<btCollisionShape*>(o->getCollisionShape());
      // Bullet's own grouping: what does not move pairs only with what does (the wrapper's
      // pair filter says the same for solid bodies).
      const bool still = o->isStaticOrKinematicObject();
      // A body without a shape pairs with nothing (the wrapper's filter says the same).
      const bool shapeless = o->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
      const int group = shapeless ? 0
                        : still   ? btBroadphaseProxy::StaticFilter
                                  : btBroadphaseProxy::DefaultFilter;
      const int mask = shapeless ? 0
                       : still   ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                                 : btBroadphaseProxy::AllFilter;
      std::unique_ptr<btCollisionObject> copy;
      if (const btRigidBody* rb = btRigidBody::upcast(o)) {
        const float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
        const btVector3 inv = rb->getInvInertiaDiagLocal();
        const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                inv.z() > 0 ? 1 / inv.z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(rb->getCollisionFlags());
        body->setFlags(rb->getFlags());
        body->setWorldTransform(rb->getWorldTransform());
        body->setInterpolationWorldTransform(rb->getInterpolationWorldTransform());
        body->setLinearVelocity(rb->getLinearVelocity());
        body->setAngularVelocity(rb->getAngularVelocity());
        body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
        body->setSleepingThresholds(rb->getLinearSleepingThreshold(),
                                    rb->getAngularSleepingThreshold());
        body->setLinearFactor(rb->getLinearFactor());
        body->setAngularFactor(rb->getAngularFactor());
        body->setFriction(rb->getFriction());
        body->setRollingFriction(rb->getRollingFriction());
        body->setRestitution(rb->getRestitution());
        body->setCcdMotionThreshold(rb->getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
        world.addRigidBody(body.get(), group, mask);
        body->setGravity(rb->getGravity());
        map.emplace(rb, body.get());
        copy = std::move(body);
      } else {
        copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(shape);
        copy->setCollisionFlags(o->getCollisionFlags());
        copy->setWorldTransform(o->getWorldTransform());
        copy->setFriction(o->getFriction());
        copy->setRestitution(o->getRestitution());
        world.addCollisionObject(copy.get(), group, mask);
      }
      copy->forceActivationState(o->getActivationState());
      copy->setDeactivationTime(o->getDeactivationTime());
      objects.push_back(std::move(copy));
    }
    for (int i = 0; i < source.getNumConstraints(); ++i) {
      btTypedConstraint* c = source.getConstraint(i);
      btRigidBody* a = map.at(&c->getRigidBodyA());
      auto fixedB = map.find(&c->getRigidBodyB());
      btRigidBody* b = fixedB == map.end() ? nullptr : fixedB->second;
      std::unique_ptr<btTypedConstraint> copy;
      if (c->getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
        auto* cone = static_cast<btConeTwistConstraint*>(c);
        auto made = b ? std::make_unique<btConeTwistConstraint>(*a, *b, cone->getAFrame(),
                                                                cone->getBFrame())
                      : std::make_unique<btConeTwistConstraint>(*a, cone->getAFrame());
        made->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan());
        copy = std::move(made);
      } else if (c->getConstraintType() == HINGE_CONSTRAINT_TYPE) {
        auto* hinge = static_cast<btHingeConstraint*>(c);
        auto made =
            b ? std::make_unique<btHingeConstraint>(*a, *b, hinge->getAFrame(), hinge->getBFrame())
              : std::make_unique<btHingeConstraint>(*a, hinge->getAFrame());
        made->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit());
        copy = std::move(made);
      }
      if (!copy) continue;
      // Linked bodies do not collide unless the joint says so (read from the source pair).
      const bool linkedCollide = b && c->getRigidBodyA().checkCollideWith(&c->getRigidBodyB());
      world.addConstraint(copy.get(), !linkedCollide);
      constraints.push_back(std::move(copy));
    }
  }
  ~RawBulletCopy() {
    for (auto& c : constraints)
      world.removeConstraint(c.get());
    for (auto& o : objects)
      world.removeCollisionObject(o.get());
  }
  RawBulletCopy(const RawBulletCopy&) = delete;
  RawBulletCopy& operator=(const RawBulletCopy&) = delete;
};

}  // namespace bench

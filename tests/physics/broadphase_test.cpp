// The broadphase's two departures from Bullet's: held proxies get roomier boxes (so they
// look for pairs again only when they leave them), and bodies without a shape stay out of
// the trees (they never look for pairs, and no one else's search meets them). What touches what,
// step by step, must stay what Bullet's own broadphase gives.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_broadphase.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using platform::PhysicsBroadphase;

constexpr btScalar kStep = btScalar(1.0 / 60.0);

// A Bullet world of its own around a given broadphase.
struct RawScene {
  explicit RawScene(std::unique_ptr<btBroadphaseInterface> bp) : broadphase(std::move(bp)) {
    world.setGravity(btVector3(0, -9.81f, 0));
  }
  ~RawScene() {
    for (auto& body : bodies)
      world.removeRigidBody(body.get());
  }

  btRigidBody* Add(const btVector3& halfExtents, const btVector3& at, float mass,
                   bool kinematic = false) {
    shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
    return AddShaped(shapes.back().get(), at, mass, kinematic);
  }
  btRigidBody* AddShaped(btCollisionShape* shape, const btVector3& at, float mass, bool kinematic) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodies.back().get();
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(body);
    return body;
  }
  int PairsWith(const btCollisionObject* o) {
    int n = 0;
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      if (pairs[i].m_pProxy0->m_clientObject == o || pairs[i].m_pProxy1->m_clientObject == o) ++n;
    }
    return n;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, broadphase.get(), &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// A held paddle pushed slowly along a row of boxes resting on the ground (and back): for
// every step, which boxes touch the paddle.
std::vector<std::string> SweepLog(std::unique_ptr<btBroadphaseInterface> broadphase,
                                  long* heldWalks = nullptr) {
  RawScene s(std::move(broadphase));
  s.Add(btVector3(50, 0.5f, 50), btVector3(0, -0.5f, 0), 0);
  std::vector<btRigidBody*> boxes;
  for (int i = 0; i < 5; ++i)
    boxes.push_back(s.Add(btVector3(0.5f, 0.5f, 0.5f), btVector3(2.0f + 2.5f * i, 0.5f, 0), 1));
  btRigidBody* paddle = s.Add(btVector3(0.15f, 0.5f, 1.0f), btVector3(0, 0.6f, 0), 0, true);
  std::vector<std::string> log;
  for (int step = 0; step < 600; ++step) {
    // Out at 3 m/s for six seconds, then back at half the speed.
    const float x = step < 360 ? 0.05f * step : 18.0f - 0.025f * (step - 360);
    btTransform t = paddle->getWorldTransform();
    t.setOrigin(btVector3(x, 0.6f, 0));
    paddle->setWorldTransform(t);
    s.world.stepSimulation(kStep, 0, kStep);
    std::string touching;
    for (int m = 0; m < s.dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(m);
      if (manifold->getNumContacts() == 0) continue;
      const btCollisionObject* other = manifold->getBody0() == paddle   ? manifold->getBody1()
                                       : manifold->getBody1() == paddle ? manifold->getBody0()
                                                                        : nullptr;
      for (size_t i = 0; i < boxes.size(); ++i)
        if (other == boxes[i]) touching.push_back(static_cast<char>('0' + i));
    }
    if (touching.empty()) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%d: %s", step, touching.c_str());
    log.emplace_back(line);
  }
  if (heldWalks) *heldWalks = static_cast<PhysicsBroadphase&>(*s.broadphase).heldWalks();
  return log;
}

TEST(Broadphase, HeldProxiesTouchWhatTheyTouchWithBulletsBoxes) {
  const std::vector<std::string> bullet = SweepLog(std::make_unique<btDbvtBroadphase>());
  ASSERT_GT(bullet.size(), 100u);  // the paddle does push the boxes along
  struct Case {
    const char* name;
    btScalar margin;
  };
  for (const Case& c :
       {Case{"tight", btScalar(0.05)}, Case{"default", PhysicsBroadphase::kDefaultHeldMargin},
        Case{"a metre", btScalar(1.0)}}) {
    SCOPED_TRACE(c.name);
    long walks = 0;
    const std::vector<std::string> ours =
        SweepLog(std::make_unique<PhysicsBroadphase>(c.margin), &walks);
    EXPECT_EQ(ours, bullet);
    // A box padded by m lasts about m / 5 cm steps of the outward run.
    if (c.margin > btScalar(0.2)) {
      EXPECT_LT(walks, 600 / 3) << walks;
    }
  }
}

// A shapeless body flying through a field of scenery boxes.
struct FlightResult {
  int mostPairs = 0;
  int stepsInTheTrees = 0;      // found by a query of the trees where it is
  int stepsWithTrueBounds = 0;  // the broadphase's bounds hold where it is
};

FlightResult Fly(std::unique_ptr<btBroadphaseInterface> broadphase) {
  RawScene s(std::move(broadphase));
  s.world.setGravity(btVector3(0, 0, 0));
  for (int i = 0; i < 20; ++i)
    s.Add(btVector3(0.5f, 0.5f, 0.5f), btVector3(1.5f * i, 0, (i % 2) * 0.6f), 0);
  btEmptyShape empty;
  btRigidBody* flyer = s.AddShaped(&empty, btVector3(-1, 0, 0), 1, false);
  flyer->setActivationState(DISABLE_DEACTIVATION);
  flyer->setLinearVelocity(btVector3(20, 0, 0));
  FlightResult r;
  struct Finder : btBroadphaseAabbCallback {
    const btCollisionObject* wanted = nullptr;
    bool found = false;
    bool process(const btBroadphaseProxy* proxy) override {
      found = found || proxy->m_clientObject == wanted;
      return true;
    }
  };
  for (int step = 0; step < 90; ++step) {
    s.world.stepSimulation(kStep, 0, kStep);
    r.mostPairs = std::max(r.mostPairs, s.PairsWith(flyer));
    Finder finder;
    finder.wanted = flyer;
    const btVector3 at = flyer->getWorldTransform().getOrigin();
    s.broadphase->aabbTest(at - btVector3(0.01f, 0.01f, 0.01f), at + btVector3(0.01f, 0.01f, 0.01f),
                           finder);
    if (finder.found) ++r.stepsInTheTrees;
    btVector3 lo, hi;
    s.broadphase->getAabb(flyer->getBroadphaseHandle(), lo, hi);
    if (lo.x() <= at.x() && at.x() <= hi.x()) ++r.stepsWithTrueBounds;
  }
  return r;
}

TEST(Broadphase, BodiesWithoutAShapeStayOutOfTheTrees) {
  const FlightResult bullet = Fly(std::make_unique<btDbvtBroadphase>());
  const FlightResult ours = Fly(std::make_unique<PhysicsBroadphase>());
  EXPECT_GT(bullet.mostPairs, 0);  // Bullet's own pairs it with the scenery it crosses
  EXPECT_EQ(ours.mostPairs, 0);
  EXPECT_EQ(bullet.stepsInTheTrees, 90);
  EXPECT_EQ(ours.stepsInTheTrees, 0);
  EXPECT_EQ(bullet.stepsWithTrueBounds, 90);
  EXPECT_EQ(ours.stepsWithTrueBounds, 90);
}

// The physics system's own world: held bodies moved back and forth 3 cm a frame look for pairs
// only now and then, and a body without colliders crossing them and the ground pairs with
// nothing, even where their walks meet it.
TEST(Broadphase, PhysicsWorldUsesIt) {
  using platform::Vector3;
  platform::World world;
  physics_kit::MakeGround(world);
  std::vector<platform::GameObject*> held;
  for (int i = 0; i < 8; ++i) {
    platform::GameObject* go = physics_kit::MakeBox(
        world, "Held", Vector3(static_cast<float>(i), 0.5f, 0), Vector3(0.4f, 1, 0.4f), true);
    go->GetComponent<platform::RigidBody>()->SetKinematic(true);
    held.push_back(go);
  }
  platform::GameObject* flyer = world.CreateGameObject("Flyer");
  flyer->transform().SetPosition(Vector3(-2, 0.5f, 0));
  auto* flight = flyer->AddComponent<platform::RigidBody>();
  flight->SetUseGravity(false);
  world.RunFrames(1);
  flight->SetVelocity(Vector3(6, 0, 0));
  auto& physics = world.GetSystem<platform::PhysicsWorld>();
  auto* broadphase = dynamic_cast<PhysicsBroadphase*>(physics.bulletWorld().getBroadphase());
  ASSERT_NE(broadphase, nullptr);
  const long walksBefore = broadphase->heldWalks();
  int flyerPairs = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // Back and forth over 30 cm, 3 cm a frame.
    const int phase = frame % 20;
    const float z = 0.03f * static_cast<float>(phase < 10 ? phase : 20 - phase);
    for (platform::GameObject* go : held) {
      const Vector3 at = go->transform().position();
      go->transform().SetPosition(Vector3(at.x, at.y, z));
    }
    world.RunFrames(1);
    btBroadphasePairArray& pairs = physics.bulletWorld().getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (PhysicsBroadphase::IsShapeless(*a->getBroadphaseHandle()) ||
          PhysicsBroadphase::IsShapeless(*b->getBroadphaseHandle()))
        ++flyerPairs;
    }
  }
  EXPECT_GT(flyer->transform().position().x, 8.0f);  // it did fly through them
  EXPECT_EQ(flyerPairs, 0);
  // Eight bodies over 120 frames: with 25 cm of room each one re-fits now and then (with
  // Bullet's 5 cm, every second or third frame).
  const long walks = broadphase->heldWalks() - walksBefore;
  EXPECT_GT(walks, 0);
  EXPECT_LT(walks, 8 * 120 / 4) << walks;
}

}  // namespace

// Bodies at rest cost nothing until something wakes them: scenery and held bodies that
// stand still are asleep to Bullet, and every way the scene can disturb a sleeping body
// still reaches it.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/contact_recorder.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;
using physics_kit::MakeBox;
using physics_kit::MakeGround;
using physics_kit::MakeSphere;

// A dynamic box resting on a held (kinematic) platform, both asleep after the settle.
struct Platform {
  GameObject* lift = nullptr;
  GameObject* crate = nullptr;
};

Platform MakeRestingCrate(World& w) {
  MakeGround(w);
  Platform p;
  p.lift = MakeBox(w, "Lift", {0, 1, 0}, {3, 0.5f, 3}, true);
  p.lift->GetComponent<RigidBody>()->SetKinematic(true);
  p.crate = MakeBox(w, "Crate", {0, 1.6f, 0}, {0.5f, 0.5f, 0.5f}, true);
  w.RunFrames(240);
  return p;
}

TEST(SleepingTest, StillHeldBodiesAndBodiesAtRestSleepAndKeepTheirContacts) {
  World w;
  Platform p = MakeRestingCrate(w);
  auto* lift = p.lift->GetComponent<RigidBody>();
  auto* crate = p.crate->GetComponent<RigidBody>();
  EXPECT_TRUE(lift->IsSleeping());
  EXPECT_TRUE(crate->IsSleeping());
  EXPECT_NEAR(p.crate->transform().position().y, 1.5f, 0.05f);
  // Asleep, the pair still counts as touching: no end, and no new begin later.
  auto* log = p.crate->AddComponent<ContactRecorder>();
  w.RunFrames(60);
  EXPECT_TRUE(log->ends.empty());
  EXPECT_TRUE(log->begins.empty());
}

TEST(SleepingTest, AHeldBodyThatMovesAgainWakesAndCarriesWhatSleepsOnIt) {
  struct Case {
    const char* name;
    void (*move)(RigidBody& lift, float t);
  };
  const Case cases[] = {
      {"MovePosition", [](RigidBody& lift, float t) { lift.MovePosition(Vector3(0, 1 + t, 0)); }},
      {"transform set by game code",
       [](RigidBody& lift, float t) { lift.transform().SetPosition(Vector3(0, 1 + t, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Platform p = MakeRestingCrate(w);
    auto* lift = p.lift->GetComponent<RigidBody>();
    ASSERT_TRUE(p.crate->GetComponent<RigidBody>()->IsSleeping());
    // Up by two units over a second.
    for (int i = 1; i <= 60; ++i) {
      c.move(*lift, 2.0f * static_cast<float>(i) / 60.0f);
      w.RunFrames(1);
    }
    EXPECT_FALSE(lift->IsSleeping());
    // Carried up (a held body pushes by its overlap, so the crate trails a little) ...
    EXPECT_GT(p.crate->transform().position().y, 3.2f);
    // ... and standing still again, both settle and go back to sleep.
    w.RunFrames(240);
    EXPECT_NEAR(p.crate->transform().position().y, 3.5f, 0.05f);
    EXPECT_TRUE(lift->IsSleeping());
    EXPECT_TRUE(p.crate->GetComponent<RigidBody>()->IsSleeping());
  }
}

TEST(SleepingTest, ScenerySleepsAndStillDisturbsWhatRestsOnOrNearIt) {
  struct Case {
    const char* name;
    void (*disturb)(World&, GameObject* ball);
  };
  const Case cases[] = {
      // A wall appears where the ball sleeps: the ball is pushed out of it.
      {"new scenery overlapping",
       [](World& w, GameObject*) {
         MakeBox(w, "Wall", {0.4f, 0.5f, 0}, {0.6f, 1, 1}, false);
       }},
      // Scenery moved by game code into the ball shoves it aside.
      {"scenery moved into it",
       [](World& w, GameObject*) {
         GameObject* wall = MakeBox(w, "Wall", {3, 0.5f, 0}, {0.6f, 1, 1}, false);
         w.RunFrames(5);
         wall->transform().SetPosition({0.4f, 0.5f, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    const auto [ground, ball] = physics_kit::MakeRestingBall(w);
    ASSERT_TRUE(ball->GetComponent<RigidBody>()->IsSleeping());
    const btCollisionObject* slab = nullptr;
    auto& bullet = w.GetSystem<PhysicsWorld>().bulletWorld();
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
      const btCollisionObject* o = bullet.getCollisionObjectArray()[i];
      if (o->getUserPointer() == ground->GetComponent<Collider>()) slab = o;
    }
    ASSERT_NE(slab, nullptr);
    EXPECT_FALSE(slab->isActive()) << "solid scenery should rest in the simulation";
    c.disturb(w, ball);
    w.RunFrames(60);
    EXPECT_LT(ball->transform().position().x, -0.3f);
  }
}

TEST(SleepingTest, RaysAndTriggersSeeAHeldBodyWhereItWentAfterSleeping) {
  World w;
  GameObject* post = MakeBox(w, "Post", {0, 1, 0}, {0.5f, 2, 0.5f}, true);
  auto* body = post->GetComponent<RigidBody>();
  body->SetKinematic(true);
  GameObject* zone = MakeBox(w, "Zone", {5, 0.5f, 0}, {1, 1, 1}, false);
  zone->GetComponent<Collider>()->SetTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  w.RunFrames(30);
  ASSERT_TRUE(body->IsSleeping());
  body->MovePosition({5, 1, 0});
  w.RunFrames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 1.7f, -5}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(&hit.collider->gameObject(), post);
  ASSERT_FALSE(Physics::Raycast({0, 1.7f, -5}, {0, 0, 1}, hit, 10.0f));
  ASSERT_EQ(zoneLog->enters.size(), 1u);
  EXPECT_EQ(zoneLog->enters[0].other, post);
}

// A held body that stands still has no velocity in Bullet, bit for bit (a -0 included),
// whatever was left there: by its last move or written straight into the simulation.
TEST(SleepingTest, AStillHeldBodyHasItsVelocitiesClearedWhateverWasLeftThere) {
  struct Case {
    const char* name;
    void (*disturb)(RigidBody& post, btRigidBody& body);
  };
  const Case cases[] = {
      {"its last move",
       [](RigidBody& post, btRigidBody&) {
         post.MovePosition({0, 2, 0});
       }},
      {"a negative zero",
       [](RigidBody&, btRigidBody& body) { body.setLinearVelocity(btVector3(-0.0f, 0, 0)); }},
      {"a drift",
       [](RigidBody&, btRigidBody& body) {
         body.setLinearVelocity({0, 0, 1.5f});
       }},
      {"a spin",
       [](RigidBody&, btRigidBody& body) {
         body.setAngularVelocity({0, 3, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject* post = MakeBox(w, "Post", {0, 1, 0}, {0.5f, 2, 0.5f}, true);
    auto* rb = post->GetComponent<RigidBody>();
    rb->SetKinematic(true);
    w.RunFrames(30);
    ASSERT_TRUE(rb->IsSleeping());
    btRigidBody* body = nullptr;
    auto& objects = w.GetSystem<PhysicsWorld>().bulletWorld().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      if (objects[i]->isKinematicObject()) body = btRigidBody::upcast(objects[i]);
    }
    ASSERT_NE(body, nullptr);
    c.disturb(*rb, *body);
    // One frame for a move to be taken, then still frames.
    w.RunFrames(5);
    for (const btVector3& v : {body->getLinearVelocity(), body->getAngularVelocity()}) {
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(v[axis], 0.0f) << "axis " << axis;
        EXPECT_FALSE(std::signbit(v[axis])) << "axis " << axis;
      }
    }
    EXPECT_TRUE(rb->IsSleeping());
  }
}

}  // namespace

// The physics system's Bullet world takes two shortcuts: its bounds pass takes the boxes of
// held bodies the sync brought up to date as they are, and it saves the motion of held
// bodies by visiting only those. Whatever the scene does, each step must end exactly as
// with Bullet's own passes over every object: the same boxes, the same leaves, the same
// stage lists in the same order (they decide the shape of the tree of still proxies, and
// so the order of pairs), the same update count, the same pairs, and every body's pose,
// velocities and sleeping state bit for bit.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;
using physics_kit::MakeBox;
using physics_kit::MakeGround;

void Put(std::string& out, const btVector3& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%a %a %a)", v.x(), v.y(), v.z());
  out += buf;
}

void Put(std::string& out, const char* label, long value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%ld", label, value);
  out += buf;
}

// Everything of the broadphase a later step can depend on, proxies named by their ids.
std::string StepState(PhysicsWorld& physics) {
  btDiscreteDynamicsWorld& dw = physics.bulletWorld();
  auto& bp = static_cast<btDbvtBroadphase&>(*dw.getBroadphase());
  std::string out;
  Put(out, "calls ", bp.m_updates_call);
  Put(out, " done ", bp.m_updates_done);
  for (int i = 0; i < dw.getNumCollisionObjects(); ++i) {
    const auto* proxy =
        static_cast<const btDbvtProxy*>(dw.getCollisionObjectArray()[i]->getBroadphaseHandle());
    Put(out, "\nproxy ", proxy->m_uniqueId);
    Put(out, " stage ", proxy->stage);
    Put(out, proxy->m_aabbMin);
    Put(out, proxy->m_aabbMax);
    if (proxy->leaf) {
      Put(out, proxy->leaf->volume.Mins());
      Put(out, proxy->leaf->volume.Maxs());
    }
  }
  for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
    Put(out, "\nlist ", stage);
    for (const btDbvtProxy* p = bp.m_stageRoots[stage]; p; p = p->links[1])
      Put(out, " ", p->m_uniqueId);
  }
  for (int i = 0; i < dw.getNumCollisionObjects(); ++i) {
    const btRigidBody* body = btRigidBody::upcast(dw.getCollisionObjectArray()[i]);
    if (!body) continue;
    Put(out, "\nbody ", body->getBroadphaseHandle()->m_uniqueId);
    Put(out, " state ", body->getActivationState());
    for (const btTransform* pose :
         {&body->getWorldTransform(), &body->getInterpolationWorldTransform()}) {
      Put(out, pose->getOrigin());
      for (int row = 0; row < 3; ++row)
        Put(out, pose->getBasis()[row]);
    }
    Put(out, body->getLinearVelocity());
    Put(out, body->getAngularVelocity());
    Put(out, body->getInterpolationLinearVelocity());
    Put(out, body->getInterpolationAngularVelocity());
  }
  btBroadphasePairArray& pairs = dw.getPairCache()->getOverlappingPairArray();
  out += "\npairs";
  for (int i = 0; i < pairs.size(); ++i) {
    Put(out, " ", pairs[i].m_pProxy0->m_uniqueId);
    Put(out, "-", pairs[i].m_pProxy1->m_uniqueId);
  }
  return out;
}

// Boxes on the ground, a held lift rising through a stack of them, a held arm whose child
// colliders swing every step, and a held block that moves and, now and then, is resized
// in the same step (its shape and proxy are rebuilt after the sync brought its box up to
// date), a box that is held now and then and simulated in between, and one switched off
// and on again (it leaves the world and comes back).
struct Scene {
  GameObject* lift = nullptr;
  GameObject* arm = nullptr;
  GameObject* hand = nullptr;
  GameObject* block = nullptr;
  GameObject* shifter = nullptr;
  GameObject* pooled = nullptr;
};

Scene Build(World& w) {
  Scene s;
  MakeGround(w);
  for (int i = 0; i < 6; ++i)
    MakeBox(w, "Crate", Vector3(0.2f * i, 0.5f + 1.01f * i, 0), Vector3(1, 1, 1), true);
  s.lift = MakeBox(w, "Lift", Vector3(0, -0.4f, 0), Vector3(3, 0.5f, 3), true);
  s.lift->GetComponent<RigidBody>()->SetKinematic(true);
  s.arm = MakeBox(w, "Arm", Vector3(4, 1, 0), Vector3(0.5f, 2, 0.5f), true);
  s.arm->GetComponent<RigidBody>()->SetKinematic(true);
  s.hand = w.CreateGameObject("Hand", &s.arm->transform());
  s.hand->transform().SetPosition(Vector3(4, 2.5f, 0));
  s.hand->AddComponent<BoxCollider>()->SetSize(Vector3(1.5f, 0.3f, 0.3f));
  s.block = MakeBox(w, "Block", Vector3(-4, 0.5f, 0), Vector3(1, 1, 1), true);
  s.block->GetComponent<RigidBody>()->SetKinematic(true);
  s.shifter = MakeBox(w, "Shifter", Vector3(8, 3, 0), Vector3(1, 1, 1), true);
  s.pooled = MakeBox(w, "Pooled", Vector3(-8, 2, 0), Vector3(0.5f, 0.5f, 0.5f), true);
  s.pooled->GetComponent<RigidBody>()->SetKinematic(true);
  return s;
}

void Animate(Scene& s, int frame) {
  const float t = static_cast<float>(frame) / 60.0f;
  // The lift lets go of the crates at frame 100 (it falls as a simulated body); the arm
  // and its hand are destroyed at frame 130.
  if (frame < 100)
    s.lift->GetComponent<RigidBody>()->MovePosition(Vector3(0, -0.4f + 0.02f * frame, 0));
  if (frame == 100) s.lift->GetComponent<RigidBody>()->SetKinematic(false);
  if (frame < 130) {
    s.hand->transform().SetLocalRotation(glm::angleAxis(t * 3.0f, Vector3(0, 0, 1)));
    if (frame % 3 == 0) s.arm->transform().SetPosition(Vector3(4 + 0.01f * frame, 1, 0));
  }
  if (frame == 130) s.arm->world().Destroy(s.arm);
  s.block->transform().SetPosition(Vector3(-4 + 0.03f * frame, 0.5f, 0));
  if (frame % 17 == 5)
    s.block->transform().SetLocalScale(Vector3(1 + 0.1f * static_cast<float>(frame % 4)));
  // The held block stands still for a while now and then: it sleeps, then wakes.
  if (frame % 50 > 40) s.block->transform().SetPosition(Vector3(-4, 0.5f, 0));
  auto* shifter = s.shifter->GetComponent<RigidBody>();
  if (frame % 30 == 10) shifter->SetKinematic(true);
  if (frame % 30 == 20) shifter->SetKinematic(false);
  if (shifter->isKinematic())
    s.shifter->transform().SetPosition(Vector3(8, 3 + 0.05f * static_cast<float>(frame % 30), 0));
  if (frame % 40 == 15) s.pooled->SetActive(false);
  if (frame % 40 == 25) s.pooled->SetActive(true);
  if (s.pooled->activeSelf()) s.pooled->transform().SetPosition(Vector3(-8, 2 + 0.01f * frame, 0));
}

TEST(DynamicsWorldTest, EachStepEndsAsWithBulletsOwnPassesOverEveryObject) {
  World with;
  World without;
  auto& fast = with.GetSystem<PhysicsWorld>();
  auto& full = without.GetSystem<PhysicsWorld>();
  static_cast<DynamicsWorld&>(full.bulletWorld()).SetShortcuts(false);
  Scene a = Build(with);
  Scene b = Build(without);
  int taken = 0;
  for (int frame = 0; frame < 240; ++frame) {
    Animate(a, frame);
    Animate(b, frame);
    with.RunFrames(1);
    without.RunFrames(1);
    taken += static_cast<DynamicsWorld&>(fast.bulletWorld()).lastFreshBounds();
    // The motion pass visits each held body in the world once.
    int held = 0;
    for (int i = 0; i < fast.bulletWorld().getNumCollisionObjects(); ++i) {
      const btRigidBody* body =
          btRigidBody::upcast(fast.bulletWorld().getCollisionObjectArray()[i]);
      if (body && body->isKinematicObject()) ++held;
    }
    EXPECT_EQ(static_cast<DynamicsWorld&>(fast.bulletWorld()).heldBodyCount(), held)
        << "frame " << frame;
    EXPECT_EQ(static_cast<DynamicsWorld&>(full.bulletWorld()).lastFreshBounds(), 0);
    const std::string expected = StepState(full);
    ASSERT_EQ(StepState(fast), expected) << "frame " << frame;
  }
  // Not a vacuous comparison: the shortcut was taken, for most held bodies most steps.
  EXPECT_GT(taken, 240);
}

// Scenery and triggers riding on bodies are brought up to date in collider registry
// order. Removing a collider gives the last one its place, and colliders join and leave
// the lists of those with objects of their own; either can put a list out of order. Posts
// (scenery) move every step, so the order in which their boxes are refiled shows in the
// stage lists. The system checks a list's order only after such a change; the world that
// checks every step must end each step the same.
struct Yard {
  std::vector<GameObject*> crates;
  std::vector<GameObject*> posts;
};

Yard BuildYard(World& w) {
  Yard y;
  MakeGround(w);
  for (int i = 0; i < 6; ++i) {
    const float x = 2.0f * static_cast<float>(i);
    GameObject* crate = MakeBox(w, "Crate", Vector3(x, 0.5f, 0), Vector3(1, 1, 1), true);
    if (i >= 3) {
      GameObject* zone = w.CreateGameObject("Zone", &crate->transform());
      zone->transform().SetPosition(Vector3(x, 1.5f, 0));
      auto* box = zone->AddComponent<BoxCollider>();
      box->SetSize(Vector3(0.5f, 0.5f, 0.5f));
      box->SetTrigger(true);
    }
    y.crates.push_back(crate);
    // The last collider registered is a post: the first removal moves it up the registry.
    y.posts.push_back(MakeBox(w, "Post", Vector3(x, 1, 3), Vector3(0.3f, 2, 0.3f), false));
  }
  return y;
}

void AnimateYard(World& w, Yard& y, int frame) {
  const float t = static_cast<float>(frame);
  // A crate with no trigger leaves: only the registry changes.
  if (frame == 20) w.Destroy(y.crates[0]);
  if (frame == 40) w.Destroy(y.posts[2]);
  if (frame == 60)
    y.posts.push_back(MakeBox(w, "Post", Vector3(-3, 1, 3), Vector3(1, 2, 1), false));
  // A crate with a riding trigger leaves.
  if (frame == 80) w.Destroy(y.crates[4]);
  if (frame == 100) y.posts[1]->SetActive(false);
  if (frame == 120) y.posts[1]->SetActive(true);
  if (frame == 140) w.Destroy(y.crates[1]);
  // A crate loses its body: its box and its trigger stand on their own from now on, and
  // are moved as scenery; only the lists change.
  if (frame == 150) w.Destroy(y.crates[3]->GetComponent<RigidBody>());
  if (frame > 150) y.crates[3]->transform().SetPosition(Vector3(6, 0.5f + 0.01f * t, -3));
  for (size_t i = 0; i < y.posts.size(); ++i) {
    if (i == 2 && frame >= 40) continue;
    const float x = 2.0f * static_cast<float>(i);
    y.posts[i]->transform().SetPosition(Vector3(x, 1, 3 + 0.01f * t));
  }
  // The crates with triggers are pushed now and then, so the triggers move with them.
  if (frame % 25 == 3) {
    for (size_t i = 3; i < y.crates.size(); ++i) {
      if ((i == 4 && frame >= 80) || (i == 3 && frame >= 150)) continue;
      y.crates[i]->GetComponent<RigidBody>()->AddForce(Vector3(0, 300, 0));
    }
  }
}

TEST(DynamicsWorldTest, SceneryIsRefiledInRegistryOrderAfterRemovalsAndListChanges) {
  World with;
  World without;
  without.GetSystem<PhysicsWorld>().SetOrderCheckSkip(false);
  Yard a = BuildYard(with);
  Yard b = BuildYard(without);
  for (int frame = 0; frame < 180; ++frame) {
    AnimateYard(with, a, frame);
    AnimateYard(without, b, frame);
    with.RunFrames(1);
    without.RunFrames(1);
    const std::string expected = StepState(without.GetSystem<PhysicsWorld>());
    ASSERT_EQ(StepState(with.GetSystem<PhysicsWorld>()), expected) << "frame " << frame;
  }
}

}  // namespace

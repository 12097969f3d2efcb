/*
 * Builds test scenes out of engine components: an object is created and placed, given a collider,
 * and given a RigidBody only if it has to move. The ground and the resting ball are made from the
 * box and sphere builders, while the ragdoll uses local helpers that make its bones first and then
 * join them. Everything goes into the World passed in, and the results are plain pointers into it.
 */
#pragma once
// Small scene builders shared by the physics tests and benchmarks: boxes, spheres, a
// ground slab and an 11-bone ragdoll.

#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/cone_twist_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"

namespace physics_kit {

using platform::GameObject;
using platform::Vector3;
using platform::World;

// `size` holds full edge lengths, not half extents, and `pos` is the centre. Without `dynamic` the
// box has a collider but no RigidBody, and `mass` is ignored.
inline GameObject* MakeBox(World& w, const char* name, const Vector3& pos, const Vector3& size,
                           bool dynamic, float mass = 1.0f) {
  GameObject* go = w.CreateGameObject(name);
  go->transform().SetPosition(pos);
  go->AddComponent<platform::BoxCollider>()->SetSize(size);
  if (dynamic) go->AddComponent<platform::RigidBody>()->SetMass(mass);
  return go;
}

inline GameObject* MakeSphere(World& w, const char* name, const Vector3& pos, float radius,
                              bool dynamic, float mass = 1.0f) {
  GameObject* go = w.CreateGameObject(name);
  go->transform().SetPosition(pos);
  go->AddComponent<platform::SphereCollider>()->SetRadius(radius);
  if (dynamic) go->AddComponent<platform::RigidBody>()->SetMass(mass);
  return go;
}

// A 200 x 1 x 200 slab whose top face is at y = 0.
inline GameObject* MakeGround(World& w) {
  return MakeBox(w, "Ground", Vector3(0, -0.5f, 0), Vector3(200, 1, 200), false);
}

// A ball of radius 0.5 on the ground slab, left long enough to come to rest and sleep.
struct RestingBall {
  GameObject* ground = nullptr;
  GameObject* ball = nullptr;
};
inline RestingBall MakeRestingBall(World& w) {
  RestingBall r;
  r.ground = MakeGround(w);
  r.ball = MakeSphere(w, "Ball", Vector3(0, 0.6f, 0), 0.5f, true);
  // The ball starts 0.1 above its rest height of 0.5 and needs time to fall and settle. This
  // advances the whole world, so anything already in it moves on by 240 frames too.
  w.RunFrames(240);
  return r;
}

// `bodies` and `joints` follow the order of creation in MakeRagdoll: 11 bodies starting with the
// pelvis, and 10 joints starting with the waist. Code that indexes them depends on that order.
struct Ragdoll {
  GameObject* root = nullptr;
  std::vector<platform::RigidBody*> bodies;
  std::vector<platform::Joint*> joints;
};

// A standing figure about 1.9 units tall whose feet are at `base`: pelvis, chest, head,
// upper and lower arms and legs; cone-twist joints at the hips, shoulders, waist and neck,
// hinges at the knees and elbows.
inline Ragdoll MakeRagdoll(World& w, const Vector3& base) {
  Ragdoll r;
  // The root has no body or collider. Bones are siblings under it, never children of each other,
  // so only the joints hold the figure together.
  r.root = w.CreateGameObject("Ragdoll");
  // `at` is measured from the feet, so the whole figure shifts with `base`; the root itself is not
  // moved there.
  auto bone = [&](const char* name, const Vector3& at) {
    GameObject* go = w.CreateGameObject(name, &r.root->transform());
    go->transform().SetPosition(base + at);
    return go;
  };
  // Expects the collider to be on the object already, as the callers below arrange, and records
  // the body in `r.bodies`.
  auto body = [&](GameObject* go, float mass) {
    auto* rb = go->AddComponent<platform::RigidBody>();
    rb->SetMass(mass);
    rb->SetAngularDrag(0.5f);
    r.bodies.push_back(rb);
    return rb;
  };
  auto boxBone = [&](const char* name, const Vector3& at, const Vector3& size, float mass) {
    GameObject* go = bone(name, at);
    go->AddComponent<platform::BoxCollider>()->SetSize(size);
    return body(go, mass);
  };
  // `axis` picks the capsule's long direction: 0 is X for the outstretched arms, 1 is Y for the
  // legs.
  auto capsuleBone = [&](const char* name, const Vector3& at, int axis, float length, float mass) {
    GameObject* go = bone(name, at);
    auto* c = go->AddComponent<platform::CapsuleCollider>();
    c->SetDirection(axis);
    c->SetRadius(0.07f);
    c->SetHeight(length);
    return body(go, mass);
  };
  // The joint sits on the child, with the anchor given as an offset from the child's centre. The
  // axis points from the joint into the child: up for the chest, outwards for an arm, down for a
  // leg. One swing value serves both swing limits.
  auto cone = [&](platform::RigidBody* child, platform::RigidBody* parent, const Vector3& anchor,
                  const Vector3& axis, float swing, float twist) {
    auto* j = child->gameObject().AddComponent<platform::ConeTwistJoint>();
    j->SetAnchor(anchor);
    j->SetAxis(axis);
    j->SetLimits(swing, swing, twist);
    j->SetConnectedBody(parent);
    r.joints.push_back(j);
  };
  // Takes its anchor like `cone`, but turns about a single axis, with one range of -5 to 120
  // shared by knees and elbows.
  auto hinge = [&](platform::RigidBody* child, platform::RigidBody* parent, const Vector3& anchor,
                   const Vector3& axis) {
    auto* j = child->gameObject().AddComponent<platform::HingeJoint>();
    j->SetAnchor(anchor);
    j->SetAxis(axis);
    j->SetLimits(-5.0f, 120.0f);
    j->SetConnectedBody(parent);
    r.joints.push_back(j);
  };
  auto* pelvis = boxBone("Pelvis", {0, 1.0f, 0}, {0.34f, 0.2f, 0.2f}, 10.0f);
  auto* chest = boxBone("Chest", {0, 1.34f, 0}, {0.38f, 0.44f, 0.22f}, 12.0f);
  // The head is the only sphere, so it repeats the bone, collider, body sequence by hand.
  GameObject* headGo = bone("Head", {0, 1.74f, 0});
  headGo->AddComponent<platform::SphereCollider>()->SetRadius(0.12f);
  auto* head = body(headGo, 4.0f);
  auto* armL = capsuleBone("UpperArmL", {-0.38f, 1.48f, 0}, 0, 0.3f, 2.0f);
  auto* foreL = capsuleBone("LowerArmL", {-0.7f, 1.48f, 0}, 0, 0.3f, 1.5f);
  auto* armR = capsuleBone("UpperArmR", {0.38f, 1.48f, 0}, 0, 0.3f, 2.0f);
  auto* foreR = capsuleBone("LowerArmR", {0.7f, 1.48f, 0}, 0, 0.3f, 1.5f);
  auto* legL = capsuleBone("UpperLegL", {-0.1f, 0.7f, 0}, 1, 0.42f, 6.0f);
  auto* shinL = capsuleBone("LowerLegL", {-0.1f, 0.25f, 0}, 1, 0.42f, 4.0f);
  auto* legR = capsuleBone("UpperLegR", {0.1f, 0.7f, 0}, 1, 0.42f, 6.0f);
  auto* shinR = capsuleBone("LowerLegR", {0.1f, 0.25f, 0}, 1, 0.42f, 4.0f);
  // Joints come last because each needs both of its bodies. Anchors fall in the small gaps between
  // bones: the waist is at 1.34 - 0.22 = 1.12, just above the pelvis top at 1.1, and a knee is at
  // 0.25 + 0.22 = 0.47.
  cone(chest, pelvis, {0, -0.22f, 0}, {0, 1, 0}, 30, 20);
  cone(head, chest, {0, -0.16f, 0}, {0, 1, 0}, 40, 30);
  cone(armL, chest, {0.17f, 0, 0}, {-1, 0, 0}, 70, 40);
  cone(armR, chest, {-0.17f, 0, 0}, {1, 0, 0}, 70, 40);
  hinge(foreL, armL, {0.16f, 0, 0}, {0, 1, 0});
  hinge(foreR, armR, {-0.16f, 0, 0}, {0, 1, 0});
  cone(legL, pelvis, {0, 0.22f, 0}, {0, -1, 0}, 50, 20);
  cone(legR, pelvis, {0, 0.22f, 0}, {0, -1, 0}, 50, 20);
  hinge(shinL, legL, {0, 0.22f, 0}, {1, 0, 0});
  hinge(shinR, legR, {0, 0.22f, 0}, {1, 0, 0});
  return r;
}

}  // namespace physics_kit

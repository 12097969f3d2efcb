/*
 * Builds small scenes, runs a number of frames and then reads ContactRecorder logs, transforms and
 * raycasts. Recorders are attached before the frames run, because a callback that comes earlier is
 * not in their lists. Changes to layers, parents, poses or enabled state are made between frames,
 * and the checks on bodies come after further RunFrames calls that let the simulation take them
 * in. Expected heights follow from the sizes: a ball of radius 0.5 rests at y = 0.5 on ground
 * whose top is at 0.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/contact_recorder.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;
using physics_kit::MakeBox;
using physics_kit::MakeGround;
using physics_kit::MakeSphere;

// GoogleTest constructs the fixture anew for each TEST_F, so no objects carry over from one test
// to the next.
class ContactsTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(ContactsTest, RestingPairBeginsOnceOnBothObjectsAndEndsOnceWhenLifted) {
  GameObject* ground = MakeGround(world);
  GameObject* ball = MakeSphere(world, "Ball", {0, 2, 0}, 0.5f, true);
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  auto* ballLog = ball->AddComponent<ContactRecorder>();

  world.RunFrames(180);  // falls, bounces a little, rests
  ASSERT_EQ(ballLog->begins.size(), 1u);
  ASSERT_EQ(groundLog->begins.size(), 1u);
  EXPECT_EQ(ballLog->begins[0].other, ground);
  EXPECT_EQ(groundLog->begins[0].other, ball);
  // Normals point from the other collider toward the receiver.
  EXPECT_GT(ballLog->begins[0].normal.y, 0.9f);
  // The same contact is told to both objects with the normal reversed, so up for the ball is down
  // for the ground.
  EXPECT_LT(groundLog->begins[0].normal.y, -0.9f);
  EXPECT_NEAR(ballLog->begins[0].point.y, 0.0f, 0.05f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(ballLog->ends.empty());

  // Made kinematic first, so gravity does not pull the ball back down after the move. A second
  // landing would add a begin and break the last check.
  ball->GetComponent<RigidBody>()->SetKinematic(true);
  ball->transform().SetPosition({0, 5, 0});
  world.RunFrames(3);
  EXPECT_EQ(ballLog->ends.size(), 1u);
  EXPECT_EQ(groundLog->ends.size(), 1u);
  EXPECT_EQ(ballLog->begins.size(), 1u);
}

TEST_F(ContactsTest, TriggerReportsEnterAndExitAndDoesNotStopTheBody) {
  MakeGround(world);
  // The zone spans y = 4.5 to 5.5. A ball of radius 0.25 falling from 8 enters it with its centre
  // at 5.75 and has left it at 4.25, well above the ground, so one enter and one exit are due.
  GameObject* zone = MakeBox(world, "Zone", {0, 5, 0}, {4, 1, 4}, false);
  zone->GetComponent<Collider>()->SetTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  GameObject* ball = MakeSphere(world, "Ball", {0, 8, 0}, 0.25f, true);
  auto* ballLog = ball->AddComponent<ContactRecorder>();

  world.RunFrames(240);
  ASSERT_EQ(zoneLog->enters.size(), 1u);
  EXPECT_EQ(zoneLog->enters[0].other, ball);
  EXPECT_EQ(zoneLog->exits.size(), 1u);
  EXPECT_EQ(ballLog->enters.size(), 1u);
  EXPECT_EQ(ballLog->exits.size(), 1u);
  // A trigger reports through enter and exit only; a begin here would mean it was treated as
  // solid.
  EXPECT_TRUE(zoneLog->begins.empty());
  // It went straight through to the ground and touched only that.
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
  EXPECT_EQ(ballLog->begins.size(), 1u);
}

TEST_F(ContactsTest, TriggerOnABodyFollowsItAndSeesStaticTriggers) {
  GameObject* zone = MakeBox(world, "Zone", {0, 0, 5}, {2, 2, 1}, false);
  zone->GetComponent<Collider>()->SetTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  GameObject* mover = MakeSphere(world, "Mover", {0, 0, 0}, 0.3f, true);
  // Both sides are triggers now, and the pair must still be reported.
  mover->GetComponent<Collider>()->SetTrigger(true);
  auto* rb = mover->GetComponent<RigidBody>();
  // Without gravity the mover keeps to the z axis. The zone fills z = 4.5 to 5.5, so a radius of
  // 0.3 meets it at 4.2 and is clear of it at 5.8.
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 5});
  world.RunFrames(120);
  EXPECT_EQ(zoneLog->enters.size(), 1u);
  EXPECT_EQ(zoneLog->exits.size(), 1u);
  EXPECT_GT(mover->transform().position().z, 5.5f);
}

TEST_F(ContactsTest, IgnoredLayerPairsPassThroughEachOther) {
  GameObject* ground = MakeGround(world);
  ground->SetLayer(9);
  GameObject* ball = MakeSphere(world, "Ball", {0, 1, 0}, 0.5f, true);
  ball->SetLayer(8);
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped: the setting belongs to the pair, not to an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  world.RunFrames(60);
  EXPECT_LT(ball->transform().position().y, -1.0f);

  // Switching the pair back on stops the next ball.
  Physics::IgnoreLayerCollision(8, 9, false);
  // A new ball is needed because the first is already below the ground, where switching the pair
  // back on cannot stop it.
  GameObject* second = MakeSphere(world, "Second", {3, 1, 0}, 0.5f, true);
  second->SetLayer(8);
  world.RunFrames(90);
  EXPECT_NEAR(second->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, DisablingDeactivatingOrDestroyingSceneryRemovesIt) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and get the
    // world and the object as arguments.
    void (*remove)(World&, GameObject*);
  };
  const Case cases[] = {
      {"disable collider",
       [](World&, GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); }},
      {"deactivate object", [](World&, GameObject* g) { g->SetActive(false); }},
      {"destroy object", [](World& w, GameObject* g) { w.Destroy(g); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case takes its ground away, so each gets a world of its own instead of sharing the
    // fixture's.
    World w;
    const auto [ground, ball] = physics_kit::MakeRestingBall(w);
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // Resting long enough to have gone to sleep; removing the ground still wakes it.
    ASSERT_TRUE(ball->GetComponent<RigidBody>()->IsSleeping());
    auto& physics = w.GetSystem<PhysicsWorld>();
    const int before = physics.colliderCount();
    c.remove(w, ground);
    w.RunFrames(60);
    // Only the ground's collider may go. Disabling, deactivating and destroying all have to lower
    // the count by one, while the ball's collider stays.
    EXPECT_EQ(physics.colliderCount(), before - 1);
    EXPECT_LT(ball->transform().position().y, -1.0f);
  }
}

TEST_F(ContactsTest, ChildColliderJoinsItsParentsBodyAndReportsOnBothObjects) {
  MakeGround(world);
  GameObject* cart = world.CreateGameObject("Cart");
  cart->transform().SetPosition({0, 2, 0});
  auto* body = cart->AddComponent<RigidBody>();
  auto* cartLog = cart->AddComponent<ContactRecorder>();
  // The parent is given at creation, so the wheel is already under the cart's body when its
  // collider is added.
  GameObject* wheel = world.CreateGameObject("Wheel", &cart->transform());
  wheel->transform().SetLocalPosition({0, -0.5f, 0});
  wheel->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* wheelLog = wheel->AddComponent<ContactRecorder>();
  world.RunFrames(120);
  EXPECT_EQ(wheel->GetComponent<Collider>()->attachedRigidbody(), body);
  // The wheel has the only collider of the cart, so its centre rests one radius above the ground
  // however the cart tips.
  EXPECT_NEAR(wheel->transform().position().y, 0.25f, 0.05f);
  EXPECT_EQ(wheelLog->begins.size(), 1u);
  // The cart has no collider of its own. Its begin arrives because a contact is reported to the
  // object with the body as well as to the one with the collider.
  EXPECT_EQ(cartLog->begins.size(), 1u);
}

}  // namespace

namespace {

using namespace platform;

TEST(SceneryFollowTest, MovedAndReLayeredSceneryIsSeenByTheNextStep) {
  World world;
  GameObject* shelf = physics_kit::MakeBox(world, "Shelf", {0, 0, 0}, {4, 0.2f, 4}, false);
  GameObject* ball = physics_kit::MakeSphere(world, "Ball", {0, 1, 0}, 0.25f, true);
  world.RunFrames(60);
  // The shelf is 0.2 thick, so its top is at 0.1, and the ball's radius of 0.25 puts its centre at
  // 0.35.
  ASSERT_NEAR(ball->transform().position().y, 0.35f, 0.05f);
  // A moving platform: the ball (asleep on it by now) wakes and rides up with the shelf,
  // pushed out of it step by step, so trailing it by a few steps' travel.
  for (int i = 0; i < 30; ++i) {
    shelf->transform().Translate({0, 0.02f, 0});
    world.RunFrames(1, 0.02f);
  }
  // Thirty moves of 0.02 raise the shelf by 0.6. The tolerance of 0.1 allows the ball to trail by
  // five such moves.
  EXPECT_NEAR(ball->transform().position().y, 0.35f + 0.6f, 0.1f);
  // Put on a layer the ball's layer ignores, the shelf lets it drop.
  Physics::IgnoreLayerCollision(0, 12);
  shelf->SetLayer(12);
  world.RunFrames(60);
  // The shelf now sits at 0.6, so a ball below 0 has passed through it.
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

TEST(SceneryFollowTest, KinematicBodyUnderAMovingParentFollowsIt) {
  World world;
  GameObject* rig = world.CreateGameObject("Rig");
  GameObject* hand = physics_kit::MakeBox(world, "Hand", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
  hand->transform().SetParent(&rig->transform());
  hand->transform().SetLocalPosition({1, 0, 0});
  auto* rb = hand->GetComponent<RigidBody>();
  rb->SetKinematic(true);
  for (int i = 0; i < 10; ++i) {
    // Only the rig is turned, 9 degrees a frame up to 90; the hand's own local pose stays the
    // same. The body must therefore notice a change in its parent's world pose.
    rig->transform().SetEulerAngles({0, 9.0f * static_cast<float>(i + 1), 0});
    world.RunFrames(1, 0.02f);
  }
  const Vector3 expected = rig->transform().TransformPoint({1, 0, 0});
  EXPECT_NEAR(glm::distance(rb->position(), expected), 0.0f, 1e-4f);
  // The body's position could be right while its shape lags behind, so a ray dropped from 2 above
  // checks where the collider itself is.
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(expected + Vector3(0, 2, 0), {0, -1, 0}, hit, 5.0f));
  EXPECT_EQ(hit.collider, hand->GetComponent<Collider>());
}

TEST(SceneryFollowTest, CollidersOnAnimatedChildrenOfAHeldBodyFollowTheirBones) {
  World world;
  GameObject* enemy = world.CreateGameObject("Enemy");
  auto* body = enemy->AddComponent<RigidBody>();
  body->SetKinematic(true);
  GameObject* head = world.CreateGameObject("Head", &enemy->transform());
  head->transform().SetLocalPosition({0, 1.7f, 0});
  // At height 1.7 the head spans 1.5 to 1.9, which the last ray, at 1.85, would hit. Lowered to
  // 1.6 its top is at 1.8, and the chest ends at 1.5, so that ray meets neither.
  head->AddComponent<SphereCollider>()->SetRadius(0.2f);
  GameObject* chest = world.CreateGameObject("Chest", &enemy->transform());
  chest->transform().SetLocalPosition({0, 1.2f, 0});
  chest->AddComponent<BoxCollider>()->SetSize({0.5f, 0.6f, 0.3f});
  world.RunFrames(2);
  ASSERT_EQ(head->GetComponent<Collider>()->attachedRigidbody(), body);
  // The head leans forward (an animation would do this every frame).
  head->transform().SetLocalPosition({0, 1.6f, 0.5f});
  world.RunFrames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1.6f, 3}, {0, 0, -1}, hit, 10.0f));
  EXPECT_EQ(hit.collider, head->GetComponent<Collider>());
  // The ray comes from positive z and meets the near side of the sphere: centre 0.5 plus radius
  // 0.2.
  EXPECT_NEAR(hit.point.z, 0.7f, 0.02f);
  // Where the head used to be there is nothing now.
  EXPECT_FALSE(Physics::Raycast({0, 1.85f, 3}, {0, 0, -1}, hit, 10.0f));
}

}  // namespace

namespace {

// A falling body carrying a trigger (a pickup zone around an arrow, a hit box around an
// enemy) must hear about the world, never about itself.
struct OwnTriggerCase {
  // Serves both as the failure message and, with its punctuation replaced, as the test's name, so
  // it has to be unique.
  const char* name;
  CollisionDetectionMode mode;
  bool triggerOnChild;
};

class OwnTriggerTest : public ::testing::TestWithParam<OwnTriggerCase> {};

TEST_P(OwnTriggerTest, ABodysOwnTriggerNeverReportsTheBody) {
  const OwnTriggerCase& c = GetParam();
  World world;
  MakeGround(world);
  GameObject* zone = MakeBox(world, "Zone", {0, 3, 0}, {4, 1, 4}, false);
  zone->GetComponent<Collider>()->SetTrigger(true);
  GameObject* body = MakeBox(world, "Body", {0, 6, 0}, {0.5f, 0.5f, 0.5f}, true);
  body->GetComponent<RigidBody>()->SetCollisionDetectionMode(c.mode);
  // The object that carries the trigger: the body itself, or a child centred on it.
  GameObject* holder = body;
  if (c.triggerOnChild) {
    holder = world.CreateGameObject("Sensor", &body->transform());
    holder->transform().SetLocalPosition({0, 0, 0});
  }
  auto* sensor = holder->AddComponent<SphereCollider>();
  // Half the diagonal of the 0.5 cube is about 0.43, so this sphere encloses the body's own box
  // throughout the fall. If the two were paired, the body would show up in the logs.
  sensor->SetRadius(0.8f);
  sensor->SetTrigger(true);
  auto* bodyLog = body->AddComponent<ContactRecorder>();
  // With the trigger on the body one recorder hears both colliders, and the loop below just reads
  // that log twice. A second recorder is needed only for the child.
  auto* sensorLog = c.triggerOnChild ? holder->AddComponent<ContactRecorder>() : bodyLog;

  world.RunFrames(180);
  auto onlyOthers = [&](const std::vector<ContactRecorder::Entry>& entries) {
    for (const auto& e : entries) {
      EXPECT_NE(e.other, body) << c.name;
      EXPECT_NE(e.other, holder) << c.name;
    }
  };
  for (ContactRecorder* log : {bodyLog, sensorLog}) {
    onlyOthers(log->enters);
    onlyOthers(log->exits);
    onlyOthers(log->begins);
  }
  // The world is still heard: the zone it fell through and the ground it landed on.
  EXPECT_FALSE(sensorLog->enters.empty()) << c.name;
  EXPECT_FALSE(bodyLog->begins.empty()) << c.name;
  // Half the cube's height. Had the sensor been solid, its radius of 0.8 would have held the body
  // higher.
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OwnTriggerTest,
    ::testing::Values(
        OwnTriggerCase{"discrete, same object", CollisionDetectionMode::Discrete, false},
        OwnTriggerCase{"discrete, child", CollisionDetectionMode::Discrete, true},
        OwnTriggerCase{"continuous, same object", CollisionDetectionMode::Continuous, false},
        OwnTriggerCase{"continuous, child", CollisionDetectionMode::Continuous, true}),
    [](const ::testing::TestParamInfo<OwnTriggerCase>& param) {
      std::string n = param.param.name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "discrete,
      // child" becomes "discrete__child".
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace

namespace {

using namespace platform;

// Re-parenting is noticed at the next step even when nothing else in the scene changed.
TEST(SceneryFollowTest, AColliderPutUnderABodyAfterManyStepsRidesWithIt) {
  World world;
  physics_kit::MakeGround(world);
  GameObject* cart = physics_kit::MakeBox(world, "Cart", {0, 3, 0}, {1, 0.2f, 1}, true);
  cart->GetComponent<RigidBody>()->SetKinematic(true);
  GameObject* flag = world.CreateGameObject("Flag");
  flag->transform().SetPosition({10, 3, 0});
  flag->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  // A long quiet stretch first, with the flag standing alone, so the new parent is the only thing
  // left to notice.
  world.RunFrames(120);
  flag->transform().SetParent(&cart->transform(), false);
  flag->transform().SetLocalPosition({0, 0.5f, 0});
  world.RunFrames(1, 0.02f);
  EXPECT_EQ(flag->GetComponent<Collider>()->attachedRigidbody(), cart->GetComponent<RigidBody>());
  // Only the cart's body is told to move; the flag can reach x = 4 only by riding on it.
  cart->GetComponent<RigidBody>()->MovePosition({4, 3, 0});
  world.RunFrames(2);
  RaycastHit hit;
  // The ray passes at 3.5, the flag's centre height. The cart's top is at 3.1, so it cannot be
  // what is hit.
  ASSERT_TRUE(Physics::Raycast({4, 3.5f, -5}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(&hit.collider->gameObject(), flag);
  EXPECT_FALSE(Physics::Raycast({10, 3, -5}, {0, 0, 1}, hit, 10.0f));
}

}  // namespace

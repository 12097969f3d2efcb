// Re-parenting after the hierarchy has been quiet for a while: the physics system follows
// the objects that were moved (colliders joining or leaving a body, bodies written back
// parents first) without walking the whole scene each step.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace physics_kit;
using platform::Physics;
using platform::RaycastHit;
using platform::RigidBody;

constexpr float kDt = 0.02f;

// Which body a ray straight down at x finds, if any.
RigidBody* BodyBelow(float x, float z = 0.0f) {
  RaycastHit hit;
  if (!Physics::Raycast(Vector3(x, 20, z), Vector3(0, -1, 0), hit, 40.0f)) return nullptr;
  return hit.rigidbody();
}

struct MoveCase {
  const char* name;
  // 0: under the held body, 1: under the body then back to the root, 2: from one body to
  // the other, 3: under the body and destroyed before the next step.
  int kind;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class ColliderReparent : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ColliderReparent, TheColliderBelongsToTheBodyItIsUnderNow) {
  const MoveCase& c = GetParam();
  World world;
  GameObject* a = MakeBox(world, "A", {0, 2, 0}, {1, 1, 1}, true);
  GameObject* b = MakeBox(world, "B", {10, 2, 0}, {1, 1, 1}, true);
  a->GetComponent<RigidBody>()->SetKinematic(true);
  b->GetComponent<RigidBody>()->SetKinematic(true);
  GameObject* piece = MakeBox(world, "Piece", {5, 2, 0}, {1, 1, 1}, false);
  // Long enough that nothing in the hierarchy has changed for many steps.
  world.RunFrames(30, kDt);
  ASSERT_EQ(BodyBelow(5), nullptr);

  piece->transform().SetParent(&a->transform());
  if (c.kind == 2) {
    world.RunFrames(1, kDt);
    EXPECT_EQ(BodyBelow(5), a->GetComponent<RigidBody>());
    world.RunFrames(20, kDt);
    piece->transform().SetParent(&b->transform());
  }
  if (c.kind == 1) {
    world.RunFrames(1, kDt);
    world.RunFrames(20, kDt);
    piece->transform().SetParent(nullptr);
  }
  if (c.kind == 3) world.DestroyImmediate(piece);
  world.RunFrames(1, kDt);

  RigidBody* want = nullptr;
  if (c.kind == 0) want = a->GetComponent<RigidBody>();
  if (c.kind == 2) want = b->GetComponent<RigidBody>();
  EXPECT_EQ(BodyBelow(5), want);
  if (c.kind == 3) {
    EXPECT_FALSE(Physics::Raycast(Vector3(5, 20, 0), Vector3(0, -1, 0), 40.0f));
  }

  // It follows the body it belongs to.
  if (want) {
    want->transform().SetPosition(want->transform().position() + Vector3(0, 0, 3));
    world.RunFrames(1, kDt);
    EXPECT_EQ(BodyBelow(5, 3), want);
    EXPECT_EQ(BodyBelow(5, 0), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, ColliderReparent,
                         ::testing::Values(MoveCase{"UnderABody", 0}, MoveCase{"UnderAndOut", 1},
                                           MoveCase{"FromBodyToBody", 2},
                                           MoveCase{"UnderAndDestroyed", 3}),
                         [](const ::testing::TestParamInfo<MoveCase>& p) {
                           return std::string(p.param.name);
                         });

// A falling body put under another falling body, after it was made first: written back
// after its new parent, it stays where the simulation has it.
TEST(BodyReparent, AChildBodyIsWrittenAfterItsNewParent) {
  World world;
  MakeGround(world);
  GameObject* child = MakeBox(world, "Child", {0, 30, 0}, {1, 1, 1}, true);
  GameObject* parent = MakeBox(world, "Parent", {5, 30, 0}, {1, 1, 1}, true);
  world.RunFrames(10, kDt);
  // A level of depth under an object of its own, so that only the moved object's subtree
  // tells of the change.
  GameObject* holder = world.CreateGameObject("Holder");
  GameObject* mount = world.CreateGameObject("Mount", &holder->transform());
  world.RunFrames(5, kDt);
  mount->transform().SetParent(&parent->transform());
  child->transform().SetParent(&mount->transform());
  world.RunFrames(1, kDt);
  world.RunFrames(10, kDt);
  auto* rb = child->GetComponent<RigidBody>();
  EXPECT_NEAR(child->transform().position().y, rb->position().y, 1e-4f);
  EXPECT_NEAR(child->transform().position().x, rb->position().x, 1e-4f);
  EXPECT_LT(child->transform().position().y, 29.0f);
}

}  // namespace

namespace {

// A held body with solid pieces and triggers below it, among other colliders made before
// and after: once the body goes, its pieces stand alone where they are and its triggers
// stay triggers; colliders on other bodies keep theirs.
TEST(BodyRemoval, ItsCollidersStayWhereTheyAreWithoutABody) {
  World world;
  GameObject* before = MakeBox(world, "Before", {-5, 2, 0}, {1, 1, 1}, true);
  GameObject* holder = MakeBox(world, "Holder", {0, 2, 0}, {1, 1, 1}, true);
  auto* held = holder->GetComponent<RigidBody>();
  held->SetKinematic(true);
  before->GetComponent<RigidBody>()->SetKinematic(true);
  std::vector<platform::Collider*> pieces;
  for (int i = 0; i < 3; ++i) {
    GameObject* piece = world.CreateGameObject("Piece", &holder->transform());
    piece->transform().SetPosition({2.0f + 2.0f * static_cast<float>(i), 2, 0});
    auto* box = piece->AddComponent<platform::BoxCollider>();
    box->SetTrigger(i == 1);
    pieces.push_back(box);
    MakeBox(world, "Between", {2.0f + 2.0f * static_cast<float>(i), 2, 5}, {1, 1, 1}, false);
  }
  GameObject* after = MakeBox(world, "After", {-8, 2, 0}, {1, 1, 1}, true);
  after->GetComponent<RigidBody>()->SetKinematic(true);
  world.RunFrames(3, kDt);
  ASSERT_EQ(pieces[0]->attachedRigidbody(), held);
  ASSERT_EQ(pieces[1]->attachedRigidbody(), held);

  world.Destroy(held);
  world.RunFrames(2, kDt);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i]->attachedRigidbody(), nullptr);
    const Vector3 at = pieces[i]->transform().position();
    const auto found = Physics::OverlapSphere(at, 0.1f, platform::Physics::kAllLayers, true);
    EXPECT_NE(std::find(found.begin(), found.end(), pieces[i]), found.end());
    const auto solidOnly = Physics::OverlapSphere(at, 0.1f, platform::Physics::kAllLayers, false);
    EXPECT_EQ(std::find(solidOnly.begin(), solidOnly.end(), pieces[i]) != solidOnly.end(), i != 1);
  }
  EXPECT_EQ(BodyBelow(-5), before->GetComponent<RigidBody>());
  EXPECT_EQ(BodyBelow(-8), after->GetComponent<RigidBody>());
}

}  // namespace

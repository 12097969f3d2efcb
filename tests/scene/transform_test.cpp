// Transforms: world and local values through a parent chain, re-parenting, matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/scene/world.h"

using namespace platform;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, WorldValuesComposeThroughTheParentChain) {
  World world;
  Transform& p = world.CreateGameObject("p")->transform();
  Transform& c = world.CreateGameObject("c", &p)->transform();
  p.SetPosition({10, 0, 0});
  p.SetRotation(math::Euler(0, 90, 0));  // forward becomes +X
  p.SetLocalScale(Vector3(2.0f));
  c.SetLocalPosition({0, 0, 1});
  ExpectNear(c.position(), {12, 0, 0});
  ExpectNear(c.forward(), {1, 0, 0});
  ExpectNear(c.lossyScale(), Vector3(2.0f));
  ExpectNear(p.InverseTransformPoint(c.position()), {0, 0, 1});

  // Moving the parent moves the child's cached world pose.
  const uint32_t before = c.version();
  p.SetPosition({0, 5, 0});
  EXPECT_NE(c.version(), before);
  ExpectNear(c.position(), {2, 5, 0});
}

TEST(TransformTest, SetParentKeepsTheWorldPoseUnlessAsked) {
  World world;
  Transform& p = world.CreateGameObject("p")->transform();
  Transform& c = world.CreateGameObject("c")->transform();
  p.SetPositionAndRotation({1, 2, 3}, math::Euler(0, 45, 0));
  c.SetPosition({5, 0, 0});
  c.SetParent(&p);
  ExpectNear(c.position(), {5, 0, 0});
  EXPECT_NEAR(math::Angle(c.rotation(), math::Identity()), 0.0f, 1e-3f);
  EXPECT_EQ(p.childCount(), 1);

  // Detaching (dropping a weapon) keeps the world pose too.
  p.SetPosition({0, 0, 0});
  const Vector3 worldBefore = c.position();
  c.SetParent(nullptr);
  ExpectNear(c.position(), worldBefore);
  EXPECT_EQ(world.activeScene()->rootObjects().size(), 2u);

  c.SetParent(&p, false);
  ExpectNear(c.localPosition(), worldBefore);
}

TEST(TransformTest, CannotParentUnderItsOwnDescendant) {
  World world;
  Transform& p = world.CreateGameObject("p")->transform();
  Transform& c = world.CreateGameObject("c", &p)->transform();
  p.SetParent(&c);
  EXPECT_EQ(p.parent(), nullptr);
  EXPECT_EQ(c.parent(), &p);
}

TEST(TransformTest, LookAtFacesThePoint) {
  World world;
  Transform& t = world.CreateGameObject("t")->transform();
  t.SetPosition({0, 0, 0});
  t.LookAt({0, 0, -5});
  ExpectNear(t.forward(), {0, 0, -1});
  t.LookAt({3, 0, 0});
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.up(), {0, 1, 0});
}

TEST(TransformTest, ReparentingIntoAnInactiveParentDeactivates) {
  World world;
  GameObject* off = world.CreateGameObject("off");
  off->SetActive(false);
  GameObject* c = world.CreateGameObject("c");
  EXPECT_TRUE(c->activeInHierarchy());
  c->transform().SetParent(&off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  c->transform().SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
}

// A write of the value already there still counts as a move for whoever follows versions,
// and every later real change, here or up the chain, still reaches the world values.
TEST(TransformTest, RewritingTheSameValueBumpsVersionsAndKeepsWorldValuesRight) {
  World world;
  Transform& p = world.CreateGameObject("p")->transform();
  Transform& c = world.CreateGameObject("c", &p)->transform();
  p.SetPosition({1, 2, 3});
  p.SetRotation(math::Euler(0, 90, 0));
  c.SetLocalPosition({0, 0, 2});
  ExpectNear(c.position(), {3, 2, 3});

  struct Case {
    const char* name;
    std::function<void()> same;
  };
  const Case cases[] = {
      {"position", [&] { p.SetPosition(p.position()); }},
      {"local rotation", [&] { p.SetLocalRotation(p.localRotation()); }},
      {"scale", [&] { p.SetLocalScale(p.localScale()); }},
      {"child local position", [&] { c.SetLocalPosition(c.localPosition()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const uint32_t pv = p.version();
    const uint32_t cv = c.version();
    k.same();
    EXPECT_EQ(c.version(), cv + 1);
    EXPECT_EQ(p.version(), pv + (&k == &cases[3] ? 0u : 1u));
    ExpectNear(c.position(), {3, 2, 3});
    ExpectNear(c.forward(), {1, 0, 0});
  }

  // A real change of the parent after a same-value write of the child moves the child.
  c.SetLocalPosition(c.localPosition());
  p.SetLocalScale(Vector3(2.0f));
  ExpectNear(c.position(), {5, 2, 3});
  p.SetRotation(math::Euler(0, 0, 0));
  ExpectNear(c.position(), {1, 2, 7});
  ExpectNear(c.forward(), {0, 0, 1});

  // Values equal as numbers but not bit for bit are changes: a zero's sign reaches the world.
  Transform& r = world.CreateGameObject("r")->transform();
  r.SetLocalPosition({0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(std::signbit(r.position().x));
  r.SetLocalPosition({-0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(std::signbit(r.position().x));
}

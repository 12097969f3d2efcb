// Transforms: world and local values through a parent chain, re-parenting, matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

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

// The world matrix and the world rotation are each worked out when first read. Each
// sequence of writes and partial reads runs on two twin chains: on the first as written, on
// the second with every world value of the chain read after every step. The world values
// must agree bit for bit at the end, with each other and with the values composed afresh
// from the local ones.
TEST(TransformTest, MatrixAndRotationReadAloneStayRightThroughTheChain) {
  struct Chain {
    Transform* p;
    Transform* c;
    Transform* g;
  };
  using Step = std::function<void(Chain&)>;
  const Step parentMoves = [](Chain& k) {
    k.p->SetLocalPosition(k.p->localPosition() + Vector3(1, 2, 3));
  };
  const Step parentTurns = [](Chain& k) {
    k.p->SetLocalRotation(k.p->localRotation() * math::Euler(10, 40, 0));
  };
  const Step parentScales = [](Chain& k) { k.p->SetLocalScale(Vector3(2.0f, 0.5f, 1.5f)); };
  const Step childTurns = [](Chain& k) {
    k.c->SetLocalRotation(k.c->localRotation() * math::Euler(0, 30, 10));
  };
  const Step childTurnsInWorld = [](Chain& k) { k.c->SetRotation(math::Euler(5, 60, -20)); };
  const Step grandPlaced = [](Chain& k) { k.g->SetPosition(Vector3(-3, 1, 4)); };
  const Step childRotationOnly = [](Chain& k) { (void)k.c->rotation(); };
  const Step childPositionOnly = [](Chain& k) { (void)k.c->position(); };
  const Step grandRotationOnly = [](Chain& k) { (void)k.g->forward(); };
  const Step grandPositionOnly = [](Chain& k) { (void)k.g->position(); };
  const Step grandMoved = [](Chain& k) { k.g->SetParent(k.p); };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"rotation read, then parent turns", {childRotationOnly, parentTurns}},
      {"position read, then parent turns", {childPositionOnly, parentTurns}},
      {"grandchild rotation, parent moves", {grandRotationOnly, parentMoves}},
      {"turn, position only, turn again", {parentTurns, grandPositionOnly, childTurns}},
      {"world turn of the child reads only rotations", {parentMoves, childTurnsInWorld}},
      {"world placing reads the parent's matrix", {parentTurns, childRotationOnly, grandPlaced}},
      {"scaled parent, rotation then position",
       {parentScales, grandRotationOnly, childTurns, grandPositionOnly}},
      {"reparented after partial reads", {childPositionOnly, grandRotationOnly, grandMoved}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World world;
    auto make = [&world] {
      Chain ch;
      ch.p = &world.CreateGameObject("p")->transform();
      ch.c = &world.CreateGameObject("c", ch.p)->transform();
      ch.g = &world.CreateGameObject("g", ch.c)->transform();
      ch.p->SetLocalPosition({0.5f, 1, -2});
      ch.p->SetLocalRotation(math::Euler(0, 20, 0));
      ch.c->SetLocalPosition({0, 1, 0});
      ch.g->SetLocalPosition({0, 0, 1});
      return ch;
    };
    auto readAll = [](const Chain& ch) {
      for (const Transform* t : {ch.p, ch.c, ch.g}) {
        (void)t->localToWorldMatrix();
        (void)t->rotation();
      }
    };
    Chain quiet = make();
    Chain loud = make();
    readAll(loud);
    for (const Step& s : k.steps)
      s(quiet);
    for (const Step& s : k.steps) {
      s(loud);
      readAll(loud);
    }
    // Worked out from the local values alone, the way the transform composes them.
    std::function<Matrix4(const Transform*)> matrixOf = [&](const Transform* t) {
      const Matrix4 local = math::TRS(t->localPosition(), t->localRotation(), t->localScale());
      return t->parent() ? matrixOf(t->parent()) * local : local;
    };
    std::function<Quaternion(const Transform*)> rotationOf = [&](const Transform* t) {
      return t->parent() ? glm::normalize(rotationOf(t->parent()) * t->localRotation())
                         : t->localRotation();
    };
    const Transform* qs[] = {quiet.p, quiet.c, quiet.g};
    const Transform* ls[] = {loud.p, loud.c, loud.g};
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const Matrix4 wantM = matrixOf(qs[i]);
      const Quaternion wantR = rotationOf(qs[i]);
      EXPECT_EQ(std::memcmp(&wantM, &qs[i]->localToWorldMatrix(), sizeof wantM), 0);
      const Quaternion gotR = qs[i]->rotation();
      EXPECT_EQ(std::memcmp(&wantR, &gotR, sizeof wantR), 0);
      const Quaternion qr = qs[i]->rotation();
      const Quaternion lr = ls[i]->rotation();
      const Matrix4 qm = qs[i]->localToWorldMatrix();
      const Matrix4 lm = ls[i]->localToWorldMatrix();
      EXPECT_EQ(std::memcmp(&qm, &lm, sizeof qm), 0);
      EXPECT_EQ(std::memcmp(&qr, &lr, sizeof qr), 0);
      EXPECT_EQ(std::memcmp(&qs[i]->localRotation(), &ls[i]->localRotation(), sizeof qr), 0);
      EXPECT_EQ(std::memcmp(&qs[i]->localPosition(), &ls[i]->localPosition(), sizeof(Vector3)), 0);
    }
  }
}

// positionUncached() must give what position() gives, bit for bit, whether the matrix is
// fresh or stale, with or without a parent, and leave every world value right afterwards.
TEST(TransformTest, PositionWithoutCachingTheMatrixIsThePositionBitForBit) {
  struct Case {
    const char* name;
    bool parented;
    bool grandParented;
    bool readFirst;
    bool turnedFirst;
  };
  const std::vector<Case> cases = {
      {"root, stale", false, false, false, false},
      {"root, fresh", false, false, true, false},
      {"child, stale", true, false, false, false},
      {"child, fresh", true, false, true, false},
      {"child, just turned itself", true, false, true, true},
      {"grandchild, whole chain stale", true, true, false, false},
      {"grandchild, just turned itself", true, true, true, true},
  };
  auto same = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World world;
    // Twin chains: one read through position(), one through positionUncached().
    auto make = [&world, &k] {
      Transform* top = &world.CreateGameObject("top")->transform();
      top->SetLocalPosition({10000.3f, -7.1f, 0.03f});
      top->SetLocalRotation(math::Euler(33.0f, 71.0f, -12.0f));
      top->SetLocalScale({1.3f, 0.7f, 2.9f});
      Transform* mid = top;
      if (k.grandParented) {
        mid = &world.CreateGameObject("mid", top)->transform();
        mid->SetLocalPosition({-0.37f, 1.91f, 250.5f});
        mid->SetLocalRotation(math::Euler(-80.0f, 5.0f, 47.0f));
        mid->SetLocalScale({0.9f, 1.7f, 0.3f});
      }
      Transform* t = k.parented ? &world.CreateGameObject("t", mid)->transform() : top;
      if (k.parented) {
        t->SetLocalPosition({0.1f, 3.7f, -1234.567f});
        t->SetLocalRotation(math::Euler(12.0f, -140.0f, 3.0f));
      }
      if (k.readFirst) (void)t->position();
      if (k.turnedFirst) t->SetRotation(math::Euler(1.0f, 2.0f, 3.0f));
      return t;
    };
    Transform* a = make();
    Transform* b = make();
    const Vector3 uncached = b->positionUncached();
    EXPECT_TRUE(same(uncached, a->position()));
    // Turning it afterwards (as a caller does) leaves the same world values on both.
    a->SetRotation(math::Euler(4.0f, 5.0f, 6.0f));
    b->SetRotation(math::Euler(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(same(b->position(), a->position()));
    EXPECT_EQ(std::memcmp(&b->localToWorldMatrix(), &a->localToWorldMatrix(), sizeof(Matrix4)), 0);
    EXPECT_EQ(b->version(), a->version());
  }
}

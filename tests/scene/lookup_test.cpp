// Component and object lookups: depth-first order, inactive objects, parents, scenes.

#include <gtest/gtest.h>

#include "platform/scene/world.h"

using namespace platform;

namespace {
// Lookups are checked against a tree of six objects that the fixture builds before each test,
// where every Marker id is its object's place in a depth-first walk. Ids turns the found markers
// into numbers, so one comparison covers both which objects were found and in what order. Since b
// is inactive, b and b1 stay hidden unless a lookup asks for inactive objects. No object has an
// Other until a test adds one.
class Marker : public Component {
 public:
  explicit Marker(int id) : id(id) {}
  int id;
};
class Other : public Component {};
}  // namespace

class LookupTest : public ::testing::Test {
 protected:
  // root(1) -> a(2) -> a1(3)
  //         -> b(4, inactive) -> b1(5)
  //         -> c(6)
  void SetUp() override {
    root = world.CreateGameObject("root");
    a = world.CreateGameObject("a", &root->transform());
    a1 = world.CreateGameObject("a1", &a->transform());
    b = world.CreateGameObject("b", &root->transform());
    b1 = world.CreateGameObject("b1", &b->transform());
    c = world.CreateGameObject("c", &root->transform());
    root->AddComponent<Marker>(1);
    a->AddComponent<Marker>(2);
    a1->AddComponent<Marker>(3);
    b->AddComponent<Marker>(4);
    b1->AddComponent<Marker>(5);
    c->AddComponent<Marker>(6);
    // Only b is switched off; b1 keeps its own active flag but counts as inactive through its
    // parent.
    b->SetActive(false);
  }
  static std::vector<int> Ids(const std::vector<Marker*>& ms) {
    std::vector<int> out;
    for (auto* m : ms)
      out.push_back(m->id);
    return out;
  }
  World world;
  GameObject *root, *a, *a1, *b, *b1, *c;
};

TEST_F(LookupTest, ChildrenAreSearchedDepthFirstParentsBeforeChildren) {
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 3, 6}));
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(b->GetComponentInChildren<Marker>(true)->id, 4);
}

TEST_F(LookupTest, SiblingOrderDecidesTheSearchOrder) {
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 6, 2, 3}));
  EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
  a->transform().SetAsLastSibling();
  // The order is now c, b, a: inactive siblings still take up an index.
  EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
}

TEST_F(LookupTest, ParentsAreSearchedUpward) {
  EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 3);
  EXPECT_EQ(a1->GetComponentInParent<Other>(), nullptr);
  root->AddComponent<Other>();
  EXPECT_NE(a1->GetComponentInParent<Other>(), nullptr);
  // Inactive objects on the way up are passed over.
  EXPECT_EQ(b1->GetComponentInParent<Marker>()->id, 1);
  EXPECT_EQ(b1->GetComponentInParent<Marker>(true)->id, 5);
}

TEST_F(LookupTest, FindObjectOfTypeSkipsInactiveAndDisabled) {
  root->GetComponent<Marker>()->SetEnabled(false);
  EXPECT_EQ(world.FindObjectOfType<Marker>()->id, 2);
  // Three remain of six: the root's marker is disabled, and b and b1 are inactive.
  EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 3u);
  EXPECT_EQ(world.Find("b1"), nullptr);
  EXPECT_EQ(world.Find("a1"), a1);
  a1->SetTag("Player");
  EXPECT_EQ(world.FindWithTag("Player"), a1);
  // Unlike the world's Find above, the transform's Find reaches inactive objects, and it searches
  // below direct children.
  EXPECT_EQ(root->transform().Find("b1"), &b1->transform());
}

TEST_F(LookupTest, DestroyedComponentsAreNotFound) {
  Destroy(a->GetComponent<Marker>());
  // Still there until the end of the frame.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 3, 6}));
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 3, 6}));
}

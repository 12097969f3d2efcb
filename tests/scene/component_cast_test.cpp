// ComponentCast gives dynamic_cast's answer for every pair of concrete class and target,
// including interfaces reached across a second base, and keeps giving it when many
// classes compete for the same remembered slots.

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/component_cast.h"
#include "platform/scene/world.h"

namespace {

using namespace platform;

struct IHurt {
  virtual ~IHurt() = default;
  int hurtPad = 7;
};
struct Base : Component {};
struct Middle : Base {
  double pad = 1.0;
};
struct Leaf final : Middle, IHurt {};
struct Other final : Component, IHurt {
  char more[24] = {};
};
struct Plain final : Component {};

// Many distinct classes so that the remembered slots collide.
template <int N>
struct Many final : Base, IHurt {};

template <class T>
void ExpectSameAsRuntime(const std::vector<Component*>& all) {
  for (int round = 0; round < 3; ++round) {
    for (Component* c : all) {
      EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name();
      const Component* cc = c;
      EXPECT_EQ(ComponentCast<T>(cc), dynamic_cast<const T*>(cc)) << typeid(*c).name();
    }
  }
}

template <int... N>
void AddMany(GameObject* go, std::integer_sequence<int, N...>) {
  (go->AddComponent<Many<N>>(), ...);
}

TEST(ComponentCastTest, AgreesWithDynamicCastForEveryClassAndTarget) {
  World world;
  GameObject* go = world.CreateGameObject("Holder");
  go->AddComponent<Leaf>();
  go->AddComponent<Other>();
  go->AddComponent<Plain>();
  go->AddComponent<Middle>();
  AddMany(go, std::make_integer_sequence<int, 90>());
  std::vector<Component*> all;
  for (const auto& c : go->components())
    all.push_back(c.get());
  ExpectSameAsRuntime<Base>(all);
  ExpectSameAsRuntime<Middle>(all);
  ExpectSameAsRuntime<Leaf>(all);
  ExpectSameAsRuntime<IHurt>(all);
  ExpectSameAsRuntime<Other>(all);
  ExpectSameAsRuntime<Many<42>>(all);
  EXPECT_EQ(ComponentCast<IHurt>(static_cast<Component*>(nullptr)), nullptr);
  // Through the lookups built on it.
  EXPECT_EQ(go->GetComponents<IHurt>().size(), 92u);
  EXPECT_EQ(world.FindObjectsOfType<Middle>().size(), 2u);
  EXPECT_EQ(go->GetComponent<IHurt>()->hurtPad, 7);
}

// An interface no class here has; its table is used by the test below alone.
struct INothingHas {
  virtual ~INothingHas() = default;
};

TEST(ComponentCastTest, RemembersEveryClassItHasSeenWhateverTheirAddresses) {
  World world;
  GameObject* go = world.CreateGameObject("Holder");
  AddMany(go, std::make_integer_sequence<int, 90>());
  go->AddComponent<Leaf>();
  std::vector<Component*> all;
  for (const auto& c : go->components())
    all.push_back(c.get());
  const auto& table = component_cast_detail::TableFor<INothingHas>();
  const long before = table.runtimeCasts;
  for (Component* c : all)
    EXPECT_EQ(ComponentCast<INothingHas>(c), nullptr);
  EXPECT_EQ(table.runtimeCasts - before, static_cast<long>(all.size()));
  // Once seen, no class asks the runtime again, however their type records fall in the table.
  for (int round = 0; round < 3; ++round) {
    for (Component* c : all)
      EXPECT_EQ(ComponentCast<INothingHas>(c), nullptr);
  }
  EXPECT_EQ(table.runtimeCasts - before, static_cast<long>(all.size()));
}

// More classes than a table keeps: it starts over and the answers stay right.
template <int N>
struct Crowd final : Middle {};

template <int... N>
void AddCrowd(GameObject* go, std::integer_sequence<int, N...>) {
  (go->AddComponent<Crowd<N>>(), ...);
}

TEST(ComponentCastTest, AnOverfullTableStartsOverAndStillAgreesWithTheRuntime) {
  World world;
  GameObject* go = world.CreateGameObject("Holder");
  AddCrowd(go, std::make_integer_sequence<int, 150>());
  go->AddComponent<Other>();
  std::vector<Component*> all;
  for (const auto& c : go->components())
    all.push_back(c.get());
  ASSERT_GT(all.size(), component_cast_detail::CastTable::kMostKept);
  ExpectSameAsRuntime<Middle>(all);
  ExpectSameAsRuntime<Crowd<77>>(all);
  ExpectSameAsRuntime<Other>(all);
  EXPECT_EQ(world.FindObjectsOfType<Base>().size(), 150u);
}

}  // namespace

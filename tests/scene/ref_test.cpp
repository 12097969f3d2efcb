// Weak references never dangle.

#include <gtest/gtest.h>

#include "platform/scene/world.h"

using namespace platform;

namespace {
class Health : public Component {
 public:
  int hp = 3;
};
}  // namespace

TEST(RefTest, ReadsNullOnceTheTargetIsGoneAndOutlivesTheWorld) {
  // Declared outside the block so both handles outlive the world and can be read after it is
  // destroyed.
  Ref<Health> kept;
  Ref<GameObject> object;
  {
    World world;
    GameObject* go = world.CreateGameObject("enemy");
    kept = go->AddComponent<Health>();
    object = go;
    Ref<Health> copy = kept;
    Ref<Component> widened = kept;
    EXPECT_EQ(copy->hp, 3);
    EXPECT_EQ(widened.get(), kept.get());
    EXPECT_TRUE(copy == kept);
    world.DestroyImmediate(go);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(widened);
    EXPECT_TRUE(object == nullptr);

    GameObject* other = world.CreateGameObject("other");
    // Pointing the handle at a live object again leaves the world's own destruction, not the
    // earlier DestroyImmediate, to clear it.
    object = other;
  }
  // The world took its objects with it; the handles are still safe to read.
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_EQ(kept.get(), nullptr);
}

TEST(RefTest, InstanceIdsAreNeverReused) {
  World world;
  GameObject* a = world.CreateGameObject("a");
  // The id is copied out first because a dangles after DestroyImmediate.
  const uint64_t id = a->instanceId();
  world.DestroyImmediate(a);
  // Greater, not just different: ids keep rising across a destroy.
  EXPECT_GT(world.CreateGameObject("b")->instanceId(), id);
}

// Collider bounds and render bounds are one type.

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

using namespace platform;

TEST(SharedBoundsTest, ColliderBoundsCoverTheBoxInWorldSpace) {
  World world;
  GameObject* go = world.CreateGameObject("crate");
  go->transform().SetPosition({2, 1, 0});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({2, 2, 4});
  const Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 2.0f, 1e-3f);
  EXPECT_NEAR(b.size().z, 4.0f, 0.1f);  // Bullet adds a small margin
  EXPECT_TRUE(b.Contains({2.9f, 1.9f, 1.9f}));
  EXPECT_FALSE(b.Contains({4.0f, 1.0f, 0.0f}));
}

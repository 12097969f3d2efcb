// Systems of the world: their order within each hook, and systems made mid-frame.

#include <gtest/gtest.h>

#include "platform/animation/animation_system.h"
#include "platform/core/debug_log.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_pointer_raycaster.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"
#include "platform/services/haptics.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_registry.h"
#include "platform/ui/event_system.h"

using namespace platform;

TEST(WorldSystems, ASystemFirstMadeInsideAHookJoinsWithoutRepeatingTheWalk) {
  World world;
  float value = 0.0f;
  bool casted = false;
  // The first ray cast of the run happens in a tween's completion callback, so the physics
  // system is made while the world walks its systems' after-update hooks.
  Tweens::Float(0.0f, 1.0f, 0.1f, [](float) {}).SetEase(Ease::Linear).OnComplete([&casted] {
    Physics::Raycast({0, 0, 0}, {0, 0, 1});
    casted = true;
  });
  Tweens::Float(&value, 100.0f, 1.0f).SetEase(Ease::Linear);
  ASSERT_EQ(world.FindSystem<PhysicsWorld>(), nullptr);
  for (int frame = 1; frame <= 30; ++frame) {
    world.Frame(1.0f / 60.0f);
    // Each frame advances the other tween once, the frame of the new system included.
    ASSERT_NEAR(value, 100.0f * frame / 60.0f, 1e-3f) << "frame " << frame;
  }
  EXPECT_TRUE(casted);
  EXPECT_NE(world.FindSystem<PhysicsWorld>(), nullptr);
}

TEST(WorldSystems, EverySystemOfTheEngineHasItsOwnPriority) {
  LogCapture log;
  World world;
  const SystemPriority priorities[] = {
      world.GetSystem<PhysicsWorld>().priority(),
      world.GetSystem<Navigation>().priority(),
      world.GetSystem<EventSystem>().priority(),
      world.GetSystem<TweenManager>().priority(),
      world.GetSystem<AnimationSystem>().priority(),
      world.GetSystem<CanvasRegistry>().priority(),
      world.GetSystem<RenderRegistry>().priority(),
      world.GetSystem<Haptics>().priority(),
      world.GetSystem<PhysicsPointerRaycaster>().priority(),
  };
  for (size_t i = 0; i < std::size(priorities); ++i) {
    for (size_t k = i + 1; k < std::size(priorities); ++k)
      EXPECT_NE(priorities[i], priorities[k]) << i << " and " << k;
  }
  EXPECT_FALSE(log.Contains("share the priority")) << log.lines().front();
  world.RunFrames(3);
}

namespace {
// A system with no hooks, and one that looks it up while it goes.
struct Ledger final : WorldSystem {
  explicit Ledger(World&) {}
  SystemPriority priority() const override { return SystemPriority::kStateOnly; }
  int entries = 0;
};
struct Auditor final : WorldSystem {
  explicit Auditor(World& w) : world(w) {}
  ~Auditor() override { *foundAtTeardown = world.FindSystem<Ledger>() != nullptr; }
  SystemPriority priority() const override { return SystemPriority::kStateOnly; }
  World& world;
  bool* foundAtTeardown = nullptr;
};
// Makes a ledger from its destructor (it goes in the teardown's next round) and looks it
// up again at once.
struct Reviver final : WorldSystem {
  explicit Reviver(World& w) : world(w) {}
  ~Reviver() override {
    Ledger* made = &world.GetSystem<Ledger>();
    *foundMade = world.FindSystem<Ledger>() == made;
  }
  SystemPriority priority() const override { return SystemPriority::kStateOnly; }
  World& world;
  bool* foundMade = nullptr;
};
}  // namespace

// A system made while the world goes (from another system's destructor) is found by the
// lookup right after, like any other.
TEST(WorldSystems, ASystemMadeDuringTeardownIsFoundRightAway) {
  bool foundMade = false;
  {
    World world;
    EXPECT_EQ(world.FindSystem<Reviver>(), nullptr);
    world.GetSystem<Reviver>().foundMade = &foundMade;
    EXPECT_EQ(world.FindSystem<Reviver>(), &world.GetSystem<Reviver>());
  }
  EXPECT_TRUE(foundMade);
}

// Lookups are kept per world: two worlds at once each find their own, a later world does
// not find the systems of one gone before it, and a system's destructor finds nothing.
TEST(WorldSystems, EachWorldFindsItsOwnSystems) {
  bool foundAtTeardown = true;
  {
    World first;
    first.GetSystem<Ledger>().entries = 1;
    {
      World second;
      EXPECT_EQ(second.FindSystem<Ledger>(), nullptr);
      second.GetSystem<Ledger>().entries = 2;
      EXPECT_EQ(first.GetSystem<Ledger>().entries, 1);
      EXPECT_EQ(second.GetSystem<Ledger>().entries, 2);
      EXPECT_NE(first.FindSystem<Ledger>(), second.FindSystem<Ledger>());
    }
    EXPECT_EQ(first.FindSystem<Ledger>()->entries, 1);
    first.GetSystem<Auditor>().foundAtTeardown = &foundAtTeardown;
  }
  EXPECT_FALSE(foundAtTeardown) << "a system's destructor finds no system";
  World later;
  EXPECT_EQ(later.FindSystem<Ledger>(), nullptr);
  EXPECT_EQ(later.GetSystem<Ledger>().entries, 0);
}

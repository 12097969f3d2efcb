#include <gtest/gtest.h>

#include "platform/navigation/nav_mesh.h"
#include "tests/navigation/navigation_test_kit.h"

namespace {

using namespace platform;

constexpr int kJumpArea = 2;

// Two platforms with a 2-unit gap between x = -1 and x = 1, joined by a jump link.
class JumpLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nav_kit::Floor(world, {-6, 0, 0}, {10, 1, 6});
    nav_kit::Floor(world, {6, 0, 0}, {10, 1, 6});
    link = nav_kit::Link(world, {-1.3f, 0, 0}, {1.3f, 0, 0}, kJumpArea);
    agent = nav_kit::Agent(world, {-7, 0, 0});
  }
  World world;
  NavMeshLink* link = nullptr;
  NavMeshAgent* agent = nullptr;
};

TEST_F(JumpLinkTest, AgentStopsOnTheLinkIsCarriedAcrossAndWalksOnAfterCompleting) {
  agent->SetAutoTraverseOffMeshLink(false);
  world.RunFrames(1);
  ASSERT_TRUE(agent->SetDestination({7, 0, 0}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

  int frames = 0;
  while (!agent->isOnOffMeshLink() && frames < 600) {
    world.RunFrames(1);
    ++frames;
  }
  ASSERT_TRUE(agent->isOnOffMeshLink());
  const OffMeshLinkData data = agent->currentOffMeshLinkData();
  EXPECT_EQ(data.owner, link);
  EXPECT_EQ(data.area, kJumpArea);
  // The ends sit where the link meets the mesh, a little back from the ledges.
  EXPECT_NEAR(data.startPos.x, -1.6f, 0.3f);
  EXPECT_NEAR(data.endPos.x, 1.6f, 0.3f);
  EXPECT_NEAR(agent->transform().position().x, data.startPos.x, 0.05f);

  // It waits at the link as long as the game does nothing.
  world.RunFrames(60);
  EXPECT_TRUE(agent->isOnOffMeshLink());
  EXPECT_NEAR(agent->transform().position().x, data.startPos.x, 0.05f);

  // The game carries it across on a little arc, then hands it back.
  for (int i = 1; i <= 20; ++i) {
    const float t = i / 20.0f;
    agent->transform().SetPosition(math::Lerp(data.startPos, data.endPos, t) +
                                   Vector3(0, 4 * (t - t * t), 0));
    world.RunFrames(1);
    EXPECT_TRUE(agent->isOnOffMeshLink());
  }
  agent->CompleteOffMeshLink();
  EXPECT_FALSE(agent->isOnOffMeshLink());
  EXPECT_NEAR(agent->transform().position().x, data.endPos.x, 0.05f);
  world.RunFrames(300);
  EXPECT_LT(agent->remainingDistance(), 0.05f);
  EXPECT_NEAR(agent->transform().position().x, 7.0f, 0.1f);
}

TEST_F(JumpLinkTest, AutomaticTraversalCrossesByItself) {
  world.RunFrames(1);
  ASSERT_TRUE(agent->SetDestination({7, 0, 0}));
  bool sawLink = false;
  for (int i = 0; i < 600 && agent->remainingDistance() > 0.05f; ++i) {
    world.RunFrames(1);
    sawLink = sawLink || agent->isOnOffMeshLink();
  }
  EXPECT_TRUE(sawLink);
  EXPECT_NEAR(agent->transform().position().x, 7.0f, 0.1f);
}

TEST_F(JumpLinkTest, OneWayLinksAndAreaMasksLimitThePath) {
  world.RunFrames(1);
  NavMeshPath path;
  // Excluding the jump area leaves only a partial path.
  agent->SetAreaMask(~(1u << kJumpArea));
  ASSERT_TRUE(agent->CalculatePath({7, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  agent->SetAreaMask(NavMesh::kAllAreas);

  // A one-way link only goes from its start to its end.
  link->SetBidirectional(false);
  ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  ASSERT_TRUE(NavMesh::CalculatePath({7, 0, 0}, {-7, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);

  // Without the link there is no way across.
  link->gameObject().SetActive(false);
  ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  EXPECT_EQ(world.GetSystem<NavigationSystem>().linkCount(), 0);
}

}  // namespace

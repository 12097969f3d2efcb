// Links over a gap: agents stop at the start of a link when they do not cross it by
// themselves, report the link's data and owner, and walk on once the game has moved them
// across and completed the link; with automatic crossing they cross by themselves.

#include <gtest/gtest.h>

#include "platform/core/debug_log.h"
#include "tests/navigation/nav_scene.h"

using namespace platform;
using namespace nav_test;

namespace {

// Two floors with a gap of 4 between x = -2 and x = 2, joined by a jump link.
class NavLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    Ground(world, -6, 0, 8, 10);
    Ground(world, 6, 0, 8, 10);
    GameObject* go = world.CreateGameObject("JumpLink");
    go->transform().SetPosition(Vector3(0, 0, 1));
    // Local points: the link object sits above the gap.
    link = go->AddComponent<NavMeshLink>(Vector3(-2, 0, 0), Vector3(2, 0, 0), nav_area::kJump);
    agent = Agent(world, Vector3(-8, 0, 0));
    agent->SetAutoTraverseOffMeshLink(false);
    agent->SetUpdateRotation(false);
  }

  World world;
  NavMeshLink* link = nullptr;
  NavMeshAgent* agent = nullptr;
};

}  // namespace

TEST_F(NavLinks, AgentStopsAtAJumpLinkIsMovedAcrossAndWalksOn) {
  const Vector3 goal(7, 0, 0);
  ASSERT_TRUE(agent->SetDestination(goal));
  world.Frame(1.0f / 60.0f);
  ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

  const int frames = RunUntil(world, 600, [&] { return agent->isOnOffMeshLink(); });
  ASSERT_LT(frames, 600);
  const OffMeshLinkData& data = agent->currentOffMeshLinkData();
  EXPECT_TRUE(data.valid);
  EXPECT_EQ(data.owner.get(), link);
  EXPECT_EQ(data.area, nav_area::kJump);
  EXPECT_EQ(data.owner->area(), nav_area::kJump);
  // The ends as attached to the mesh: on the ground nearest to the link's points.
  EXPECT_LT(FlatDistance(data.startPos, Vector3(-2, 0, 1)), 1.0f);
  EXPECT_LT(FlatDistance(data.endPos, Vector3(2, 0, 1)), 1.0f);
  EXPECT_LT(data.startPos.x, -2.0f);
  EXPECT_GT(data.endPos.x, 2.0f);
  NavMeshHit hit;
  EXPECT_TRUE(world.GetSystem<Navigation>().SamplePosition(data.endPos, 0.05f, hit));
  const Vector3 stand = agent->transform().position();
  EXPECT_LT(FlatDistance(stand, data.startPos), 0.8f);

  // It waits on the link for as long as nobody crosses it.
  world.RunFrames(60);
  EXPECT_TRUE(agent->isOnOffMeshLink());
  EXPECT_EQ(agent->transform().position(), stand);

  // The game moves it across over a second and completes the link.
  const Vector3 from = stand;
  const Vector3 to = data.endPos;
  for (int i = 1; i <= 60; ++i) {
    agent->transform().SetPosition(math::Lerp(from, to, static_cast<float>(i) / 60.0f) +
                                   math::kUp * 2.0f *
                                       std::sin(math::kPi * static_cast<float>(i) / 60.0f));
    world.Frame(1.0f / 60.0f);
    ASSERT_TRUE(agent->isOnOffMeshLink());
  }
  agent->CompleteOffMeshLink();
  EXPECT_FALSE(agent->isOnOffMeshLink());
  EXPECT_FALSE(agent->currentOffMeshLinkData().valid);
  EXPECT_LT(FlatDistance(agent->transform().position(), to), 0.8f);

  RunUntil(world, 600, [&] { return agent->remainingDistance() < 0.05f; });
  EXPECT_LT(agent->remainingDistance(), 0.05f);
  EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.1f);
}

TEST_F(NavLinks, GameStyleWalkRecomputesThePathEveryFrameAcrossTheLink) {
  // The walk asks for a fresh path each frame and leaves links to another component.
  const Vector3 goal(7, 0, -2);
  NavMeshPath path;
  bool crossed = false;
  int arrivedAt = -1;
  for (int frame = 0; frame < 1200 && arrivedAt < 0; ++frame) {
    if (agent->isOnOffMeshLink()) {
      // The crossing: straight to the end, then complete.
      agent->transform().SetPosition(agent->currentOffMeshLinkData().endPos);
      agent->CompleteOffMeshLink();
      crossed = true;
    } else {
      ASSERT_TRUE(agent->CalculatePath(goal, path));
      ASSERT_TRUE(agent->SetPath(path));
      EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
      if (!agent->pathPending() && path.Length() < 0.05f) arrivedAt = frame;
    }
    world.Frame(1.0f / 60.0f);
  }
  EXPECT_TRUE(crossed);
  EXPECT_GE(arrivedAt, 0);
  EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.1f);
}

// Standing on the link's very start (a walk step that ended a hair short of it, or a warp
// there), the straight path from the agent folds the link's start into its own: the agent
// must still find the link under its feet rather than stand there for good.
TEST_F(NavLinks, AnAgentStandingOnALinksStartTakesTheLink) {
  const Vector3 goal(7, 0, 0);
  ASSERT_TRUE(agent->SetDestination(goal));
  ASSERT_LT(RunUntil(world, 600, [&] { return agent->isOnOffMeshLink(); }), 600);
  const Vector3 start = agent->currentOffMeshLinkData().startPos;
  agent->SetEnabled(false);
  agent->transform().SetPosition(start);
  agent->SetEnabled(true);
  ASSERT_FALSE(agent->isOnOffMeshLink());
  NavMeshPath path;
  bool onLink = false;
  for (int frame = 0; frame < 120 && !onLink; ++frame) {
    ASSERT_TRUE(agent->CalculatePath(goal, path));
    ASSERT_TRUE(agent->SetPath(path));
    world.Frame(1.0f / 60.0f);
    onLink = agent->isOnOffMeshLink();
  }
  EXPECT_TRUE(onLink);
  EXPECT_EQ(agent->currentOffMeshLinkData().owner.get(), link);
}

TEST_F(NavLinks, AutomaticTraversalCrossesWithoutHelp) {
  agent->SetAutoTraverseOffMeshLink(true);
  agent->SetDestination(Vector3(7, 0, 0));
  bool sawLink = false;
  RunUntil(world, 900, [&] {
    sawLink = sawLink || agent->isOnOffMeshLink();
    return !agent->pathPending() && agent->remainingDistance() < 0.05f;
  });
  EXPECT_TRUE(sawLink);
  EXPECT_FALSE(agent->isOnOffMeshLink());
  EXPECT_LT(FlatDistance(agent->transform().position(), Vector3(7, 0, 0)), 0.1f);
}

TEST_F(NavLinks, OneWayLinksAndLinksToNowhere) {
  link->SetBidirectional(false);
  // From the far side the link cannot be used backwards: only a partial path.
  NavMeshPath path;
  auto& nav = world.GetSystem<Navigation>();
  ASSERT_TRUE(nav.CalculatePath(Vector3(7, 0, 0), Vector3(-7, 0, 0), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  ASSERT_TRUE(nav.CalculatePath(Vector3(-7, 0, 0), Vector3(7, 0, 0), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);

  LogCapture log;
  link->SetEndPoint(Vector3(2, 0, 30));
  nav.EnsureBuilt();
  EXPECT_TRUE(log.Contains("NavMeshLink on 'JumpLink': end point"));
  ASSERT_TRUE(nav.CalculatePath(Vector3(-7, 0, 0), Vector3(7, 0, 0), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavLinks, DisablingTheAgentOnALinkLeavesItClean) {
  agent->SetDestination(Vector3(7, 0, 0));
  RunUntil(world, 600, [&] { return agent->isOnOffMeshLink(); });
  ASSERT_TRUE(agent->isOnOffMeshLink());
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnOffMeshLink());
  agent->CompleteOffMeshLink();  // nothing to complete: ignored
  agent->transform().SetPosition(Vector3(6, 0, 0));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(FlatDistance(agent->nextPosition(), Vector3(6, 0, 0)), 1e-3f);
}

TEST_F(NavLinks, TheOwnerReadsAsNullOnceTheLinkIsDestroyed) {
  agent->SetDestination(Vector3(7, 0, 0));
  RunUntil(world, 600, [&] { return agent->isOnOffMeshLink(); });
  ASSERT_TRUE(agent->isOnOffMeshLink());
  const Ref<NavMeshLink> owner = agent->currentOffMeshLinkData().owner;
  ASSERT_EQ(owner.get(), link);
  world.DestroyImmediate(&link->gameObject());
  EXPECT_EQ(owner.get(), nullptr);
  // The mesh is rebuilt without the link; the agent, back on the ground, finds no way over.
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(agent->isOnOffMeshLink());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(world.GetSystem<Navigation>().builtLinkCount(), 0);
  NavMeshPath path;
  EXPECT_TRUE(agent->CalculatePath(Vector3(7, 0, 0), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

// The level's layout made again around an agent half way over a link (the ground and the
// link destroyed and built anew, as hot reload does): it keeps crossing the new link and
// walks on, rather than dropping back to where it jumped from.
TEST_F(NavLinks, AnAgentCrossingALinkWhenTheMeshIsRebuiltAroundItCrossesOn) {
  agent->SetDestination(Vector3(7, 0, 0));
  RunUntil(world, 600, [&] { return agent->isOnOffMeshLink(); });
  ASSERT_TRUE(agent->isOnOffMeshLink());
  const OffMeshLinkData before = agent->currentOffMeshLinkData();
  const int generation = world.GetSystem<Navigation>().generation();
  // Half way over, the same link is made anew.
  agent->transform().SetPosition(math::Lerp(before.startPos, before.endPos, 0.5f));
  world.Frame(1.0f / 60.0f);
  world.DestroyImmediate(&link->gameObject());
  GameObject* again = world.CreateGameObject("JumpLink again");
  again->transform().SetPosition(Vector3(0, 0, 1));
  auto* fresh =
      again->AddComponent<NavMeshLink>(Vector3(-2, 0, 0), Vector3(2, 0, 0), nav_area::kJump);
  world.Frame(1.0f / 60.0f);
  ASSERT_GT(world.GetSystem<Navigation>().generation(), generation);
  ASSERT_TRUE(agent->isOnOffMeshLink());
  EXPECT_EQ(agent->currentOffMeshLinkData().owner.get(), fresh);
  EXPECT_EQ(agent->currentOffMeshLinkData().area, nav_area::kJump);
  EXPECT_LT(FlatDistance(agent->currentOffMeshLinkData().endPos, before.endPos), 0.25f);
  agent->transform().SetPosition(before.endPos);
  agent->CompleteOffMeshLink();
  RunUntil(world, 600, [&] { return agent->remainingDistance() < 0.05f; });
  EXPECT_LT(FlatDistance(agent->transform().position(), Vector3(7, 0, 0)), 0.1f);
}

TEST_F(NavLinks, TheLinkDataCarriesTheLinksAreaType) {
  for (int area : {nav_area::kJump, nav_area::kWallRunLeft, nav_area::kWallRunRight, 7}) {
    SCOPED_TRACE(area);
    link->SetArea(area);
    agent->Warp(Vector3(-8, 0, 0));
    agent->SetDestination(Vector3(7, 0, 0));
    RunUntil(world, 600, [&] { return agent->isOnOffMeshLink(); });
    ASSERT_TRUE(agent->isOnOffMeshLink());
    EXPECT_EQ(agent->currentOffMeshLinkData().area, area);
    EXPECT_EQ(agent->currentOffMeshLinkData().owner.get(), link);
  }
}

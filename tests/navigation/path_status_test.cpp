// Path status for unreachable and off-mesh targets, and agents that are not on the mesh.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/debug_log.h"
#include "tests/navigation/nav_scene.h"

using namespace platform;
using namespace nav_test;

namespace {

// A floor and, separated by a gap the agent cannot cross, an island.
class NavPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    Ground(world, 0, 0, 20, 20);
    Ground(world, 20, 0, 6, 6);
    agent = Agent(world, Vector3(-5, 0, 0));
  }
  World world;
  NavMeshAgent* agent = nullptr;
};

}  // namespace

TEST_F(NavPaths, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
  NavMeshPath path;
  EXPECT_TRUE(agent->CalculatePath(Vector3(20, 0, 0), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners().empty());
  // It ends at the floor's edge facing the island (x = 10 less the agent radius).
  EXPECT_NEAR(path.corners().back().x, 9.5f, 0.25f);
  EXPECT_NEAR(path.corners().back().z, 0.0f, 0.25f);

  // Walking a partial path ends at its end.
  ASSERT_TRUE(agent->SetPath(path));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  RunUntil(world, 900, [&] { return agent->remainingDistance() < 0.05f; });
  EXPECT_NEAR(agent->transform().position().x, 9.5f, 0.3f);
}

TEST_F(NavPaths, TargetsOffTheMeshGiveInvalidPaths) {
  const Vector3 offMesh[] = {{0, 0, 40}, {0, 8, 0}, {0, -6, 0}, {NAN, 0, 0}};
  for (const Vector3& target : offMesh) {
    SCOPED_TRACE(target.z + target.y);
    NavMeshPath path;
    EXPECT_FALSE(agent->CalculatePath(target, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    EXPECT_FALSE(agent->SetPath(path));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->hasPath());
  }
  // Through SetDestination: resolved at the next step, and the agent stays put.
  const Vector3 before = agent->transform().position();
  ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 40)));
  world.RunFrames(30);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_LT(FlatDistance(agent->transform().position(), before), 1e-4f);
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavPaths, AnAgentOffTheMeshLogsOnceAndNothingBreaks) {
  LogCapture log;
  NavMeshAgent* lost = Agent(world, Vector3(0, 0, 60), "Lost");
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_TRUE(
      log.Contains("NavMeshAgent on 'Lost': position (0.00, 0.00, 60.00) is not on the navmesh"));
  EXPECT_FALSE(lost->SetDestination(Vector3(0, 0, 0)));
  NavMeshPath path;
  EXPECT_FALSE(lost->CalculatePath(Vector3(0, 0, 0), path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(lost->SetPath(path));
  lost->CompleteOffMeshLink();
  lost->ResetPath();
  EXPECT_EQ(lost->remainingDistance(), 0.0f);
  EXPECT_EQ(lost->steeringTarget(), lost->nextPosition());
  world.RunFrames(30);
  EXPECT_EQ(lost->transform().position(), Vector3(0, 0, 60));
  EXPECT_EQ(log.Count("'Lost'"), 1);

  // Warped onto the mesh it works again.
  EXPECT_FALSE(lost->Warp(Vector3(0, 0, 50)));
  ASSERT_TRUE(lost->Warp(Vector3(2, 0, 2)));
  EXPECT_TRUE(lost->isOnNavMesh());
  EXPECT_TRUE(lost->SetDestination(Vector3(2, 0, 6)));
  RunUntil(world, 600, [&] { return !lost->pathPending() && lost->remainingDistance() < 0.05f; });
  EXPECT_LT(FlatDistance(lost->transform().position(), Vector3(2, 0, 6)), 0.1f);
}

TEST(NavNoMesh, AgentsWithoutAnyNavmeshLogAndStayPut) {
  LogCapture log;
  World world;
  NavMeshAgent* agent = Agent(world, Vector3(1, 2, 3));
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vector3(0, 0, 0)));
  world.RunFrames(10);
  EXPECT_EQ(agent->transform().position(), Vector3(1, 2, 3));
  EXPECT_TRUE(log.Contains("no walkable NavMeshSource"));
  // Ground added later is picked up at the next frame and the agent lands on it.
  Ground(world, 0, 0, 10, 10, 1.5f);
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->nextPosition().y, 1.5f, 0.15f);
}

TEST(NavSettings, BadSettingsFallBackToDefaults) {
  LogCapture log;
  World world;
  Ground(world, 0, 0, 10, 10);
  auto& nav = world.GetSystem<Navigation>();
  NavMeshBuildSettings s;
  s.agentRadius = -1.0f;
  s.cellSize = 0.0f;
  s.agentMaxSlope = NAN;
  nav.SetSettings(s);
  EXPECT_EQ(nav.settings().agentRadius, NavMeshBuildSettings{}.agentRadius);
  EXPECT_EQ(nav.settings().cellSize, NavMeshBuildSettings{}.cellSize);
  EXPECT_EQ(nav.settings().agentMaxSlope, NavMeshBuildSettings{}.agentMaxSlope);
  EXPECT_EQ(log.Count("out of range"), 3);
  EXPECT_TRUE(nav.EnsureBuilt());

  NavMeshAgent* agent = Agent(world, Vector3(0, 0, 0));
  agent->SetSpeed(-3.0f);
  agent->SetAcceleration(NAN);
  EXPECT_EQ(agent->speed(), 3.5f);
  EXPECT_EQ(agent->acceleration(), 8.0f);
  EXPECT_EQ(log.Count("NavMeshAgent: "), 2);
}

TEST_F(NavPaths, APathComputedElsewhereIsRejoinedFromWhereTheAgentStands) {
  NavMeshPath path;
  auto& nav = world.GetSystem<Navigation>();
  ASSERT_TRUE(nav.CalculatePath(Vector3(5, 0, 5), Vector3(5, 0, -5), path));
  const Vector3 before = agent->transform().position();
  ASSERT_TRUE(agent->SetPath(path));
  EXPECT_EQ(agent->path().corners().front(), agent->nextPosition());
  world.Frame(1.0f / 60.0f);
  // No jump to the other path's start.
  EXPECT_LT(FlatDistance(agent->transform().position(), before), 0.1f);
  RunUntil(world, 900, [&] { return agent->remainingDistance() < 0.05f; });
  EXPECT_LT(FlatDistance(agent->transform().position(), Vector3(5, 0, -5)), 0.1f);
}

TEST(NavScenes, LoadingASceneBuildsItsMeshAndDropsTheOldOne) {
  World world;
  world.RegisterScene("first", [](World& w, Scene&) {
    Ground(w, 0, 0, 10, 10);
    Agent(w, Vector3(0, 0, 0));
  });
  world.RegisterScene("second", [](World& w, Scene&) { Ground(w, 50, 0, 10, 10, 3.0f); });
  ASSERT_TRUE(world.LoadSceneImmediate("first"));
  auto& nav = world.GetSystem<Navigation>();
  EXPECT_TRUE(nav.hasNavMesh());
  EXPECT_FALSE(nav.dirty());
  NavMeshAgent* agent = world.FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->isOnNavMesh());

  ASSERT_TRUE(world.LoadSceneImmediate("second"));
  EXPECT_TRUE(nav.agents().empty());
  NavMeshHit hit;
  EXPECT_FALSE(nav.SamplePosition(Vector3(0, 0, 0), 1.0f, hit));
  ASSERT_TRUE(nav.SamplePosition(Vector3(50, 3, 0), 1.0f, hit));
  EXPECT_NEAR(hit.position.y, 3.0f, 0.15f);
}

TEST(NavScenes, ASceneWithoutNavigationBuildsNothingAndSaysNothing) {
  LogCapture log;
  World world;
  world.RegisterScene("level", [](World& w, Scene&) { Ground(w, 0, 0, 10, 10); });
  world.RegisterScene("menu", [](World& w, Scene&) { w.CreateGameObject("Title"); });
  ASSERT_TRUE(world.LoadSceneImmediate("level"));
  ASSERT_TRUE(world.LoadSceneImmediate("menu"));
  world.RunFrames(5);
  EXPECT_FALSE(world.GetSystem<Navigation>().hasNavMesh());
  EXPECT_TRUE(log.lines().empty());
}

// Path ends are looked up once per mesh: a walk that asks for the same end again gets the
// same one, and a rebuilt mesh is searched anew (an end that was off the old mesh, one that
// moved with its ground).
TEST(NavPathEnds, TheSameEndIsFoundAgainAndARebuiltMeshIsSearchedAnew) {
  LogCapture log;
  World world;
  Ground(world, 0, 0, 20, 20);
  NavMeshSource* far = Ground(world, 40, 0, 10, 10);
  NavMeshAgent* agent = Agent(world, Vector3(-5, 0, 0));
  ASSERT_TRUE(agent->isOnNavMesh());
  NavMeshPath first, again;
  ASSERT_TRUE(agent->CalculatePath(Vector3(5, 0, 0), first));
  ASSERT_TRUE(agent->CalculatePath(Vector3(5, 0, 0), again));
  EXPECT_EQ(first.corners(), again.corners());
  // Beyond the floor, off every piece of ground: invalid, however often it is asked.
  const Vector3 beyond(25, 0, 0);
  EXPECT_FALSE(agent->CalculatePath(beyond, first));
  EXPECT_FALSE(agent->CalculatePath(beyond, first));
  EXPECT_EQ(first.status(), NavMeshPathStatus::PathInvalid);

  // The far ground is moved under that point and raised: the next path ends on it.
  far->transform().SetPosition(Vector3(25, 0.5f, 0));
  world.GetSystem<Navigation>().MarkDirty();
  world.Frame(1.0f / 60.0f);
  ASSERT_TRUE(agent->CalculatePath(beyond, first));
  EXPECT_EQ(first.status(), NavMeshPathStatus::PathPartial) << "the raised ground is apart";
  ASSERT_TRUE(agent->CalculatePath(Vector3(5, 0, 0), again));
  EXPECT_NEAR(again.corners().back().y, 0.0f, 0.2f);
}

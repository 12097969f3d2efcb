/*
 * Drives a navigation agent through small worlds built in code and checks where it ends up, how it
 * moves on the way and what it reports. The ground is laid first, then the agent is placed, and at
 * least one frame runs before it gets a target, so that it has had a chance to settle on the mesh.
 * After that, frames advance the simulation while position, velocity and remaining distance are
 * sampled between them. The later tests cover unreachable and off-mesh targets, a ramp, and a mesh
 * that goes away with its scene.
 */
#include <gtest/gtest.h>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/navigation/navigation_test_kit.h"

namespace {

using namespace platform;

// A 30 x 30 floor with a wall across the middle (x from -8 to 8 at z = 0).
class AgentWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nav_kit::Floor(world, {0, 0, 0}, {30, 1, 30});
    nav_kit::Block(world, {0, 0, 0}, {16, 2, 1});
    agent = nav_kit::Agent(world, {0, 0, -6});
  }
  // Runs frames until `done` or the limit; returns the frames used.
  template <class Fn>
  int RunUntil(Fn done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      // The condition is tested before a frame runs, so one that already holds costs 0 frames. It
      // is not tested again after the last frame, so a result equal to the limit means it was
      // never seen to hold.
      if (done()) return i;
      world.RunFrames(1);
    }
    return limit;
  }
  World world;
  NavMeshAgent* agent = nullptr;
};

TEST_F(AgentWalkTest, WalksAroundTheWallAndArrivesWithRemainingDistanceShrinking) {
  world.RunFrames(1);
  ASSERT_TRUE(agent->isOnNavMesh());
  const Vector3 target(0, 0, 6);
  ASSERT_TRUE(agent->SetDestination(target));
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  const NavMeshPath planned = agent->path();
  ASSERT_GE(planned.corners().size(), 3u);  // it has to turn round an end of the wall
  // The straight line is only 12 long (z from -6 to 6). Going round an end of the wall at x = 8
  // takes at least about 20, so 16 tells a real detour from a path cut through the wall.
  EXPECT_GT(planned.Length(), 16.0f);
  EXPECT_NEAR(agent->remainingDistance(), planned.Length(), 1e-3f);

  float last = agent->remainingDistance();
  float worstRise = 0.0f;
  // The condition doubles as a per-frame probe: it checks the position and records the distance
  // before deciding whether the agent has arrived.
  int frames = RunUntil([&] {
    const Vector3 p = agent->transform().position();
    // Never through the wall (its footprint grown by the agent's radius).
    EXPECT_FALSE(std::abs(p.x) < 8.4f && std::abs(p.z) < 0.9f)
        << "inside the wall at " << p.x << "," << p.z;
    const float now = agent->remainingDistance();
    // Keeps the largest growth of the distance between two samples; falling distances give
    // negative values and leave it at 0.
    worstRise = std::max(worstRise, now - last);
    last = now;
    return now < 0.05f;
  });
  EXPECT_LT(frames, 1200);
  EXPECT_LE(worstRise, 1e-3f);
  EXPECT_LT(glm::distance(agent->transform().position(), target), 0.15f);
  // Settled: no more motion, and the path as reported is just the agent's own position.
  world.RunFrames(10);
  EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
  EXPECT_LT(agent->path().Length(), 0.05f);
}

TEST_F(AgentWalkTest, SpeedAccelerationAndRotationLimitsAreHonoured) {
  agent->SetSpeed(2.0f);
  agent->SetAcceleration(4.0f);
  agent->SetAngularSpeed(90.0f);
  world.RunFrames(1);
  // The target is 12 away and 120 frames at 2 units a second cover at most 4, so the agent is
  // still under way when the sampling ends.
  ASSERT_TRUE(agent->SetDestination({12, 0, -6}));
  float top = 0.0f;
  float prevSpeed = 0.0f;
  float worstJump = 0.0f;
  for (int i = 0; i < 120; ++i) {
    const Quaternion before = agent->transform().rotation();
    world.RunFrames(1);
    const float speed = glm::length(agent->velocity());
    top = std::max(top, speed);
    // Only gains in speed are bounded here; a drop gives a negative difference and is ignored.
    worstJump = std::max(worstJump, speed - prevSpeed);
    prevSpeed = speed;
    // The limits are per second and a frame is a sixtieth of one: 90 degrees a second allows 1.5
    // degrees a frame, and an acceleration of 4 allows a gain of about 0.067.
    EXPECT_LE(math::Angle(before, agent->transform().rotation()), 90.0f / 60.0f + 0.01f);
  }
  EXPECT_LE(top, 2.0f + 1e-3f);
  EXPECT_GT(top, 1.9f);
  EXPECT_LE(worstJump, 4.0f / 60.0f + 1e-3f);
}

TEST_F(AgentWalkTest, StoppedFlagStoppingDistanceBaseOffsetAndUpdatePosition) {
  agent->SetBaseOffset(1.0f);
  world.RunFrames(1);
  EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.15f);
  ASSERT_TRUE(agent->SetDestination({10, 0, -6}));
  world.RunFrames(30);
  agent->SetStopped(true);
  // Gives the agent time to brake before its resting place is recorded; the next 30 frames must
  // then not move it.
  world.RunFrames(60);
  const Vector3 held = agent->transform().position();
  world.RunFrames(30);
  EXPECT_LT(glm::distance(agent->transform().position(), held), 1e-4f);
  // Stopping keeps the path, so clearing the flag below is enough to walk on without a new
  // destination.
  EXPECT_GT(agent->remainingDistance(), 1.0f);

  agent->SetStopped(false);
  agent->SetStoppingDistance(2.0f);
  world.RunFrames(400);
  EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.1f);
  EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.15f);

  // With updatePosition off the simulation moves on and the object stays.
  agent->SetStoppingDistance(0.0f);
  agent->SetUpdatePosition(false);
  const Vector3 object = agent->transform().position();
  world.RunFrames(120);
  EXPECT_EQ(agent->transform().position(), object);
  EXPECT_NEAR(agent->nextPosition().x, 10.0f, 0.1f);
  // Switching it back on moves the object to the simulated position at once; no frame runs before
  // the check.
  agent->SetUpdatePosition(true);
  EXPECT_NEAR(agent->transform().position().x, 10.0f, 0.1f);
}

TEST_F(AgentWalkTest, CalculatePathAndSetPathDriveTheAgentAndDisableStopsIt) {
  world.RunFrames(1);
  NavMeshPath path;
  // Calculating only fills the caller's path. The agent has none of its own until SetPath hands it
  // over.
  ASSERT_TRUE(agent->CalculatePath({-12, 0, 8}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(agent->hasPath());
  ASSERT_TRUE(agent->SetPath(path));
  // Corner 0 is where the agent stands, so it steers for corner 1. The straight line to the target
  // would cross z = 0 at about x = -5.1, inside the wall, so that corner is a turn and not the
  // target.
  EXPECT_EQ(agent->steeringTarget(), path.corners()[1]);
  world.RunFrames(60);
  agent->SetEnabled(false);
  const Vector3 held = agent->transform().position();
  world.RunFrames(30);
  EXPECT_EQ(agent->transform().position(), held);
  EXPECT_FALSE(agent->hasPath());
  agent->SetEnabled(true);
  // Disabling dropped the path, so the agent needs a frame to get back on the mesh and then a new
  // destination.
  world.RunFrames(1);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({-12, 0, 8}));
  RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.05f; });
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(-12, 0, 8)), 0.15f);
}

// Two islands 10 apart; the far one has no way in.
TEST(AgentPathStatusTest, UnreachableGivesPartialAndOffMeshGivesInvalid) {
  World world;
  nav_kit::Floor(world, {0, 0, 0}, {10, 1, 10});
  nav_kit::Floor(world, {20, 0, 0}, {10, 1, 10});
  NavMeshAgent* agent = nav_kit::Agent(world, {0, 0, 0});
  world.RunFrames(1);

  NavMeshPath path;
  // A partial path still counts as success here, so callers have to read the status to learn
  // whether the target itself is reached.
  ASSERT_TRUE(agent->CalculatePath({20, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  // It ends at the near island's edge closest to the target (x = 5 minus the radius).
  EXPECT_NEAR(path.corners().back().x, 4.5f, 0.25f);
  EXPECT_NEAR(path.corners().back().z, 0.0f, 0.25f);
  ASSERT_TRUE(agent->SetDestination({20, 0, 0}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  world.RunFrames(200);
  EXPECT_NEAR(agent->transform().position().x, 4.5f, 0.25f);

  // Nothing walkable is near z = 60, so the call fails and also empties the path that held the
  // partial result.
  EXPECT_FALSE(agent->CalculatePath({0, 0, 60}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners().empty());
  EXPECT_FALSE(agent->SetPath(path));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({0, 0, 60}));
  LogCapture log;
  EXPECT_FALSE(agent->SetDestination({std::nanf(""), 0, 0}));
  EXPECT_TRUE(log.Contains("finite target"));
}

TEST(AgentPathStatusTest, AgentOffTheMeshIsReportedAndRecoversOnWarp) {
  World world;
  nav_kit::Floor(world, {0, 0, 0}, {10, 1, 10});
  NavMeshAgent* agent = nav_kit::Agent(world, {40, 0, 40});
  LogCapture log;
  world.RunFrames(5);
  EXPECT_FALSE(agent->isOnNavMesh());
  // Five frames ran but the message must appear once, not once a frame.
  EXPECT_EQ(log.Count("is not close enough to the navigation mesh"), 1);
  EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
  EXPECT_TRUE(log.Contains("SetDestination needs an agent on the navigation mesh"));
  EXPECT_EQ(agent->transform().position(), Vector3(40, 0, 40));
  EXPECT_FALSE(agent->Warp({60, 0, 0}));
  // A successful warp puts the agent on the mesh immediately, without a frame in between; the
  // failed one before it had no ground at x = 60.
  ASSERT_TRUE(agent->Warp({2, 0, 2}));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform().position().x, 2.0f, 1e-3f);
  EXPECT_TRUE(agent->SetDestination({-3, 0, -3}));
  world.RunFrames(300);
  EXPECT_LT(agent->remainingDistance(), 0.05f);
}

}  // namespace

namespace {

using namespace platform;

TEST(AgentTerrainTest, WalksUpARampOntoAPlatform) {
  World world;
  nav_kit::Floor(world, {0, 0, 0}, {12, 1, 12});
  const float rise = 2.0f;
  const float slope = 20.0f * math::kDeg2Rad;
  // The horizontal length of the slope: 2 / tan(20 degrees) is about 5.5, so the ramp spans z = 6
  // to 11.5 and the platform begins where it ends.
  const float run = rise / std::tan(slope);
  nav_kit::Floor(world, {0, rise, 6 + run + 3}, {8, 1, 6});
  // The slab is lowered by half its 0.2 thickness so that its top meets both floors, and is 0.4
  // longer than the slope so that it overlaps them.
  nav_kit::Ramp(world, {0, rise * 0.5f - 0.1f, 6 + run * 0.5f},
                {3, 0.2f, run / std::cos(slope) + 0.4f}, 20.0f);
  NavMeshAgent* agent = nav_kit::Agent(world, {0, 0, -3});
  world.RunFrames(1);
  const Vector3 target(0, rise, 6 + run + 4);
  ASSERT_TRUE(agent->SetDestination(target));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  float highest = 0.0f;
  for (int i = 0; i < 900 && agent->remainingDistance() > 0.05f; ++i) {
    world.RunFrames(1);
    const Vector3 p = agent->transform().position();
    // On the ramp the agent keeps to its surface.
    if (p.z > 6.5f && p.z < 6 + run - 0.5f) {
      // Height of the slope above the lower floor: at z = 8 it is 2 * tan(20 degrees), about 0.73.
      // Half a unit at either end is left out of the check.
      const float surface = (p.z - 6.0f) * std::tan(slope);
      EXPECT_NEAR(p.y, surface, 0.25f) << "at z " << p.z;
    }
    highest = std::max(highest, p.y);
  }
  EXPECT_LT(agent->remainingDistance(), 0.05f);
  EXPECT_NEAR(agent->transform().position().y, rise, 0.15f);
  EXPECT_LT(highest, rise + 0.2f);
}

TEST(AgentTerrainTest, UnloadingTheLevelDropsItsMesh) {
  World world;
  world.RegisterScene("Level", [](World& w, Scene&) { nav_kit::Floor(w, {0, 0, 0}, {10, 1, 10}); });
  world.RegisterScene("Empty", [](World&, Scene&) {});
  ASSERT_TRUE(world.LoadSceneImmediate("Level"));
  auto& nav = world.GetSystem<NavigationSystem>();
  EXPECT_TRUE(nav.isBuilt());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f));
  ASSERT_TRUE(world.LoadSceneImmediate("Empty"));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f));
  // Asked after the failed query, so this also shows that sampling an empty scene does not leave a
  // mesh behind.
  EXPECT_FALSE(nav.isBuilt());
}

}  // namespace

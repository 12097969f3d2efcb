// Agents walk their paths: around obstacles, at their speed, braking to a stop at the
// destination, turning toward their motion, and following rebuilds of the mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/debug_log.h"
#include "tests/navigation/nav_scene.h"

using namespace platform;
using namespace nav_test;

namespace {

// A 30 x 30 floor with a wall across the straight line between the two ends.
class NavWalk : public ::testing::Test {
 protected:
  // The wall covers x from -1 to 1 and z from -6 to 6, so it blocks the straight line from the
  // agent at x = -8 to a goal at x = 8, while walks along x = -8 stay clear of it.
  void SetUp() override {
    Ground(world, 0, 0, 30, 30);
    wall = Obstacle(world, 0, 0, 2, 12);
    agent = Agent(world, Vector3(-8, 0, 0));
  }

  // Looks at x and z only. The margin of 0.4 is less than the agent radius of 0.5, so an agent
  // sliding along the wall at its proper clearance does not count as inside.
  bool InsideWall(const Vector3& p) const {
    // The wall's footprint grown by most of the agent radius.
    return std::abs(p.x) < 1.0f + 0.4f && std::abs(p.z) < 6.0f + 0.4f;
  }

  World world;
  NavMeshSource* wall = nullptr;
  NavMeshAgent* agent = nullptr;
};

}  // namespace

TEST_F(NavWalk, WalksAroundAnObstacleUntilTheRemainingDistanceIsTiny) {
  const Vector3 goal(8, 0, 0);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(goal));
  // SetDestination only requests the path; it stays pending until the next frame has run.
  EXPECT_TRUE(agent->pathPending());
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(agent->pathPending());
  ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // The path bends around the wall.
  const std::vector<Vector3> corners = agent->path().corners();
  // Start and goal are two corners, so a third means at least one bend. The straight line would be
  // 16 long, and the detour has to add more than 1 to that.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_GT(agent->remainingDistance(), 16.0f + 1.0f);

  float last = agent->remainingDistance();
  bool shrinking = true, enteredWall = false, tooFast = false;
  Vector3 previous = agent->transform().position();
  // The callback gathers flags over the whole walk, and they are checked once afterwards. A result
  // of 1200 means the frame limit ran out before the agent arrived.
  const int frames = RunUntil(world, 1200, [&] {
    const float d = agent->remainingDistance();
    if (d > last + 1e-3f) shrinking = false;
    last = d;
    const Vector3 p = agent->transform().position();
    if (InsideWall(p)) enteredWall = true;
    // One frame is 1/60 s, so a step may be at most speed / 60, plus a little slack for rounding.
    if (glm::distance(p, previous) > agent->speed() / 60.0f + 1e-3f) tooFast = true;
    previous = p;
    return d < 0.05f;
  });
  EXPECT_LT(frames, 1200);
  EXPECT_TRUE(shrinking);
  EXPECT_FALSE(enteredWall);
  EXPECT_FALSE(tooFast);
  EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.1f);
  // Braked to a stop, and stays there.
  world.RunFrames(30);
  EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
  EXPECT_LT(agent->remainingDistance(), 0.05f);
  EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.1f);
}

TEST_F(NavWalk, SpeedsUpWithItsAccelerationAndTurnsTowardItsMotion) {
  agent->SetAcceleration(2.0f);
  agent->SetSpeed(3.0f);
  agent->SetAngularSpeed(90.0f);
  agent->transform().SetEulerAngles(Vector3(0, 180, 0));  // facing -z
  agent->SetDestination(Vector3(-8, 0, 12));              // straight ahead along +z
  world.RunFrames(30);                                    // half a second
  // From rest, 2 units/s² for 0.5 s gives 1 unit/s.
  EXPECT_NEAR(glm::length(agent->velocity()), 1.0f, 0.05f);
  // 90 degrees per second: half way round after half a second.
  EXPECT_NEAR(math::Angle(agent->transform().forward(), math::kForward), 135.0f, 3.0f);
  // After 2.5 s in all, the speed has met its limit of 3 (reached at 1.5 s) and the 180 degree
  // turn, which takes 2 s, is done. About 5 of the 12 units are walked, so braking for the goal
  // has not begun.
  world.RunFrames(120);
  EXPECT_NEAR(glm::length(agent->velocity()), 3.0f, 1e-3f);
  EXPECT_LT(math::Angle(agent->transform().forward(), math::kForward), 1.0f);
}

TEST_F(NavWalk, StopsAtTheStoppingDistanceAndRespectsTheSwitches) {
  agent->SetStoppingDistance(2.0f);
  agent->SetDestination(Vector3(-8, 0, 10));
  // The speed is also zero before the agent sets off, so the path and frame count conditions keep
  // the wait from ending at the start.
  RunUntil(world, 600, [&] {
    return agent->hasPath() && glm::length(agent->velocity()) == 0.0f &&
           world.clock().frameCount > 5;
  });
  EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.05f);

  // Stopped: decelerates and holds.
  agent->SetStoppingDistance(0.0f);
  agent->SetDestination(Vector3(-8, 0, -10));
  world.RunFrames(60);
  // Stopping keeps the path: the remaining distance stays above 1, and clearing the switch resumes
  // the walk without a new SetDestination.
  agent->SetStopped(true);
  world.RunFrames(120);
  const Vector3 held = agent->transform().position();
  world.RunFrames(30);
  // Exact equality, since a held agent must not drift at all.
  EXPECT_EQ(agent->transform().position(), held);
  EXPECT_GT(agent->remainingDistance(), 1.0f);
  agent->SetStopped(false);
  RunUntil(world, 600, [&] { return agent->remainingDistance() < 0.05f; });
  EXPECT_LT(FlatDistance(agent->transform().position(), Vector3(-8, 0, -10)), 0.1f);

  // Without position updates the object stays while the agent moves on.
  agent->SetUpdatePosition(false);
  const Vector3 objectAt = agent->transform().position();
  agent->SetDestination(Vector3(-8, 0, 0));
  world.RunFrames(60);
  EXPECT_EQ(agent->transform().position(), objectAt);
  // nextPosition follows the simulated agent, which has walked on although its object has not
  // moved.
  EXPECT_GT(glm::distance(agent->nextPosition(), objectAt), 1.0f);
}

TEST_F(NavWalk, BaseOffsetLiftsTheObjectAboveTheMesh) {
  agent->SetBaseOffset(1.0f);
  // With an offset of 1 the object belongs 1 above the floor, so it is placed there before the
  // walk starts.
  agent->transform().SetPosition(Vector3(-8, 1, 0));
  agent->SetDestination(Vector3(-8, 0, 5));
  // Testing pathPending first means the distance is read only once the new path has been found.
  RunUntil(world, 600, [&] { return !agent->pathPending() && agent->remainingDistance() < 0.05f; });
  EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.15f);
  EXPECT_NEAR(agent->transform().position().z, 5.0f, 0.1f);
}

TEST_F(NavWalk, RemovingTheObstacleRebuildsTheMeshAndStraightensThePath) {
  NavMeshPath around;
  ASSERT_TRUE(agent->CalculatePath(Vector3(8, 0, 0), around));
  EXPECT_GT(around.Length(), 17.0f);
  const int before = world.GetSystem<Navigation>().generation();
  wall->gameObject().SetActive(false);
  // Switching the wall off takes effect on the mesh in the next frame, and raises the generation
  // by exactly one.
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(world.GetSystem<Navigation>().generation(), before + 1);
  // A path of the old mesh is refused; a new one goes straight.
  EXPECT_FALSE(agent->SetPath(around));
  NavMeshPath straight;
  ASSERT_TRUE(agent->CalculatePath(Vector3(8, 0, 0), straight));
  // From x = -8 to x = 8 is 16, with just the start and the goal as corners.
  EXPECT_NEAR(straight.Length(), 16.0f, 0.1f);
  EXPECT_EQ(straight.corners().size(), 2u);
}

TEST_F(NavWalk, NoNavmeshIsLeftInsideSolidBoxes) {
  // A walkable platform on the floor: its top is ground, the floor under it is not.
  GameObject* platform = world.CreateGameObject("Platform");
  // Centred at 1.25 and 2.5 high, the box stands on the floor with its top at 2.5; it covers 5 to
  // 11 on both x and z.
  platform->transform().SetPosition(Vector3(8, 1.25f, 8));
  platform->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, Vector3(6, 2.5f, 6));
  auto& nav = world.GetSystem<Navigation>();
  nav.Build();
  NavMeshHit hit;
  ASSERT_TRUE(nav.SamplePosition(Vector3(8, 2.5f, 8), 0.3f, hit));
  EXPECT_NEAR(hit.position.y, 2.5f, 0.15f);
  // One point under the platform and two in the wall. Each lies at least 1 from the box's sides,
  // so a search of 0.3 cannot reach the open floor beside it.
  for (const Vector3& inside : {Vector3(8, 0, 8), Vector3(0, 0, 0), Vector3(0, 0, 5)}) {
    SCOPED_TRACE(inside.z);
    EXPECT_FALSE(nav.SamplePosition(inside, 0.3f, hit)) << hit.position.x << " " << hit.position.y;
  }
}

TEST(NavDeterminism, SameSceneGivesIdenticalPositions) {
  // Each run builds its own World, so nothing carries over between runs. Positions are copied out
  // because the agents go away with the world when the lambda returns.
  auto run = [] {
    World world;
    Ground(world, 0, 0, 30, 30);
    Obstacle(world, 0, 0, 2, 12);
    Obstacle(world, 5, 3, 3, 3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i) {
      agents.push_back(Agent(world, Vector3(-10, 0, -6.0f + 4.0f * static_cast<float>(i))));
      // Start and goal have opposite z, so the four straight lines all cross at the origin, inside
      // the first obstacle, and the agents have to find ways around it.
      agents.back()->SetDestination(Vector3(10, 0, 6.0f - 4.0f * static_cast<float>(i)));
    }
    world.RunFrames(200);
    std::vector<Vector3> out;
    for (auto* a : agents)
      out.push_back(a->transform().position());
    return out;
  };
  const auto a = run();
  const auto b = run();
  for (size_t i = 0; i < a.size(); ++i) {
    // Compared bit for bit rather than within a tolerance: even a rounding difference between two
    // runs counts as a failure.
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].z, b[i].z);
  }
}

TEST(NavRamp, AgentWalksUpARampOntoAPlatform) {
  World world;
  Ground(world, 0, 0, 30, 12);
  GameObject* platform = world.CreateGameObject("Platform");
  // The platform spans x from 4 to 10 and its top is at y = 2.
  platform->transform().SetPosition(Vector3(7, 1, 0));
  platform->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, Vector3(6, 2, 6));
  // From the ground at x = -2 up to the platform's edge at x = 4, 2 units higher.
  const Vector3 rise(6, 2, 0);
  GameObject* ramp = world.CreateGameObject("Ramp");
  // The midpoint of the slope's ends (-2, 0) and (4, 2). The rotation then lays the box's local x
  // axis along the rise, and its length is sqrt(36 + 4), about 6.32.
  ramp->transform().SetPosition(Vector3(1, 1, 0));
  ramp->transform().SetRotation(math::FromToRotation(math::kRight, glm::normalize(rise)));
  ramp->AddComponent<NavMeshSource>(NavMeshSourceShape::Ramp, Vector3(glm::length(rise), 0.2f, 4));
  NavMeshAgent* agent = Agent(world, Vector3(-8, 0, 0));
  ASSERT_TRUE(agent->SetDestination(Vector3(8, 2, 0)));
  float highest = 0.0f;
  RunUntil(world, 900, [&] {
    highest = std::max(highest, agent->transform().position().y);
    return !agent->pathPending() && agent->remainingDistance() < 0.05f;
  });
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // FlatDistance leaves height out, so the goal's y of 2 does not matter here; height is checked
  // on its own below.
  EXPECT_LT(FlatDistance(agent->transform().position(), Vector3(8, 0, 0)), 0.1f);
  EXPECT_NEAR(agent->transform().position().y, 2.0f, 0.2f);
  // The peak over the whole walk, so an agent that rose well above the platform on the way and
  // came down again would still fail.
  EXPECT_LT(highest, 2.3f);
}

TEST(NavCarving, ObstaclesCarveByFootprintAndHeadroom) {
  struct Case {
    const char* name;
    Vector3 centre;
    Vector3 size;
    bool floorBelowWalkable;
  };
  // The heights decide each case: the beam's underside is at 1.5 - 0.5 = 1, the roof's at 3.5 -
  // 0.5 = 3, and the curb's top is at 0.2. The thin wall is only 0.1 wide, yet must still cut the
  // floor.
  const Case cases[] = {
      {"thin wall", {0, 1, 0}, {0.1f, 2, 8}, false},
      {"low beam leaves no headroom", {0, 1.5f, 0}, {2, 1, 8}, false},
      {"high roof leaves headroom", {0, 3.5f, 0}, {2, 1, 8}, true},
      {"curb low enough to step onto", {0, 0.1f, 0}, {2, 0.2f, 8}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Ground(world, 0, 0, 20, 20);
    GameObject* go = world.CreateGameObject("Obstacle");
    go->transform().SetPosition(c.centre);
    go->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, c.size, false);
    auto& nav = world.GetSystem<Navigation>();
    ASSERT_TRUE(nav.Build());
    NavMeshHit hit;
    // The height limit keeps a surface on top of an obstacle from passing as floor; the curb's top
    // at 0.2 still counts.
    const bool floor = nav.SamplePosition(Vector3(0, 0.2f, 0), 0.3f, hit) && hit.position.y < 0.5f;
    EXPECT_EQ(floor, c.floorBelowWalkable);
    NavMeshPath path;
    // A way round exists in every case: the obstacles reach 4 to either side in z, the floor 10.
    // Blocking therefore shows in the path's length, not in its status.
    ASSERT_TRUE(nav.CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    if (c.floorBelowWalkable) {
      EXPECT_NEAR(path.Length(), 10.0f, 0.3f);
    } else {
      EXPECT_GT(path.Length(), 11.0f);
    }
  }
}

TEST_F(NavWalk, MovingTheObjectByHandSlidesTheAgentOverTheSurface) {
  ASSERT_TRUE(agent->isOnNavMesh());
  world.Frame(1.0f / 60.0f);
  // Pushed into the wall: it stops at the wall's border instead.
  agent->transform().SetPosition(Vector3(0, 0, 0));
  world.Frame(1.0f / 60.0f);
  // The wall's face is at x = -1 and the agent's radius is 0.5, so its centre halts at about -1.5
  // on its way from x = -8. The object is then pulled back from the wall's centre to the agent.
  EXPECT_NEAR(agent->nextPosition().x, -1.5f, 0.25f);
  EXPECT_NEAR(agent->nextPosition().z, 0.0f, 0.05f);
  EXPECT_LT(FlatDistance(agent->transform().position(), agent->nextPosition()), 1e-4f);
}

TEST_F(NavWalk, AutoBrakingSlowsDownBeforeTheDestination) {
  for (bool braking : {true, false}) {
    SCOPED_TRACE(braking);
    // Both passes share one agent, so it is put back at the start each time.
    agent->Warp(Vector3(-8, 0, -10));
    agent->SetSpeed(4.0f);
    agent->SetAcceleration(8.0f);
    agent->SetAutoBraking(braking);
    const Vector3 goal(-8, 0, 10);
    agent->SetDestination(goal);
    float speedNearEnd = -1.0f;
    RunUntil(world, 900, [&] {
      const float d = FlatDistance(agent->nextPosition(), goal);
      // Keeps the first speed seen within 0.25 of the goal; -1 marks that none has been taken yet.
      // Zero distance is left out because the agent has then already arrived.
      if (speedNearEnd < 0.0f && d < 0.25f && d > 0.0f)
        speedNearEnd = glm::length(agent->velocity());
      return !agent->pathPending() && agent->remainingDistance() < 0.05f;
    });
    // Braking at 8 u/s² leaves about 2 u/s within 0.25 units of the end; without braking
    // the agent runs at full speed up to the end.
    if (braking) {
      // Braking at 8 over 0.25 units allows sqrt(2 * 8 * 0.25) = 2; the rest of the limit is slack
      // for whole frames.
      EXPECT_LT(speedNearEnd, 2.5f);
    } else {
      EXPECT_NEAR(speedNearEnd, 4.0f, 1e-3f);
    }
    EXPECT_LT(FlatDistance(agent->nextPosition(), goal), 0.05f);
  }
}

TEST_F(NavWalk, AgentsWalkingAtEachOtherStepAside) {
  for (bool avoid : {true, false}) {
    SCOPED_TRACE(avoid);
    agent->Warp(Vector3(-8, 0, -8));
    // A new partner for each pass, destroyed at its end, so that it does not stand in the way of
    // the next one.
    NavMeshAgent* other = Agent(world, Vector3(-8, 0, 8), "Other");
    agent->SetObstacleAvoidance(avoid);
    other->SetObstacleAvoidance(avoid);
    agent->SetDestination(Vector3(-8, 0, 8));
    other->SetDestination(Vector3(-8, 0, -8));
    float closest = 1e9f;
    RunUntil(world, 1200, [&] {
      closest = std::min(closest, FlatDistance(agent->nextPosition(), other->nextPosition()));
      // Both must arrive, so the closest distance covers the complete encounter.
      return !agent->pathPending() && !other->pathPending() && agent->remainingDistance() < 0.05f &&
             other->remainingDistance() < 0.05f;
    });
    EXPECT_LT(FlatDistance(agent->nextPosition(), Vector3(-8, 0, 8)), 0.1f);
    EXPECT_LT(FlatDistance(other->nextPosition(), Vector3(-8, 0, -8)), 0.1f);
    if (avoid) {
      // Two agents just touching are 1.0 apart between centres, so 0.8 tolerates a slight overlap.
      EXPECT_GT(closest, 0.8f);  // radii 0.5 each
    } else {
      // Both walk the line x = -8, so without avoidance they pass through each other.
      EXPECT_LT(closest, 0.1f);
    }
    world.DestroyImmediate(&other->gameObject());
  }
}

// An agent steps around one standing in its way only when that one matters as much or
// more (a lower or equal priority number), both with a few agents about (checked one by
// one) and in a crowd (found on the grid).
TEST_F(NavWalk, AgentsStepAsideOnlyForThoseAsImportantOrMore) {
  struct Case {
    const char* name;
    int walkerPriority;
    int standerPriority;
    // Whether the walker is expected to keep clear of the stander.
    bool givesWay;
  };
  const Case cases[] = {
      {"as important", 50, 50, true},
      {"more important", 50, 10, true},
      {"less important", 10, 50, false},
  };
  for (const bool crowd : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (crowd ? " in a crowd" : ""));
      World w;
      Ground(w, 0, 0, 30, 30);
      std::vector<NavMeshAgent*> idle;
      // Idle agents parked in a far corner, out of reach.
      for (int i = 0; crowd && i < 16; ++i)
        idle.push_back(Agent(w, Vector3(9.0f + static_cast<float>(i % 4) * 1.5f, 0,
                                        9.0f + static_cast<float>(i / 4) * 1.5f)));
      NavMeshAgent* walker = Agent(w, Vector3(-8, 0, -8), "Walker");
      // Stands exactly halfway on the walker's straight line and gets no destination, so keeping
      // apart depends on the walker.
      NavMeshAgent* stander = Agent(w, Vector3(-8, 0, 0), "Stander");
      walker->SetAvoidancePriority(c.walkerPriority);
      stander->SetAvoidancePriority(c.standerPriority);
      walker->SetDestination(Vector3(-8, 0, 8));
      float closest = 1e9f;
      RunUntil(w, 1200, [&] {
        closest = std::min(closest, FlatDistance(walker->nextPosition(), stander->nextPosition()));
        return !walker->pathPending() && walker->remainingDistance() < 0.05f;
      });
      EXPECT_LT(FlatDistance(walker->nextPosition(), Vector3(-8, 0, 8)), 0.1f);
      if (c.givesWay) {
        EXPECT_GT(closest, 0.8f);  // radii 0.5 each
      } else {
        // The more important walker holds its line and goes straight through the stander.
        EXPECT_LT(closest, 0.1f);
      }
    }
  }
}

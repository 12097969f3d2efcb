// The kept straight path: what it answers, and that an agent never reads it for a place,
// end or corridor it was not pulled for.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/navigation/straight_path_memo.h"
#include "tests/navigation/nav_scene.h"

using namespace platform;
using namespace nav_test;

namespace {

StraightPathMemo::Key KeyAt(float x, uint64_t corridor = 1, int generation = 1) {
  StraightPathMemo::Key key;
  key.from = Vector3(x, 0.0f, 0.0f);
  key.to = Vector3(10.0f, 0.0f, 0.0f);
  key.corridor = corridor;
  key.generation = generation;
  return key;
}

// A pull of `count` corners with room for `room`.
StraightPathMemo Pulled(int room, int count) {
  StraightPathMemo memo;
  float* v = memo.verts(room);
  unsigned char* f = memo.flags(room);
  dtPolyRef* r = memo.refs(room);
  for (int i = 0; i < count; ++i) {
    v[i * 3] = static_cast<float>(i);
    f[i] = 0;
    r[i] = static_cast<dtPolyRef>(i + 1);
  }
  memo.Keep(KeyAt(1.0f), room, count);
  return memo;
}

}  // namespace

TEST(StraightPathMemo, AnswersTheSameRoomAndLargerRoomsOnlyWhenThePullEndedByItself) {
  struct Case {
    int room, count, askedRoom;
    bool answers;
    const char* why;
  } cases[] = {
      {8, 3, 8, true, "the same pull"},
      {8, 8, 8, true, "a full buffer, asked with the same room"},
      {8, 3, 256, true, "ended by itself: a larger room pulls the same three"},
      {8, 8, 256, false, "cut at its room: a larger room may pull more"},
      {256, 5, 8, true, "five corners fit the smaller room as they are"},
      {256, 8, 8, false, "the eighth corner's flags may differ in a pull cut at eight"},
      {256, 20, 8, false, "more corners than the smaller room"},
      {256, 256, 256, true, "a full buffer, the same room"},
  };
  for (const Case& c : cases) {
    const StraightPathMemo memo = Pulled(c.room, c.count);
    EXPECT_EQ(memo.Answers(KeyAt(1.0f), c.askedRoom), c.answers) << c.why;
  }
}

TEST(StraightPathMemo, AnythingElseAboutThePullIsADifferentPull) {
  const StraightPathMemo memo = Pulled(8, 3);
  ASSERT_TRUE(memo.Answers(KeyAt(1.0f), 8));
  EXPECT_FALSE(memo.Answers(KeyAt(1.0001f), 8)) << "another start";
  StraightPathMemo::Key end = KeyAt(1.0f);
  end.to.z = 1.0f;
  EXPECT_FALSE(memo.Answers(end, 8)) << "another end";
  EXPECT_FALSE(memo.Answers(KeyAt(1.0f, 2), 8)) << "a changed corridor";
  EXPECT_FALSE(memo.Answers(KeyAt(1.0f, 1, 2), 8)) << "a rebuilt mesh";
  StraightPathMemo::Key mesh = KeyAt(1.0f);
  mesh.mesh = &memo;
  EXPECT_FALSE(memo.Answers(mesh, 8)) << "another mesh";

  StraightPathMemo zero;
  zero.verts(8);
  zero.flags(8);
  zero.refs(8);
  zero.Keep(KeyAt(0.0f), 8, 2);
  EXPECT_TRUE(zero.Answers(KeyAt(0.0f), 8));
  EXPECT_FALSE(zero.Answers(KeyAt(-0.0f), 8)) << "-0 is compared bit for bit";

  StraightPathMemo forgotten = Pulled(8, 3);
  forgotten.Forget();
  EXPECT_FALSE(forgotten.Answers(KeyAt(1.0f), 8));
  StraightPathMemo rewriting = Pulled(8, 3);
  rewriting.verts(8);
  EXPECT_FALSE(rewriting.Answers(KeyAt(1.0f), 8)) << "buffers handed out for a new pull";
}

namespace {

// The first corner of the agent's path that it does not already stand on: where it must
// steer (the scene has no links).
Vector3 FirstCornerAhead(NavMeshAgent& agent) {
  const std::vector<Vector3>& corners = agent.path().corners();
  const Vector3 at = agent.nextPosition();
  for (const Vector3& c : corners)
    if (FlatDistance(c, at) >= 0.01f) return c;
  return corners.empty() ? at : corners.back();
}

}  // namespace

// The steering corner comes from a short pull and the path from a long one; either may be
// read back from the other or from a computed path. Walking, pushed by hand, given new paths
// and standing still, the two must always agree with where the agent stands now.
TEST(StraightPathMemo, AnAgentsCornersAndPathFollowEveryMoveRepathAndRebuild) {
  World world;
  Ground(world, 0, 0, 30, 30);
  NavMeshSource* wall = Obstacle(world, 0, 0, 2, 12);
  NavMeshAgent* agent = Agent(world, Vector3(-8, 0, 0));
  ASSERT_TRUE(agent->isOnNavMesh());
  const Vector3 goals[] = {Vector3(8, 0, 0), Vector3(8, 0, 8), Vector3(-8, 0, -8)};
  NavMeshPath path;
  int checked = 0;
  auto check = [&](const char* when) {
    if (!agent->hasPath()) return;
    const std::vector<Vector3>& corners = agent->path().corners();
    ASSERT_FALSE(corners.empty()) << when;
    EXPECT_LT(FlatDistance(corners.front(), agent->nextPosition()), 0.02f) << when;
    EXPECT_LT(FlatDistance(corners.back(), agent->destination()), 0.2f) << when;
    const Vector3 steer = agent->steeringTarget();
    if (agent->remainingDistance() > 0.05f) {
      EXPECT_LT(glm::distance(steer, FirstCornerAhead(*agent)), 1e-5f) << when;
    }
    ++checked;
  };
  for (int round = 0; round < 3; ++round) {
    // A path computed from where the agent stands, taken over as it is.
    ASSERT_TRUE(agent->CalculatePath(goals[round], path));
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_EQ(agent->path().corners(), path.corners());
    check("right after the path was taken over");
    for (int frame = 0; frame < 90; ++frame) {
      world.Frame(1.0f / 60.0f);
      check("walking");
      if (frame == 30) {
        // Pushed aside: the next step slides it over, and everything follows.
        agent->transform().SetPosition(agent->transform().position() + Vector3(0, 0, 1.5f));
        world.Frame(1.0f / 60.0f);
        check("after a push");
      }
      if (frame == 60) {
        // Asked twice in a row, standing still.
        agent->SetStopped(true);
        world.Frame(1.0f / 60.0f);
        check("stopped");
        check("stopped, asked again");
        // Turned by hand where it stands: the step follows the object without moving it.
        const std::vector<Vector3> standing = agent->path().corners();
        agent->transform().SetRotation(math::Euler(Vector3(0, 40, 0)));
        world.Frame(1.0f / 60.0f);
        check("turned by hand");
        EXPECT_EQ(agent->path().corners().size(), standing.size());
        agent->SetStopped(false);
      }
    }
  }
  // A rebuilt mesh straightens the way: no corner of the old mesh is read back.
  ASSERT_TRUE(agent->CalculatePath(goals[0], path));
  ASSERT_TRUE(agent->SetPath(path));
  world.Destroy(&wall->gameObject());
  world.Frame(1.0f / 60.0f);
  world.Frame(1.0f / 60.0f);
  check("after the rebuild");
  if (agent->hasPath()) {
    EXPECT_LE(agent->path().corners().size(), 2u) << "the wall is gone: one straight line";
  }
  EXPECT_GT(checked, 250);
}

// Patrols: the order a path hands out its points, and a patrolling enemy in a level scene
// that walks its path, stands where a point says, and leaves the path at aggro.

#include <gtest/gtest.h>

#include "game/enemies/enemy_patrol_behaviour.h"
#include "game/enemies/patrol_path.h"
#include "game/enemies/point.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "tests/game/level_scene.h"

using level_test::Cat;
using level_test::FlatYard;
using level_test::Gunman;
using level_test::LevelScene;
using level_test::WaveAt;
using platform::Vector3;
namespace math = platform::math;

TEST(Patrol, APathHandsOutItsPointsInLoopOrBackAndForthOrder) {
  struct Case {
    bool loop;
    int points;
    std::vector<int> visits;  // destPoint after each GetNextPatrolPoint
  };
  const Case cases[] = {
      {true, 3, {1, 2, 0, 1, 2, 0}},
      {true, 1, {0, 0, 0}},
      {false, 2, {1, 0, 1, 0}},
      {false, 3, {1, 2, 1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    platform::World world;
    platform::GameObject* root = world.CreateGameObject("Path");
    std::vector<platform::GameObject*> points;
    for (int i = 0; i < c.points; ++i) {
      platform::GameObject* p =
          world.CreateGameObject(Cat({"P", std::to_string(i)}), &root->transform());
      p->AddComponent<Point>(static_cast<float>(i), i % 2 == 1);
      points.push_back(p);
    }
    // Created after its points, as in a level scene, so it finds them.
    auto* path = root->AddComponent<PatrolPath>();
    path->SetLoop(c.loop);
    ASSERT_EQ(path->pointCount(), c.points);
    EXPECT_EQ(path->FirstPatrolPoint(), points[0]);
    std::vector<int> visits;
    for (size_t i = 0; i < c.visits.size(); ++i) {
      platform::GameObject* next = path->GetNextPatrolPoint();
      visits.push_back(path->DestPoint());
      EXPECT_EQ(next, points[static_cast<size_t>(path->DestPoint())]);
      // The stay and look of the point reached.
      EXPECT_EQ(path->GetStayTime(), static_cast<float>(path->DestPoint()));
      EXPECT_EQ(path->GetNeedLookAtPlayer(), path->DestPoint() % 2 == 1);
    }
    EXPECT_EQ(visits, c.visits) << (c.loop ? "loop of " : "back and forth over ") << c.points;
  }
}

namespace {

// One wave: a patrolling gunman walking between (-4, 0, 14), where it stands 1 s turned
// to the archer, and (4, 0, 14), and a gunman standing beside it.
std::string PatrolLevel() {
  const std::string patroller = R"({"kind": "gunman", "position": [0, 0, 14], "yaw": 180,
      "fightPosition": [0, 0, 10],
      "patrol": {"loop": false, "points": [
          {"position": [-4, 0, 14], "stay": 1, "lookAtPlayer": true},
          {"position": [4, 0, 14]}]}})";
  return FlatYard(Cat({"[", WaveAt(0, Cat({patroller, ",", Gunman(6, 18)})), "]"}));
}

}  // namespace

TEST(Patrol, APatrollingEnemyWalksItsPathStandsAndStopsPatrollingAtAggro) {
  LevelScene scene(PatrolLevel());
  ASSERT_TRUE(scene.loaded);
  Enemy* patroller = scene.enemies(0)[0];
  EnemyPatrolBehaviour* patrol = patroller->PatrolBehaviour();
  scene.world.Frame(level_test::kFrame);
  patrol = patroller->PatrolBehaviour();
  ASSERT_NE(patrol, nullptr) << "found on the enemy's first frame";
  EXPECT_TRUE(patrol->IsPatrolling());
  platform::NavMeshAgent* agent = patroller->Agent();
  EXPECT_FALSE(agent->autoBraking());
  platform::Animator* animator = patroller->Animator();
  EXPECT_EQ(animator->GetInteger("Movement"), 1) << "walking";

  // Walks to its first point and stands there, turning to the archer.
  const Vector3 first(-4, 0, 14);
  ASSERT_TRUE(scene.RunUntil(5.0f, [&] { return animator->GetInteger("Movement") == 0; }));
  EXPECT_LT(math::Distance(patroller->transform().position() * Vector3(1, 0, 1), first), 0.6f);
  EXPECT_FALSE(agent->enabled()) << "standing";
  scene.Run(0.8f);
  EXPECT_EQ(animator->GetInteger("Movement"), 0);
  Vector3 toArcher = scene.archerPosition() - patroller->transform().position();
  toArcher.y = 0.0f;
  EXPECT_GT(glm::dot(patroller->transform().forward(), math::SafeNormalize(toArcher)), 0.8f)
      << "turned toward the archer while standing";

  // After its stay it walks on toward the other end.
  ASSERT_TRUE(scene.RunUntil(0.5f, [&] { return animator->GetInteger("Movement") == 1; }));
  EXPECT_TRUE(agent->enabled());
  const float xBefore = patroller->transform().position().x;
  scene.Run(1.0f);
  EXPECT_GT(patroller->transform().position().x, xBefore + 1.0f);

  // A hit on the other enemy of the wave ends the patrol: it runs to its fight position.
  LevelScene::Hit(*scene.enemies(0)[1], &EnemyBodyBase::RightHand);
  EXPECT_FALSE(patrol->IsPatrolling());
  EXPECT_EQ(animator->GetInteger("Movement"), 2) << "running";
  ASSERT_TRUE(scene.RunUntil(6.0f, [&] { return animator->GetInteger("Movement") == 0; }));
  EXPECT_LT(math::Distance(patroller->transform().position() * Vector3(1, 0, 1), Vector3(0, 0, 10)),
            0.6f);
  scene.Run(3.0f);
  EXPECT_LT(math::Distance(patroller->transform().position() * Vector3(1, 0, 1), Vector3(0, 0, 10)),
            0.6f)
      << "and stays there: the patrol does not come back";
}

// The archer's walk between wave points in headless level scenes: the pause before it, the
// wave started within 7 units, the stop and the turn at the point, the jumps and wall runs
// on the way, and routes it cannot finish.

#include <gtest/gtest.h>

#include "content/prefabs/archer_prefab.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "tests/game/level_scene.h"

using level_test::Cat;
using level_test::FlatYard;
using level_test::Gunman;
using level_test::LevelScene;
using level_test::Num;
using level_test::WaveAt;
using platform::Vector3;
namespace math = platform::math;

namespace {

// Height is dropped, so the tolerances below measure only how far the archer stands from a point
// on the ground.
float FlatDistance(const Vector3& a, const Vector3& b) {
  return math::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
}

// Three islands along +z: A (z -2..10), B (z 15..23) and C (z 29..39), the archer on A,
// the second wave's point on C. `links` joins them (or not).
std::string Islands(const std::string& links) {
  // The boxes' tops lie at y = 0, with gaps of 5 units (z 10..15) and 6 units (z 23..29) that need
  // a link to cross. `links` is pasted in as raw JSON, so "no links" has to be "[]", not an empty
  // string.
  return Cat({R"({"format": 2, "name": "Islands", "ground": [
      {"kind": "box", "position": [0, -0.5, 4], "size": [20, 1, 12]},
      {"kind": "box", "position": [0, -0.5, 19], "size": [20, 1, 8]},
      {"kind": "box", "position": [0, -0.5, 34], "size": [20, 1, 10]}],
    "links": )",
              links, R"(,
    "archer": {"position": [0, 0, 0], "yaw": 0, "jumpHeight": 2},
    "waves": [)",
              WaveAt(0, Gunman(3, 8)), ",", WaveAt(34, Gunman(3, 38)), "]}"});
}

// Area 2 is crossed as a jump, area 3 as a wall run. The ends lie 0.7 to 0.8 units inside the
// islands' edges, on ground the archer can reach. The second link is 29.8 - 22.3 = 7.5 long, the
// length the duration check below uses.
const char* kJumpThenWallRun = R"([
    {"from": [0, 0, 9.3], "to": [0, 0, 15.7], "area": 2},
    {"from": [0, 0, 22.3], "to": [0, 0, 29.8], "area": 3}])";

}  // namespace

TEST(Walking, TheArcherWalksToTheNextPointStartingItsWaveWithinSevenUnits) {
  // The second wave's point 20 units ahead, facing +x there.
  const std::string waves =
      Cat({"[", WaveAt(0, Gunman(-3, 8)), R"(, {"point": {"position": [0, 0, 20], "yaw": 90},
            "enemies": [)",
           Gunman(3, 30), "]}]"});
  LevelScene scene(FlatYard(waves));
  scene.Run(0.1f);
  int startMoving = 0, endMoving = 0;
  scene.archer->OnStartMoving.Subscribe([&] { ++startMoving; });
  scene.archer->OnEndMoving.Subscribe([&] { ++endMoving; });
  // Stays negative until the wave starts, so a wave that never started fails the lower bound of
  // 6.5 below.
  float distanceAtStart = -1.0f;
  const Vector3 point(0, 0, 20);
  scene.wave(1)->OnActiveWave.Subscribe(
      [&] { distanceAtStart = FlatDistance(scene.archerPosition(), point); });
  platform::Animator* animator = scene.archer->Animator();
  ASSERT_NE(animator, nullptr);

  scene.KillWave(0);
  ASSERT_TRUE(scene.RunUntil(2.0f, [&] { return startMoving == 1; }));
  // Moving and protected at once; the walk itself starts a second later.
  EXPECT_TRUE(scene.archer->IsMoving());
  EXPECT_FALSE(scene.archer->CanTakeDamage());
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_FALSE(scene.archer->NavMeshAgent()->enabled());
  // 0.9 s stays just short of the one-second wait; the 0.2 s after it crosses the end, at about
  // 1.1 s.
  scene.Run(0.9f);
  EXPECT_LT(FlatDistance(scene.archerPosition(), Vector3(0.0f)), 1e-3f) << "still waiting";
  scene.Run(0.2f);
  EXPECT_TRUE(animator->GetBool("Walk"));
  EXPECT_TRUE(scene.archer->NavMeshAgent()->enabled());

  // The wave starts on the way, some 7 units before the point, so the arrival is read from the
  // archer no longer moving.
  ASSERT_TRUE(scene.RunUntil(10.0f, [&] { return !scene.archer->IsMoving(); }));
  EXPECT_EQ(scene.wave(1)->State(), WaveState::Current);
  EXPECT_LT(distanceAtStart, 7.0f);
  EXPECT_GT(distanceAtStart, 6.5f) << "started as soon as it came within 7 units";
  EXPECT_LT(FlatDistance(scene.archerPosition(), point), 0.3f);
  EXPECT_EQ(endMoving, 1);
  EXPECT_TRUE(scene.archer->CanTakeDamage());
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_FALSE(scene.archer->NavMeshAgent()->enabled());

  // It eases into the point's direction and holds it.
  scene.Run(4.0f);
  EXPECT_TRUE(scene.archer->HoldsWavePointDirection());
  const Vector3 forward = scene.archer->transform().forward();
  // A dot product above 0.99 means within about 8 degrees of the direction.
  EXPECT_GT(glm::dot(forward, Vector3(1, 0, 0)), 0.99f);
  // Turned to -x, directly opposite to the point's +x, so only an active turn back can pass the
  // check.
  scene.archer->transform().SetRotation(math::Euler(0, -90, 0));
  scene.Run(4.0f);
  EXPECT_GT(glm::dot(scene.archer->transform().forward(), Vector3(1, 0, 0)), 0.99f)
      << "turned back after something else turned it";
}

TEST(Walking, AJumpAndAWallRunCarryTheArcherAcrossAndTheWalkGoesOn) {
  LevelScene scene(Islands(kJumpThenWallRun));
  ASSERT_TRUE(scene.loaded);
  auto* mover = scene.archer->GetComponent<AgentLinkMover>();
  ASSERT_NE(mover, nullptr);
  // What one crossing of a link showed: times on the test's own clock, with -1 for an event not
  // yet raised, and the greatest height on the way.
  struct Crossing {
    float start = -1.0f, seventy = -1.0f, end = -1.0f;
    float highest = -1e9f;
    bool jumpState = false;
  };
  std::vector<Crossing> crossings;
  float now = 0.0f;
  // Raised for wall runs as well as jumps, so each link adds an entry, and the later two events
  // fill in the newest one.
  mover->OnStartJump.Subscribe([&] { crossings.push_back({now}); });
  mover->OnEndJump.Subscribe([&] { crossings.back().seventy = now; });
  mover->OnFullEndJump.Subscribe([&] { crossings.back().end = now; });

  scene.Run(0.1f);
  scene.KillWave(0);
  platform::Animator* animator = scene.archer->Animator();
  // Stepped by hand, up to 30 s, so that `now` keeps pace with the scene. The events read it
  // before it advances; that shift is the same for a start and an end and drops out of their
  // difference.
  for (int frame = 0; frame < 60 * 30 && scene.wave(1)->State() != WaveState::Current; ++frame) {
    scene.world.Frame(level_test::kFrame);
    now += level_test::kFrame;
    // An entry without an end is a crossing still under way. Height and clip are sampled only
    // then, so walking between the links leaves them untouched.
    if (!crossings.empty() && crossings.back().end < 0.0f) {
      crossings.back().highest = std::max(crossings.back().highest, scene.archerPosition().y);
      crossings.back().jumpState |= animator->IsInState("Jump");
      EXPECT_TRUE(mover->IsJumpedOrWall());
    }
  }
  ASSERT_EQ(crossings.size(), 2u) << "a jump, then a wall run";
  EXPECT_EQ(scene.wave(1)->State(), WaveState::Current) << "the walk went on to the last point";

  const Crossing& jump = crossings[0];
  EXPECT_NEAR(jump.end - jump.start, 1.4f, 0.05f) << "every jump takes 1.4 s";
  // The middle event comes at 70 percent of the jump: 0.7 * 1.4 s = 0.98 s.
  EXPECT_NEAR(jump.seventy - jump.start, 0.98f, 0.05f);
  // The 2 is the "jumpHeight" given in Islands().
  EXPECT_NEAR(jump.highest, 2.0f, 0.15f) << "the level's jump height at half time";
  EXPECT_TRUE(jump.jumpState) << "the jump clip plays";

  const Crossing& run = crossings[1];
  EXPECT_NEAR(run.end - run.start, 7.5f / content::kArcherWalkSpeed, 0.05f)
      << "a wall run lasts its length over the agent's speed";
  // Well below the jump's 2 units: a wall run does not follow the jump's arc.
  EXPECT_LT(run.highest, 1.0f);
  EXPECT_FALSE(run.jumpState) << "no jump clip on a wall";

  ASSERT_TRUE(scene.RunUntil(10.0f, [&] { return !scene.archer->IsMoving(); }));
  EXPECT_LT(FlatDistance(scene.archerPosition(), Vector3(0, 0, 34)), 0.3f);
}

TEST(Walking, ARouteTheArcherCannotFinishLeavesItWaitingWithTheWaveNotStarted) {
  struct Case {
    const char* what;
    const char* links;
    float farthestZ;  // the archer gets no farther than this
  };
  // In both cases the route breaks at the first gap, so the limit is z = 10, the far edge of the
  // first island. The second case has a usable wall run further on, which must not help.
  const Case cases[] = {
      {"no link to the next island (partial path)", "[]", 10.0f},
      {"a link of an area the archer does not cross",
       R"([{"from": [0, 0, 9.3], "to": [0, 0, 15.7], "area": 5},
           {"from": [0, 0, 22.3], "to": [0, 0, 29.8], "area": 3}])",
       10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelScene scene(Islands(c.links));
    scene.Run(0.1f);
    scene.KillWave(0);
    scene.Run(15.0f);
    EXPECT_EQ(scene.wave(1)->State(), WaveState::NotStarted);
    EXPECT_TRUE(scene.archer->IsMoving()) << "still on its way, for good";
    EXPECT_LT(scene.archerPosition().z, c.farthestZ);
    EXPECT_GT(scene.archerPosition().z, 7.0f) << "it walked as far as the route leads";
  }
}

// Here the next point is 5 units away from the outset, so the distance never crosses the 7-unit
// limit during the walk.
TEST(Walking, ANextPointWithinSevenUnitsIsStartedOnTheFirstStep) {
  const std::string waves =
      Cat({"[", WaveAt(0, Gunman(-3, 8)), ",", WaveAt(5, Gunman(3, 12)), "]"});
  LevelScene scene(FlatYard(waves));
  scene.Run(0.1f);
  float distanceAtStart = -1.0f;
  scene.wave(1)->OnActiveWave.Subscribe(
      [&] { distanceAtStart = FlatDistance(scene.archerPosition(), Vector3(0, 0, 5)); });
  scene.KillWave(0);
  ASSERT_TRUE(scene.RunUntil(5.0f, [&] { return distanceAtStart >= 0.0f; }));
  // Less than 0.3 of the 5 units may have been covered when the wave starts.
  EXPECT_GT(distanceAtStart, 4.7f) << "before the archer has moved far";
}

TEST(Walking, AFatalHitJustBeforeTheWalkKeepsTheArcherAtItsPoint) {
  const std::string waves =
      Cat({"[", WaveAt(0, Gunman(-3, 8)), ",", WaveAt(20, Gunman(3, 30)), "]"});
  LevelScene scene(FlatYard(waves));
  scene.Run(0.1f);
  scene.KillWave(0);
  // Just before the pause ends: the hit counts 0.1 s later, inside the walk's first wait.
  scene.Run(0.95f);
  // The hit must land before the archer starts moving, since from then on it takes no damage.
  // Landing at 0.95 s, it takes the full 5 health at about 1.05 s, when the move has begun but the
  // agent has not been switched on.
  scene.archer->Hit(5);
  // Long enough for the walk to have begun if the death had not stopped it.
  scene.Run(3.0f);
  EXPECT_TRUE(scene.archer->IsDead());
  EXPECT_FALSE(scene.archer->NavMeshAgent()->enabled());
  EXPECT_LT(FlatDistance(scene.archerPosition(), Vector3(0.0f)), 1e-3f);
  EXPECT_EQ(scene.wave(1)->State(), WaveState::NotStarted);
}

TEST(Walking, RooftopsSendsTheArcherAlongItsWallToTheSecondWave) {
  // A small rooftop level kept with the test, so redesigning the shipped levels leaves it be.
  LevelScene scene(game_test::ReadFile(std::filesystem::path(ARCHERY_SOURCE_DIR) /
                                       "tests/game/player/levels/rooftops.json"));
  ASSERT_TRUE(scene.loaded);
  ASSERT_EQ(scene.controller->Waves().size(), 2u);
  auto* mover = scene.archer->GetComponent<AgentLinkMover>();
  int crossings = 0;
  float highest = -1e9f;
  bool wallClip = false;
  mover->OnStartJump.Subscribe([&] { ++crossings; });
  scene.Run(0.1f);
  scene.KillWave(0);
  // The condition doubles as a sampler: while the archer is on the link it notes the height and
  // the clip playing. A run left or right counts, as the side depends on the wall.
  const bool arrived = scene.RunUntil(30.0f, [&] {
    if (mover->IsJumpedOrWall()) {
      highest = std::max(highest, scene.archerPosition().y);
      const auto state = scene.archer->Animator()->GetCurrentAnimatorStateInfo();
      wallClip = wallClip || state.IsName("WallRunLeft") || state.IsName("WallRunRight");
    }
    // Both parts are needed, because the wave becomes current while the archer is still walking
    // the last units.
    return scene.wave(1)->State() == WaveState::Current && !scene.archer->IsMoving();
  });
  ASSERT_TRUE(arrived);
  EXPECT_EQ(crossings, 1) << "one run along the wall";
  EXPECT_GT(highest, 0.3f) << "off the ground on the wall";
  EXPECT_TRUE(wallClip) << "the archer plays its wall-run clip along the wall";
  EXPECT_FALSE(scene.archer->Animator()->GetCurrentAnimatorStateInfo().IsName("WallRunLeft") ||
               scene.archer->Animator()->GetCurrentAnimatorStateInfo().IsName("WallRunRight"))
      << "and leaves it once off the wall";
  EXPECT_LT(FlatDistance(scene.archerPosition(), Vector3(0, 0, 38)), 0.3f);
}

TEST(Walking, OnTheWayFromAPointThatFacesAnotherWayTheBodyTurnsBackToTheArchersFacing) {
  // The second point faces +x; the walk on from it turns the body back to the archer's own
  // forward there, not to the way the archer faced at the start.
  const std::string waves =
      Cat({"[", WaveAt(0, Gunman(-3, 8)), R"(, {"point": {"position": [0, 0, 14], "yaw": 90},
            "enemies": [)",
           Gunman(8, 15), R"(]}, {"point": {"position": [4, 0, 30], "yaw": 90}, "enemies": [)",
           Gunman(9, 31), "]}]"});
  LevelScene scene(FlatYard(waves));
  scene.Run(0.1f);
  scene.KillWave(0);
  // Waits for the full stop at the second point, then 4 s more, so that the archer has finished
  // turning to +x before the body is turned away.
  ASSERT_TRUE(scene.RunUntil(10.0f, [&] {
    return scene.wave(1)->State() == WaveState::Current && !scene.archer->IsMoving();
  }));
  scene.Run(4.0f);
  platform::Transform& body = scene.archer->PlayerBody()->transform();
  // The bow turned the body toward an aim off to the right.
  body.SetRotation(math::Euler(0, 150, 0));
  scene.KillWave(1);
  ASSERT_TRUE(scene.RunUntil(3.0f, [&] { return scene.archer->IsMoving(); }));
  scene.Run(3.0f);
  const Vector3 archerForward = scene.archer->transform().forward();
  EXPECT_GT(glm::dot(archerForward, Vector3(1, 0, 0)), 0.99f) << "the archer still faces +x";
  // Returning to the facing at the start, +z, would give a dot product near 0 and fail here.
  EXPECT_GT(glm::dot(body.forward(), archerForward), 0.99f);
}

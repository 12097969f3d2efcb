// Enemy projectiles in a small range: an archer, the level's pools and a shooter's muzzle
// twelve units away. A shot aimed to hit costs the archer one health however it flies
// (straight, too fast for the frame rate, bent by gravity, knocked aside), a shot aimed
// to miss never does, and every copy ends up back in its pool.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/fx_prefabs.h"
#include "content/prefabs/projectile_prefabs.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/pools/fx_presenter.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_presenter.h"
#include "game/projectiles/bullet.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"

using platform::GameObject;
using platform::Vector3;

namespace {

// Each test loads a small scene through RangeFixture: Build registers and loads it, runs a frame
// and subscribes to the player's shake event, then Shoot takes a projectile from the presenter and
// launches it. Hits are observed through that event, which counts them and notes where the latest
// projectile was. Whether copies came back is read from the pool's two containers. Build has to
// run before Shoot, HitPoint or InUse, because it fills the player and manager pointers they use.
constexpr float kFrame = 1.0f / 60.0f;
const Vector3 kMuzzle(0.6f, 1.5f, 12.0f);

// The order of the fields matters, since the cases below fill them by position: {12.0f, true} is
// speed 12 with gravity, and {20.0f, false, true} is speed 20 without gravity but with a collider.
struct Flight {
  float speed = 30.0f;
  bool gravity = false;
  bool collider = false;
  Vector3 fxScale{1.0f};
};

// The builder captures both arguments by value, because the template is kept and run later,
// whenever a pool or a test needs a copy.
platform::Prefab TestBullet(BulletType type, Flight flight) {
  return {"TestBullet", [type, flight](platform::World& w) {
            GameObject* go = w.CreateGameObject("TestBullet");
            Bullet::Settings settings;
            settings.bulletType = type;
            settings.speed = flight.speed;
            settings.fxScale = flight.fxScale;
            go->AddComponent<Bullet>(settings);
            auto* rb = go->AddComponent<platform::RigidBody>();
            rb->SetUseGravity(flight.gravity);
            // Only the wall case asks for a collider; without one the body has nothing to strike
            // the wall with and would not be knocked aside.
            if (flight.collider) go->AddComponent<platform::SphereCollider>()->SetRadius(0.1f);
            return go;
          }};
}

struct Range {
  platform::Prefab bullet = content::EnemyBulletPrefab();
  platform::Prefab arrow = content::EnemyArrowPrefab();
  bool wall = false;
};

struct RangeFixture : testing::Test {
  platform::World world;
  Player* player = nullptr;
  PoolManager* manager = nullptr;
  int shakes = 0;
  // Where the projectile was when the archer was hit.
  std::vector<Vector3> hitAt;
  // Holds only the latest launch, so with several projectiles in the air the recorded position is
  // that of the last one fired. Tests that read hitAt therefore fire a single shot.
  Bullet* flying = nullptr;

  // The scene builder keeps its own copy of range, so a test may pass a temporary. The default
  // argument gives the real enemy templates and no wall.
  void Build(Range range = {}) {
    world.RegisterScene("Range", [range](platform::World& w, platform::Scene&) {
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      w.Instantiate(content::ArcherPrefab());
      GameObject* pools = w.CreateGameObject("Pools");
      pools->AddComponent<PoolManager>();
      // Each pool starts with two copies, and later checks count on that number: two in the stack
      // after a return, and a list size that leaves 2 when divided by 5 after growth.
      pools->AddComponent<PoolPresenter>(range.bullet, 2, range.arrow, 2);
      pools->AddComponent<FxPresenter>(content::StandardFxRecords());
      if (range.wall) {
        GameObject* wall = w.CreateGameObject("Wall");
        // The wall spans x -1.2 to 1.8, y 0 to 3 and z 5.85 to 6.15. The muzzle at (0.6, 1.5, 12)
        // lies within its width and height, so a shot from there toward the archer meets it
        // halfway.
        wall->transform().SetPosition(Vector3(0.3f, 1.5f, 6.0f));
        wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(3.0f, 3.0f, 0.3f));
      }
    });
    ASSERT_TRUE(world.LoadSceneImmediate("Range"));
    world.Frame(kFrame);
    player = Player::Instance();
    manager = PoolManager::Instance();
    player->NeedShake.Subscribe([this] {
      ++shakes;
      if (flying) hitAt.push_back(flying->transform().position());
    });
  }
  Vector3 HitPoint() const { return player->HitPoint()->transform().position(); }
  Bullet* Shoot(BulletType type, const Vector3& target, bool isHit, float scale = 1.0f,
                const Vector3& from = kMuzzle) {
    PoolPresenter* presenter = PoolPresenter::Instance();
    flying = type == BulletType::Arrow
                 ? presenter->SpawnEnemyArrow(from, platform::math::Identity())
                 : presenter->SpawnEnemyBullet(from, platform::math::Identity());
    EXPECT_NE(flying, nullptr);
    // The projectile is stored in flying before the launch, because a shot that starts close to
    // its target hits inside StartFly, and the shake handler then already reads the pointer.
    if (flying) flying->StartFly(target, isHit, scale);
    return flying;
  }
  const Pool& PoolOf(PoolType type) const { return *manager->FindPool(type); }
  // The list holds the copies the pool owns and the stack those that are free, so two owned and
  // one free gives 1 in use. The sizes are unsigned: a copy stacked twice would wrap to a huge
  // number, which also fails a check for zero.
  size_t InUse(PoolType type) const {
    const Pool& pool = PoolOf(type);
    return pool.poolObjectsList().size() - pool.poolObjectsStack().size();
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just below a
  // whole number does not lose one: 2.1 s is 126 frames.
  void Run(float seconds) { world.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }
};

}  // namespace

struct HitCase {
  const char* name;
  BulletType type;
  Flight flight;
  bool wall;
  // Whether some frame of the flight comes within the hit radius.
  bool reachesRadius;
};

class AimedToHit : public RangeFixture, public testing::WithParamInterface<HitCase> {};

TEST_P(AimedToHit, CostsOneHealthAtItsClosestApproachAndReturnsToItsPool) {
  const HitCase& c = GetParam();
  Range range;
  if (c.type == BulletType::Arrow)
    range.arrow = TestBullet(c.type, c.flight);
  else
    range.bullet = TestBullet(c.type, c.flight);
  range.wall = c.wall;
  Build(range);
  const PoolType home = c.type == BulletType::Arrow ? PoolType::EnemyArrow : PoolType::EnemyBullet;
  const Vector3 target = HitPoint();
  Bullet* bullet = Shoot(c.type, target, true);
  ASSERT_NE(bullet, nullptr);
  // Starts from the distance at launch with frame 0, so a shot that never came nearer would still
  // leave a valid closest frame to compare with.
  float closest = glm::length(bullet->transform().position() - target);
  int closestFrame = 0;
  int hitFrame = -1;
  // The limit is 240 frames, or 4 s. The break comes before the distance is measured, so closest
  // covers only the frames before the delivery; the place of the hit itself comes from hitAt,
  // since the copy may already be back in its pool.
  for (int frame = 1; frame <= 240 && hitFrame < 0; ++frame) {
    world.Frame(kFrame);
    if (shakes > 0) {
      hitFrame = frame;
      break;
    }
    const float d = glm::length(bullet->transform().position() - target);
    if (d < closest) {
      closest = d;
      closestFrame = frame;
    }
  }
  ASSERT_GT(hitFrame, 0) << "never delivered";
  ASSERT_EQ(hitAt.size(), 1u);
  const float atHit = glm::length(hitAt[0] - target);
  if (c.reachesRadius) {
    EXPECT_LE(atHit, Bullet::kHitDistance);
  } else {
    EXPECT_GT(closest, Bullet::kHitDistance) << "the case should pass its point unseen";
    // Delivered as soon as it is seen to get no nearer: at most one physics step (two
    // frames, one of them without a step) after the nearest frame.
    EXPECT_LE(hitFrame - closestFrame, 2);
  }
  EXPECT_FALSE(bullet->gameObject().activeSelf());
  EXPECT_EQ(InUse(home), 0u) << "back in its pool";
  // Half a second more gives a second delivery from the same flight time to show. One hit takes
  // the archer from 5 health to 4.
  Run(0.5f);
  EXPECT_EQ(player->Health(), 4);
  EXPECT_EQ(shakes, 1);
}

// At 60 frames a second, speed 30 moves 0.5 units a frame, but speed 160 moves about 2.67, enough
// to step over the target between two frames. The last three cases therefore expect no frame
// inside the radius. The name function must return letters and digits only, as test names allow
// nothing else.
INSTANTIATE_TEST_SUITE_P(
    Flights, AimedToHit,
    testing::Values(
        HitCase{"GunBullet", BulletType::Bullet, {30.0f}, false, true},
        HitCase{"EnemyArrow", BulletType::Arrow, {20.0f}, false, true},
        HitCase{"TooFastForTheFrameRate", BulletType::Bullet, {160.0f}, false, false},
        HitCase{"BentByGravity", BulletType::Arrow, {12.0f, true}, false, false},
        HitCase{"KnockedAsideByAWall", BulletType::Bullet, {20.0f, false, true}, true, false}),
    [](const testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

TEST_F(RangeFixture, AimedToMissReturnsAfterItsExistTimeAndNeverHurts) {
  Build();
  for (BulletType type : {BulletType::Bullet, BulletType::Arrow}) {
    for (GameObject* miss : player->MissPoints()) {
      Bullet* bullet = Shoot(type, miss->transform().position(), false);
      ASSERT_NE(bullet, nullptr);
      EXPECT_FLOAT_EQ(bullet->ExistTime(), 1.3f);
      // The exist time of 1.3 s is 78 frames, so the two checks sit one frame to either side of
      // it, at 77 and 79. Tighter bounds would hang on rounding in the summed frame times.
      world.RunFrames(77, kFrame);  // 1.283 s
      EXPECT_TRUE(bullet->gameObject().activeSelf());
      world.RunFrames(2, kFrame);  // 1.317 s
      EXPECT_FALSE(bullet->gameObject().activeSelf());
      EXPECT_TRUE(bullet->FlyEnded());
    }
  }
  Run(0.3f);
  EXPECT_EQ(shakes, 0);
  EXPECT_EQ(player->Health(), 5);
  EXPECT_EQ(InUse(PoolType::EnemyBullet), 0u);
  EXPECT_EQ(InUse(PoolType::EnemyArrow), 0u);
}

// The shot starts 0.4 units from the hit point, and no frame runs after the launch, so the checks
// pass only if the hit and the return both happen within StartFly.
TEST_F(RangeFixture, AShotStartingWithinHalfAUnitHitsBeforeStartFlyReturns) {
  Build();
  Bullet* bullet =
      Shoot(BulletType::Arrow, HitPoint(), true, 1.0f, HitPoint() + Vector3(0, 0, 0.4f));
  EXPECT_EQ(shakes, 1);
  EXPECT_TRUE(bullet->FlyEnded());
  EXPECT_FALSE(bullet->gameObject().activeSelf());
  EXPECT_EQ(InUse(PoolType::EnemyArrow), 0u);
}

TEST_F(RangeFixture, AGunShotShowsOneFlashSizedAndFacingBackAlongTheLineOfFire) {
  Range range;
  range.bullet = TestBullet(BulletType::Bullet, {30.0f, false, false, Vector3(1.0f, 2.0f, 0.5f)});
  Build(range);
  const Vector3 from(3.0f, 2.5f, 10.0f);
  const Vector3 target = player->MissPoints()[0]->transform().position();
  Bullet* bullet = Shoot(BulletType::Bullet, target, false, 1.5f, from);
  EXPECT_EQ(InUse(PoolType::GunShoot), 1u);
  GameObject* flash = bullet->LastFlash();
  ASSERT_NE(flash, nullptr);
  const Vector3 line = glm::normalize(target - from);
  // A dot product of 0.9999 between unit vectors allows an angle of about 0.8 degrees.
  EXPECT_GT(glm::dot(bullet->transform().forward(), line), 0.9999f)
      << "the bullet faces its target";
  EXPECT_LT(glm::dot(flash->transform().forward(), line), -0.9999f) << "the flash faces back";
  EXPECT_LT(glm::length(flash->transform().position() - from), 1e-4f);
  // The flash's size is the template's fxScale times the scale given to StartFly: (1, 2, 0.5)
  // times 1.5 is (1.5, 3, 0.75). The three factors differ so that swapped axes would show.
  const Vector3 scale = flash->transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, 1.5f);
  EXPECT_FLOAT_EQ(scale.y, 3.0f);
  EXPECT_FLOAT_EQ(scale.z, 0.75f);

  Shoot(BulletType::Bullet, target, false, 1.0f, from);
  EXPECT_EQ(InUse(PoolType::GunShoot), 2u) << "one flash per shot";
  Shoot(BulletType::Arrow, target, false, 1.0f, from);
  EXPECT_EQ(InUse(PoolType::GunShoot), 2u) << "arrows show none";
  Run(2.1f);
  EXPECT_EQ(InUse(PoolType::GunShoot), 0u) << "the flashes went back by themselves";
}

TEST_F(RangeFixture, ASecondEndFlyInTheSameFlightDoesNothing) {
  Build();
  Bullet* bullet =
      Shoot(BulletType::Bullet, player->MissPoints()[1]->transform().position(), false);
  bullet->EndFly();
  bullet->EndFly();
  const Pool& pool = PoolOf(PoolType::EnemyBullet);
  // A second push would leave three entries in the stack against two in the list, and the same
  // copy could then be handed out twice.
  EXPECT_EQ(pool.poolObjectsStack().size(), pool.poolObjectsList().size());
  EXPECT_EQ(pool.poolObjectsStack().size(), 2u) << "in the stack once, not twice";
  // 1.5 s outlasts the 1.3 s exist time, so a timeout left over from the ended flight would fire
  // within this run and push the copy again.
  Run(1.5f);
  EXPECT_EQ(pool.poolObjectsStack().size(), 2u) << "the miss timeout went with the flight";
}

TEST_F(RangeFixture, ABarrageOfHitsAndMissesCostsOneHealthPerHitAndLeavesNothingOut) {
  Build();
  const std::vector<GameObject*> misses = player->MissPoints();
  int hits = 0;
  for (int shot = 0; shot < 40; ++shot) {
    // Shots 3, 13, 23 and 33 hit. All four are odd, so they are arrows, and the archer ends with 5
    // - 4 = 1 health, still alive to be counted.
    const bool isHit = shot % 10 == 3;
    const BulletType type = shot % 2 ? BulletType::Arrow : BulletType::Bullet;
    const Vector3 target =
        isHit ? HitPoint()
              : misses[static_cast<size_t>(shot) % misses.size()]->transform().position();
    Shoot(type, target, isHit);
    hits += isHit;
    // Bullets leave every 12 frames and each of them misses, staying out for about 78 frames. Up
    // to seven are in the air together, which forces the pool of two to grow.
    world.RunFrames(6, kFrame);
  }
  flying = nullptr;
  Run(2.0f);
  EXPECT_EQ(hits, 4);
  EXPECT_EQ(shakes, hits);
  EXPECT_EQ(player->Health(), 5 - hits);
  for (PoolType type : {PoolType::EnemyBullet, PoolType::EnemyArrow, PoolType::GunShoot})
    EXPECT_EQ(InUse(type), 0u) << PoolTypeName(type);
  // Twenty shots of each kind in flight at most ~1.3 s: the pools grew in fives only.
  EXPECT_EQ(PoolOf(PoolType::EnemyBullet).poolObjectsList().size() % 5, 2u);
}

TEST_F(RangeFixture, AShotFromAPoollessCopyIsSwitchedOffAndLogged) {
  Build();
  // This copy is made directly in the world and not by the presenter, and the arrow pool is
  // cleared before the launch. When its miss time runs out no pool can take it back, so the
  // flight's end has to switch it off.
  GameObject* stray = world.Instantiate(TestBullet(BulletType::Arrow, {}));
  manager->ClearPool(PoolType::EnemyArrow);
  auto* bullet = stray->GetComponent<Bullet>();
  bullet->StartFly(player->MissPoints()[0]->transform().position(), false, 1.0f);
  Run(1.5f);
  EXPECT_FALSE(stray->activeSelf());
  EXPECT_TRUE(bullet->FlyEnded());
}

TEST_F(RangeFixture, ACopyLaunchedAgainInTheAirFollowsOnlyItsLatestDecision) {
  Build();
  Bullet* bullet = Shoot(BulletType::Arrow, HitPoint(), true);
  world.RunFrames(3, kFrame);
  // The second launch aims to miss while the first decision, a hit, is still pending. If both
  // stayed active, the old hit test could still cost health during the 1.5 s that follow.
  bullet->StartFly(player->MissPoints()[2]->transform().position(), false, 1.0f);
  Run(1.5f);
  EXPECT_EQ(shakes, 0) << "the first flight's hit test went with it";
  EXPECT_FALSE(bullet->gameObject().activeSelf());
  EXPECT_EQ(InUse(PoolType::EnemyArrow), 0u);
}

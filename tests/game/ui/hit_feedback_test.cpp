// What makes hits and threats read on a phone: the hit marker on the crosshair (a head shot
// has its own), the red screen edge toward the side a hit on the archer came from, the
// flash of a blast, the glint before an enemy's shot and the boss's name and hits bar.

#include <gtest/gtest.h>

#include <memory>

#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/level_interface_prefab.h"
#include "game/bosses/boss_car.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/shot_telegraph.h"
#include "game/pools/explose.h"
#include "game/pools/light_flash.h"
#include "game/ui/boss_health_bar.h"
#include "game/ui/hit_marker.h"
#include "game/ui/hurt_edge_flash.h"
#include "game/ui/screen_flash.h"
#include "platform/render/camera.h"
#include "tests/game/bosses/boss_range.h"

using arrow_test::At;
using arrow_test::Range;
using arrow_test::StandingAt;
using enemy_test::kFrame;
using platform::Vector3;

namespace {

// Creates the level interface only when the first search finds no T, so a world that already has
// one is not given a second. The wider search that follows can still come back empty, and the null
// returned then is why callers assert before use.
template <class T>
T* InterfacePart(platform::World& world) {
  if (world.FindObjectsOfType<T>().empty()) world.Instantiate(content::LevelInterfacePrefab());
  auto found = world.FindObjectsOfType<T>(true);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

TEST(HitMarker, AnArrowStrikingAnEnemyMarksTheCrosshairAndAHeadShotHasItsOwnMark) {
  struct Case {
    const char* name;
    bool head;
    HitMarker::Mark expected;
  };
  // Each case builds its own Range, so the second one starts with no mark left over from the
  // first.
  for (const Case c :
       {Case{"body", false, HitMarker::Mark::Body}, Case{"head", true, HitMarker::Mark::Head}}) {
    SCOPED_TRACE(c.name);
    Range range({StandingAt(Vector3(0, 0, 10))});
    HitMarker* marker = InterfacePart<HitMarker>(range.world);
    ASSERT_NE(marker, nullptr);
    range.world.Frame(kFrame);
    EXPECT_EQ(marker->Shown(), HitMarker::Mark::None);
    EnemyBody* body = range.watches[0].body;
    const Vector3 target = At(c.head ? body->Head() : body->Body());
    // The arrow starts 4 units in front of the target along z and level with it, so it flies
    // straight at the chosen part and meets nothing else of the enemy's on a slanting path.
    range.Shoot(content::CommonArrowPrefab(), target + Vector3(0, 0, -4), target);
    // The wait ends as soon as a mark shows, which is why the opacity checked below can still be
    // expected above 0.9.
    ASSERT_TRUE(range.RunUntil(1.0f, [&] { return marker->Shown() != HitMarker::Mark::None; }));
    EXPECT_EQ(marker->Shown(), c.expected);
    EXPECT_GT(marker->Alpha(), 0.9f);
    // The wait is taken from the marker's own showTime, so the test follows a change of that
    // value; the extra 0.1 s covers frame rounding.
    range.Run(marker->showTime + 0.1f);
    EXPECT_EQ(marker->Shown(), HitMarker::Mark::None) << "it goes by itself";
  }
}

TEST(HitMarker, AnArrowInTheSceneryMarksNothing) {
  Range range;
  HitMarker* marker = InterfacePart<HitMarker>(range.world);
  ASSERT_NE(marker, nullptr);
  range.Box(Vector3(0, 1, 8), Vector3(4, 2, 0.5f));
  arrow_test::Flight* f =
      range.Shoot(content::CommonArrowPrefab(), Vector3(0, 1, 2), Vector3(0, 1, 8));
  // The mark is checked only after the flight has ended. Checked earlier, it would be None simply
  // because the arrow was still in the air.
  ASSERT_TRUE(range.RunUntilEnded(*f));
  EXPECT_EQ(marker->Shown(), HitMarker::Mark::None);
}

TEST(HurtEdgeFlash, TheEdgeTowardTheShooterLights) {
  using Side = HurtEdgeFlash::Side;
  const Vector3 eye(0, 1.6f, 0);
  const Vector3 right(1, 0, 0);  // looking down +z
  struct Case {
    Vector3 shooter;
    Side side;
  };
  // The side comes from how far the shooter lies along the right vector. An offset of -8 at depth
  // 10 is Left, while 0.5 at depth 20 is too close to straight ahead and gives Both. A shooter
  // directly behind, or at the eye itself where there is no direction at all, also gives Both.
  for (const Case c : {Case{{-8, 0, 10}, Side::Left}, Case{{8, 3, 10}, Side::Right},
                       Case{{0.5f, 0, 20}, Side::Both}, Case{{0, 0, -10}, Side::Both},
                       Case{{-10, 0, 0}, Side::Left}, Case{eye, Side::Both}}) {
    SCOPED_TRACE(testing::Message() << c.shooter.x << ", " << c.shooter.z);
    EXPECT_EQ(HurtEdgeFlash::SideOf(eye, right, c.shooter), c.side);
  }
}

TEST(HurtEdgeFlash, AHitFromAGunmanOnTheLeftFlashesTheLeftEdgeAndFades) {
  enemy_test::Placed gunman = StandingAt(Vector3(-9, 0, 8));
  // Measured from +z toward +x, the origin lies at about 132 degrees from (-9, 8), so this yaw has
  // the gunman nearly facing it from the start.
  gunman.yaw = 130.0f;
  gunman.setup.hitChance = 1.0f;  // every shot hits
  Range range({gunman});
  HurtEdgeFlash* edges = InterfacePart<HurtEdgeFlash>(range.world);
  ASSERT_NE(edges, nullptr);
  // The archer's view, looking down +z over the range.
  platform::GameObject* view = range.world.CreateGameObject("View");
  view->transform().SetPosition(Vector3(0, 1.6f, 0));
  view->AddComponent<platform::Camera>();
  const int health = range.player->Health();
  range.watches[0].enemy->StartAttackInFight();
  ASSERT_TRUE(range.RunUntil(5.0f, [&] { return edges->Shown() != HurtEdgeFlash::Side::None; }));
  EXPECT_EQ(edges->Shown(), HurtEdgeFlash::Side::Left);
  // The flash shows before the health drops, because a hit costs its damage a moment later; 0.2 s
  // covers that delay.
  range.Run(0.2f);
  EXPECT_LT(range.player->Health(), health) << "the flash came with a real hit";
  range.world.Frame(kFrame);
  EXPECT_LT(edges->Alpha(), 1.0f);
  range.Run(edges->showTime);
  EXPECT_TRUE(edges->Shown() == HurtEdgeFlash::Side::None || edges->Alpha() > 0.9f)
      << "gone, unless a later hit lit it again";
}

TEST(BlastFlash, ABlastFlashesTheScreenAndLightsItsSurroundingsForAMoment) {
  Range range;
  ScreenFlash* flash = InterfacePart<ScreenFlash>(range.world);
  ASSERT_NE(flash, nullptr);
  range.world.Frame(kFrame);
  EXPECT_EQ(flash->Alpha(), 0.0f);
  platform::GameObject* source = range.Box(Vector3(0, 0.5f, 6), Vector3(1));
  Explose::SetOff(*source->GetComponent<platform::BoxCollider>(), "test", content::ExplosePrefab(),
                  Vector3(0, 0.5f, 6), 1, 2.0f, nullptr);
  // No frame runs between SetOff and this check, so the flash has to be raised inside the call
  // itself.
  EXPECT_GT(flash->Alpha(), 0.3f) << "at once";
  auto lights = range.world.FindObjectsOfType<LightFlash>();
  ASSERT_EQ(lights.size(), 1u);
  range.world.Frame(kFrame);
  EXPECT_GT(lights[0]->Intensity(), 0.5f * lights[0]->peakIntensity);
  range.Run(0.5f);
  EXPECT_EQ(flash->Alpha(), 0.0f);
  // The light found before the wait is read again here, so a spent light has to be switched off
  // and not destroyed within this half second.
  EXPECT_EQ(lights[0]->Intensity(), 0.0f);
  EXPECT_FALSE(lights[0]->GetComponent<platform::Light>()->enabled());
}

TEST(ShotTelegraph, TheMuzzleGlintsAFixedTimeBeforeEveryShotAndGoesOutWithIt) {
  Range range({StandingAt(Vector3(0, 0, 10))});
  enemy_test::Watch& w = range.watches[0];
  auto* telegraph = w.enemy->GetComponent<ShotTelegraph>();
  ASSERT_NE(telegraph, nullptr);
  platform::GameObject* glint = telegraph->Glint();
  ASSERT_NE(glint, nullptr);
  EXPECT_FALSE(glint->activeInHierarchy());
  // How long the glint had been lit when each shot left.
  std::vector<float> litFor;
  float lit = 0.0f;
  // The callback runs inside Frame, before the loop below updates lit. It therefore records the
  // time up to the frame before the shot: a glint seen on 18 frames in a row gives 18 * kFrame.
  w.enemy->EnemyAnimationCallback()->OnShoot.Subscribe([&] { litFor.push_back(lit); });
  w.enemy->StartAttackInFight();
  for (int i = 0; i < 60 * 4; ++i) {
    range.world.Frame(kFrame);
    // An unlit frame sets the time back to zero, so each recorded value covers one unbroken glint
    // and not the sum of several.
    lit = glint->activeInHierarchy() ? lit + kFrame : 0.0f;
  }
  // Without a minimum count the loop below would pass on an empty list.
  ASSERT_GE(litFor.size(), 3u);
  for (float t : litFor) {
    EXPECT_GE(t, 0.25f) << "readable a moment before the shot";
    EXPECT_LE(t, telegraph->glintTime);
  }
  EXPECT_GE(w.shots, 3) << "the shots keep their rhythm";
}

TEST(ShotTelegraph, AFrozenShooterShowsNothingComing) {
  Range range({StandingAt(Vector3(0, 0, 10))});
  enemy_test::Watch& w = range.watches[0];
  w.enemy->StartAttackInFight();
  // The freeze has to outlast the whole watch: 0.6 s and then 180 frames, about 3.6 s at 60 frames
  // a second, well inside 10 s.
  w.body->Freeze(10.0f);
  range.Run(0.6f);  // the glint of the shot set going before the freeze is out
  auto* telegraph = w.enemy->GetComponent<ShotTelegraph>();
  bool glinted = false;
  for (int i = 0; i < 60 * 3; ++i) {
    range.world.Frame(kFrame);
    // The flag stays set once raised, so a warning on a single frame is enough to fail the test.
    glinted = glinted || telegraph->Warning();
  }
  EXPECT_FALSE(glinted);
}

TEST(BossHealthBar, ShowsTheBossNameAndItsHitsLeftWhileItsWaveFights) {
  content::BossSetup setup;
  setup.kind = content::BossKind::Car;
  boss_test::BossRange range(setup, Vector3(0, 0, 14));
  BossHealthBar* bar = InterfacePart<BossHealthBar>(range.world);
  ASSERT_NE(bar, nullptr);
  range.Run(1.2f);
  EXPECT_EQ(bar->Shown(), nullptr) << "not before its wave fights";
  // The boss has been present since the range was built; only this call to its wave makes the bar
  // show it, on the next frame.
  range.wave->AgressorsToFight();
  range.world.Frame(kFrame);
  ASSERT_NE(bar->Shown(), nullptr);
  EXPECT_EQ(bar->Shown()->Name(), content::BossTitle(content::BossKind::Car));
  EXPECT_EQ(bar->LitSegments(), 3);
  // Three hits on different places follow, the car's body, the driver and the roll bar, and each
  // puts out one segment: 3, 2, 1, then death.
  ASSERT_TRUE(range.Loose(range.boss->transform().position() + Vector3(0, 0.75f, 0)));
  range.world.Frame(kFrame);
  EXPECT_EQ(bar->LitSegments(), 2);
  auto* car = range.boss->GetComponent<BossCar>();
  ASSERT_NE(car, nullptr);
  range.Run(0.7f);  // past the window in which further hits are ignored
  ASSERT_TRUE(range.Loose(car->Driver()->Body().Colliders.front()->transform().position()));
  range.world.Frame(kFrame);
  EXPECT_EQ(bar->LitSegments(), 1);
  range.Run(0.7f);
  ASSERT_TRUE(range.Loose(range.boss->transform().Find("RollBar")->position()));
  ASSERT_TRUE(car->IsDead());
  range.world.Frame(kFrame);
  EXPECT_EQ(bar->Shown(), nullptr) << "gone with its boss";
}

// Bosses are not searched for: one that becomes active after the interface is shown the
// frame after its wave fights, and one destroyed leaves the bar the frame after it goes.
TEST(BossHealthBar, FindsABossThatComesLaterAndLetsGoOfOneDestroyed) {
  content::BossSetup setup;
  setup.kind = content::BossKind::Car;
  boss_test::BossRange range(setup, Vector3(0, 0, 14));
  // The boss is put away before the interface is created, so the bar cannot pick it up while being
  // set up.
  range.boss->SetActive(false);
  BossHealthBar* bar = InterfacePart<BossHealthBar>(range.world);
  ASSERT_NE(bar, nullptr);
  range.Run(0.5f);
  EXPECT_EQ(bar->Shown(), nullptr) << "no boss yet";

  range.boss->SetActive(true);
  range.wave->AgressorsToFight();
  range.world.Frame(kFrame);
  ASSERT_NE(bar->Shown(), nullptr) << "the frame after it came";
  EXPECT_EQ(&bar->Shown()->gameObject(), range.boss);
  EXPECT_EQ(bar->LitSegments(), 3);

  range.boss->SetActive(false);
  range.world.Frame(kFrame);
  EXPECT_EQ(bar->Shown(), nullptr) << "not while it is away";
  // The wave is not sent to fight a second time: its state outlasts the boss's absence, so
  // activating the boss is enough to bring the bar back.
  range.boss->SetActive(true);
  range.world.Frame(kFrame);
  ASSERT_NE(bar->Shown(), nullptr) << "back with it";

  range.world.Destroy(range.boss);
  range.world.Frame(kFrame);
  range.world.Frame(kFrame);
  EXPECT_EQ(bar->Shown(), nullptr) << "gone with its boss";
  // Running on after the boss is destroyed shows that the bar neither brings it back nor depends
  // on it in later frames.
  range.Run(0.5f);
  EXPECT_EQ(bar->Shown(), nullptr);
}

// The player's arrow through its real launch: what its first contact does to an enemy's
// body, to armour and props, to scenery; when and how it reports the end of its flight.

#include <gtest/gtest.h>

#include "content/prefabs/arrow_prefabs.h"
#include "content/variants.h"
#include "game/enemies/armor.h"
#include "game/enemies/weapon.h"
#include "game/projectiles/trail_clear.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"
#include "tests/game/projectiles/arrow_range.h"

using namespace arrow_test;
using platform::HapticPattern;

namespace {

// Seconds an arrow waits between striking an enemy part and reporting its end. Tests compare it
// within two frames, because both moments are only seen at frame boundaries.
constexpr float kLookAt = 0.75f;

// Playing copies of a pooled effect, by its template's name.
int Playing(platform::World& world, const std::string& name) {
  // The count covers the whole world, so callers that want the effect of one shot take it before
  // and after and compare the difference.
  int n = 0;
  for (platform::ParticleSystem* ps : world.FindObjectsOfType<platform::ParticleSystem>())
    if (ps->gameObject().name() == name && ps->isPlaying()) ++n;
  return n;
}

bool Played(Range& range, HapticPattern pattern) {
  // Searches everything this range's world has recorded since it was built, so it tells that a
  // pattern was played at some time, not when or how often. A test that needs a clean record needs
  // a new Range.
  for (const auto& p : range.haptics())
    if (p.pattern == pattern) return true;
  return false;
}

}  // namespace

TEST(ArrowTest, TheOrdinaryTemplateIsAResting3DArrowThatTouchesNothingUntilLoosed) {
  Range range;
  platform::GameObject* holder = range.world.CreateGameObject("SpawnPoint");
  holder->transform().SetPosition(Vector3(0, 1.5f, 0.5f));
  // Instantiated straight under the holder instead of through Shoot, so StartFly is never called
  // and the arrow stays in its resting state for the whole test.
  Arrow* arrow = range.world.Instantiate(content::CommonArrowPrefab(), &holder->transform())
                     ->GetComponent<Arrow>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_FLOAT_EQ(arrow->Distance(), 39.0f);
  auto* collider = arrow->GetComponent<platform::Collider>();
  auto* rb = arrow->GetComponent<platform::RigidBody>();
  ASSERT_NE(collider, nullptr);
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(collider->enabled()) << "the copy on the bow touches nothing";
  EXPECT_EQ(rb->collisionDetectionMode(), platform::CollisionDetectionMode::Continuous);
  // The first child carries the visible parts and the trail, apart from the root with its collider
  // and body. Other tests here also reach it by index, so it has to remain child 0 of each arrow
  // prefab.
  platform::Transform* flight = arrow->transform().GetChild(0);
  for (const char* part : {"Shaft", "Head", "Fletching"})
    EXPECT_NE(flight->Find(part), nullptr) << part;
  EXPECT_NE(flight->gameObject().GetComponent<platform::TrailRenderer>(), nullptr);
  EXPECT_NE(flight->gameObject().GetComponent<TrailClear>(), nullptr);

  // Carried by the bow while aiming, through a wall that stands where it is carried.
  platform::GameObject* wall = range.Box(Vector3(0, 1.5f, 1.5f), Vector3(2, 2, 0.1f), true);
  // The holder moves 0.01 a frame, so the last step (i = 59) leaves it at x = 0.59, the value
  // checked below. The motion also gives the empty-trail check its meaning: a trail that was
  // drawing would have collected points by then.
  for (int i = 0; i < 60; ++i) {
    holder->transform().SetPosition(Vector3(0.01f * static_cast<float>(i), 1.5f, 1.2f));
    range.world.Frame(kFrame);
  }
  EXPECT_TRUE(wall->GetComponent<SpyTarget>()->hits.empty());
  EXPECT_NEAR(arrow->transform().position().x, 0.59f, 1e-3f) << "it stays on the bow";
  EXPECT_EQ(arrow->transform().parent(), &holder->transform());
  EXPECT_TRUE(flight->gameObject().GetComponent<platform::TrailRenderer>()->points().empty())
      << "no trail while it rests";
}

TEST(ArrowTest, AnArrowThatTouchesNothingEndsAfterItsLifeTime) {
  Range range;
  // The shot climbs through an empty range, so only the life time can end it. The numbers agree
  // with each other: a Distance of 39 at 30 units per second takes 1.3 seconds.
  Flight* f = range.Shoot(content::CommonArrowPrefab(), Vector3(0, 3, 0), Vector3(0, 13, 40));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->arrow->transform().parent(), nullptr);
  range.Run(0.5f);
  EXPECT_EQ(f->ends, 0);
  // It flies straight at its speed.
  const Vector3 dir = platform::math::SafeNormalize(Vector3(0, 10, 40));
  // Half a second at 30 units per second is 15 units along the launch direction. The 0.7 allowance
  // is about 23 milliseconds of flight, enough for frame rounding but not for a wrong speed or a
  // visible drop.
  EXPECT_LT(
      platform::math::Distance(f->arrow->transform().position(), Vector3(0, 3, 0) + dir * 15.0f),
      0.7f);
  EXPECT_GT(f->arrow->transform()
                .GetChild(0)
                ->gameObject()
                .GetComponent<platform::TrailRenderer>()
                ->positionCount(),
            0)
      << "the trail draws in flight";
  ASSERT_TRUE(range.RunUntilEnded(*f));
  EXPECT_NEAR(f->endTime - f->launchTime, 1.3, 2.0 * kFrame);
  EXPECT_FALSE(f->headshot);
  EXPECT_FALSE(f->explodeReward);
  // The end is reported while the arrow still exists; the reference reads null only after the
  // removal has been given a frame to take effect.
  range.world.Frame(kFrame);
  EXPECT_EQ(f->arrow.get(), nullptr) << "it removed itself";
  range.Run(1.0f);
  EXPECT_EQ(f->ends, 1);
}

// A hit on an enemy part: the part takes it at the contact; the flight ends after the
// look-at delay.
TEST(ArrowTest, EnemyPartHitsDecideAtTheContactAndEndAfterTheLookAtDelay) {
  enum class Outcome { Killed, Ragdoll, Disarmed };
  struct Case {
    const char* name;
    const BodyPart& (EnemyBody::*part)() const;
    Outcome outcome;
    bool headshot;
    bool explodeReward;
  };
  // The reward column is both an input, set on the enemy, and the expected report. Head and leg
  // both carry true while only the head is a headshot, which shows that the reward comes from the
  // enemy and not from the headshot flag.
  const Case cases[] = {
      {"body", &EnemyBody::Body, Outcome::Killed, false, false},
      {"head", &EnemyBody::Head, Outcome::Ragdoll, true, true},
      {"weapon hand", &EnemyBody::RightHand, Outcome::Disarmed, false, false},
      {"leg", &EnemyBody::LeftLeg, Outcome::Ragdoll, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own scene, since the one before leaves its enemy dead or disarmed and
    // its haptics recorded.
    Range range({StandingAt(Vector3(0, 0, 10))});
    enemy_test::Watch& w = range.watches[0];
    w.enemy->ExplodeReward = c.explodeReward;
    const BodyPart& part = (w.body->*c.part)();
    const Vector3 target = At(part);
    const int hitFxBefore = Playing(range.world, "EnemyHitFx");
    const int headFxBefore = Playing(range.world, "EnemyHeadshotFx");
    // Starting at the target's own x and y makes the path run straight along z, so the arrow meets
    // the part it is aimed at and does not cross another on a slant.
    Flight* f = range.Shoot(content::CommonArrowPrefab(), Vector3(target.x, target.y, 2), target);
    ASSERT_TRUE(range.RunUntil(1.0f, [&] { return w.enemy->IsAttacked(); })) << "no hit";
    const double hitAt = range.now();
    EXPECT_EQ(f->ends, 0) << "the arrow stays for the look-at delay";
    // This constrains just the Ragdoll rows, where the struck part's own visual must be off. For
    // the Killed and Disarmed rows the expression is false whatever the visual does.
    EXPECT_FALSE(part.Visual->activeSelf() && c.outcome == Outcome::Ragdoll);
    switch (c.outcome) {
      case Outcome::Killed:
        EXPECT_EQ(w.dead, 1);
        EXPECT_FALSE(w.body->Ragdoll()->Dead());
        break;
      case Outcome::Ragdoll:
        EXPECT_EQ(w.dead, 1);
        EXPECT_TRUE(w.body->Ragdoll()->Dead()) << "it topples";
        break;
      case Outcome::Disarmed:
        EXPECT_EQ(w.dead, 0);
        EXPECT_TRUE(w.shoot->GetWeapon()->Dropped());
        break;
    }
    // The arrow object has to outlive its look: it still owes the end report after the delay, so
    // only the flight child and the collider are switched off here.
    EXPECT_FALSE(f->arrow->transform().GetChild(0)->gameObject().activeSelf())
        << "the flight look hides at impact";
    EXPECT_FALSE(f->arrow->GetComponent<platform::Collider>()->enabled());
    // The two effects exclude each other: a headshot plays its own effect in place of the ordinary
    // one, not on top of it.
    EXPECT_EQ(Playing(range.world, "EnemyHeadshotFx") - headFxBefore, c.headshot ? 1 : 0);
    EXPECT_EQ(Playing(range.world, "EnemyHitFx") - hitFxBefore, c.headshot ? 0 : 1);
    EXPECT_TRUE(Played(range, HapticPattern::Vibration)) << "a selection pulse";
    ASSERT_TRUE(range.RunUntilEnded(*f));
    EXPECT_NEAR(f->endTime - hitAt, kLookAt, 2.0 * kFrame);
    EXPECT_EQ(f->headshot, c.headshot);
    EXPECT_EQ(f->explodeReward, c.explodeReward);
    // The hit comes roughly 0.27 seconds after launch (8 units at 30 per second) and the end about
    // 0.75 later, near 1.0. One more second runs well past the 1.3 second life time, where a
    // timeout left running would report a second end.
    range.Run(1.0f);
    EXPECT_EQ(f->ends, 1) << "the free-flight timeout no longer applies";
  }
}

// Anything damageable that is not an enemy part takes the arrow's damage as an arrow hit
// and ends the flight at once; scenery only ends it.
TEST(ArrowTest, ArmourPropsAndSceneryEndTheFlightAtTheContact) {
  struct Case {
    const char* name;
    bool armour;
    bool spy;
  };
  for (const Case c :
       {Case{"armour", true, false}, Case{"prop", false, true}, Case{"scenery", false, false}}) {
    SCOPED_TRACE(c.name);
    // The enemy stands at x = 3, clear of the shots at the box on x = 0, so the prop and scenery
    // cases cannot strike it. It wears heavy armour for the case that aims at the breastplate.
    Range range({StandingAt(Vector3(3, 0, 10), ArmorSetType::HeavyArmor)});
    enemy_test::Watch& w = range.watches[0];
    Vector3 target(0, 1.5f, 8);
    Armor* plate = nullptr;
    int armourHits = 0;
    SpyTarget* spy = nullptr;
    if (c.armour) {
      // The breastplate is recognised by its full health, so it must be looked up before the shot,
      // which takes one point off. If several pieces shared that health, the last one would be
      // taken.
      for (const auto& a : w.enemy->ArmorSet())
        if (a->Health() == content::Variants::Shipped().Outfit("heavy").breastplate)
          plate = a.get();
      ASSERT_NE(plate, nullptr);
      plate->OnGetDamage.Subscribe([&] { ++armourHits; });
      target = plate->transform().position();
    } else {
      // Scenery has no SpyTarget, so spy stays null in that case and is read only under c.spy.
      spy = range.Box(target, Vector3(2, 2, 0.05f), c.spy)->GetComponent<SpyTarget>();
    }
    const int hitFxBefore = Playing(range.world, "EnemyHitFx");
    Flight* f = range.Shoot(content::CommonArrowPrefab(), Vector3(target.x, target.y, 1), target);
    ASSERT_TRUE(range.RunUntilEnded(*f, 1.0f));
    EXPECT_FALSE(f->headshot);
    EXPECT_FALSE(f->explodeReward);
    const double flightTime = f->endTime - f->launchTime;
    // The box is about 7 units away, roughly 0.23 seconds of flight, and the plate about 9,
    // roughly 0.30. Had the look-at delay applied, the end would come close to a second after
    // launch, so 0.35 separates the two behaviours.
    EXPECT_LT(flightTime, 0.35) << "ended at the contact, not after a delay";
    if (c.armour) {
      EXPECT_EQ(armourHits, 1);
      EXPECT_EQ(plate->Health(), content::Variants::Shipped().Outfit("heavy").breastplate - 1);
      EXPECT_FALSE(w.enemy->IsDead());
      EXPECT_TRUE(w.body->Body().Visual->activeSelf()) << "the body under it is untouched";
    }
    if (c.spy) {
      ASSERT_EQ(spy->hits.size(), 1u);
      EXPECT_EQ(spy->hits[0].damage, 1);
      EXPECT_TRUE(spy->hits[0].byArrow);
      // Both stamps are read from the same world clock, one in the target's GetDamage and one in
      // the end callback, so equal numbers mean damage and end fell in one frame.
      EXPECT_EQ(spy->hits[0].frame, f->endFrame) << "the same frame";
    }
    // Anything damageable gives the hit effect and the Vibration pulse; bare scenery gives neither
    // and plays LightImpact instead.
    EXPECT_EQ(Playing(range.world, "EnemyHitFx") - hitFxBefore, c.armour || c.spy ? 1 : 0);
    EXPECT_EQ(Played(range, HapticPattern::Vibration), c.armour || c.spy);
    EXPECT_EQ(Played(range, HapticPattern::LightImpact), !(c.armour || c.spy));
    range.world.Frame(kFrame);
    EXPECT_EQ(f->arrow.get(), nullptr);
  }
}

TEST(ArrowTest, OnlyTheFirstContactCountsAndASecondEndDoesNothing) {
  // The arrow strikes an enemy's body; its body flies on unseen through a target behind.
  Range range({StandingAt(Vector3(0, 0, 10))});
  enemy_test::Watch& w = range.watches[0];
  // The box spans y from 0.15 to 2.15 with its near face at z = 10.85, directly behind the enemy
  // on the arrow's line. At 30 units per second the 0.2 seconds run after the hit carry the arrow
  // far beyond it.
  SpyTarget* behind =
      range.Box(Vector3(0, 1.15f, 11), Vector3(2, 2, 0.3f), true)->GetComponent<SpyTarget>();
  const Vector3 target = At(w.body->Body());
  Flight* f = range.Shoot(content::CommonArrowPrefab(), Vector3(0, target.y, 2), target);
  ASSERT_TRUE(range.RunUntil(1.0f, [&] { return w.dead > 0; }));
  range.Run(0.2f);
  EXPECT_TRUE(behind->hits.empty()) << "a later contact hit something";
  // Launched again while it watches (the bow may do that): it moves, but strikes nothing.
  ASSERT_NE(f->arrow.get(), nullptr);
  // The relaunch has to fall inside the look-at delay. The runs of 0.2 and 0.3 seconds add up to
  // 0.5 after the contact, short of 0.75, so the arrow still exists for both.
  f->arrow->StartFly(Vector3(0, 1.15f, 11));
  range.Run(0.3f);
  EXPECT_TRUE(behind->hits.empty()) << "the contact handler opened again";
  ASSERT_TRUE(range.RunUntilEnded(*f));
  // Longer than a full 1.3 second life time, so a timeout started by either launch would have
  // fired by now and shown up as a second end.
  range.Run(1.5f);
  EXPECT_EQ(f->ends, 1) << "ended once, whichever wait came first";

  // Two ends in one frame report once, with the first call's reward.
  Flight* g = range.Shoot(content::CommonArrowPrefab(), Vector3(0, 3, 0), Vector3(0, 3, 10));
  // No frame passes between the two calls, so the second reaches an arrow that has ended but is
  // not yet removed. The true from the first call must survive the false that follows. The earlier
  // flight's record stays put meanwhile, because flights holds each one by its own pointer.
  g->arrow->EndFly(true);
  g->arrow->EndFly(false);
  EXPECT_EQ(g->ends, 1);
  EXPECT_TRUE(g->explodeReward);
  range.world.Frame(kFrame);
  EXPECT_EQ(g->arrow.get(), nullptr);
}

TEST(ArrowTest, ASecondLaunchTurnsTheArrowAndAddsToItsMotion) {
  Range range;
  SpyTarget* right =
      range.Box(Vector3(6, 2, 10), Vector3(0.1f, 4, 30), true)->GetComponent<SpyTarget>();
  Flight* f = range.Shoot(content::CommonArrowPrefab(), Vector3(0, 2, 0), Vector3(0, 2, 30));
  range.Run(0.1f);
  // Turned toward the wall on the right: the motion is the sum of both pushes.
  f->arrow->StartFly(Vector3(6, 2, 6));
  range.world.Frame(kFrame);
  const Vector3 v = f->arrow->GetComponent<platform::RigidBody>()->velocity();
  EXPECT_GT(v.x, 20.0f);
  EXPECT_GT(v.z, 20.0f);
  ASSERT_TRUE(range.RunUntilEnded(*f));
  EXPECT_EQ(right->hits.size(), 1u);
  EXPECT_EQ(f->ends, 1);
}

TEST(TrailClearTest, AProjectileSwitchedOnSomewhereElseDrawsNoStreakFromWhereItWas) {
  // The run without the component is the control: it must leave old points behind, which proves
  // that the setup can produce the streak and that TrailClear is what removes it.
  for (const bool withClear : {true, false}) {
    SCOPED_TRACE(withClear ? "with TrailClear" : "without (the fault it prevents)");
    platform::World world;
    platform::GameObject* shot = world.CreateGameObject("Shot");
    auto* trail = shot->AddComponent<platform::TrailRenderer>();
    // Points live far longer than the few frames run here, so none can vanish by age and pass for
    // a cleared trail.
    trail->time = 5.0f;
    // Smaller than the 0.2 step per frame below, so each move is long enough to lay a point.
    trail->minVertexDistance = 0.05f;
    if (withClear) shot->AddComponent<TrailClear>();
    for (int i = 0; i < 20; ++i) {
      shot->transform().SetPosition(Vector3(0.2f * static_cast<float>(i), 0, 0));
      world.Frame(kFrame);
    }
    ASSERT_GT(trail->positionCount(), 5);
    // Back to its pool, then out again far away.
    shot->SetActive(false);
    world.Frame(kFrame);
    // Moved while still inactive, as a pooled object would be, so the first frame after switching
    // on already finds it at the new place.
    shot->transform().SetPosition(Vector3(0, 0, 50));
    shot->SetActive(true);
    world.Frame(kFrame);
    world.Frame(kFrame);
    // The old path lies at z = 0 and the new place at z = 50, so a limit of 40 tells the two
    // apart.
    int old = 0;
    for (const platform::TrailPoint& p : trail->points())
      if (p.position.z < 40.0f) ++old;
    EXPECT_EQ(old == 0, withClear) << old << " points left on the old path";
  }
}

// The kinds' riding effects, their lights and the explosive charge carry the values of
// their entries in content/variants.json.
TEST(ArrowTest, EachKindWearsTheLookOfItsVariant) {
  struct Case {
    const platform::Prefab* prefab;
    const char* variant;
    const char* particles;  // the riding effect's object
    bool lit;
  };
  const Case cases[] = {
      {&content::FireArrowPrefab(), "fire", "Flames", true},
      {&content::FreezeArrowPrefab(), "freeze", "Frost", true},
      {&content::ExploseArrowPrefab(), "explosive", "Fuse", false},
  };
  const content::Variants& shipped = content::Variants::Shipped();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Range range;
    const content::ArrowLookVariant& look = shipped.Arrow(c.variant);
    // The optional is dereferenced throughout the case, so a variant without particles has to stop
    // the test here.
    ASSERT_TRUE(look.particles.has_value());
    platform::GameObject* arrow = range.world.Instantiate(*c.prefab);
    platform::Transform* flight = arrow->transform().GetChild(0);
    platform::Transform* riding = flight->Find(c.particles);
    ASSERT_NE(riding, nullptr);
    EXPECT_EQ(riding->localPosition(), look.particles->look.at);
    auto* ps = riding->gameObject().GetComponent<platform::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, look.particles->look.rate);
    EXPECT_FLOAT_EQ(ps->main.startSizeMax, look.particles->look.sizeMax);
    EXPECT_EQ(ps->render.mode == platform::ParticleRenderMode::StretchedBillboard,
              look.particles->streaks);
    auto* light = riding->gameObject().GetComponent<platform::Light>();
    // Checked in both directions: a lit kind must have a light and the explosive one must not. The
    // variant's light entry is read only when the component exists.
    ASSERT_EQ(light != nullptr, c.lit);
    if (light) {
      EXPECT_EQ(light->color, look.light->color);
      EXPECT_FLOAT_EQ(light->range, look.light->range);
    }
    auto* shaft = flight->Find("Shaft")->gameObject().GetComponent<platform::Renderer>();
    EXPECT_EQ(shaft->sharedMaterial()->color(), look.shaft);
  }
  // Charge and Band are looked up only on the explosive arrow, so they are compared outside the
  // shared table.
  Range range;
  platform::Transform* flight =
      range.world.Instantiate(content::ExploseArrowPrefab())->transform().GetChild(0);
  const content::ArrowLookVariant& explosive = shipped.Arrow("explosive");
  EXPECT_EQ(flight->Find("Charge")
                ->gameObject()
                .GetComponent<platform::Renderer>()
                ->sharedMaterial()
                ->color(),
            explosive.charge->color);
  EXPECT_EQ(flight->Find("Band")
                ->gameObject()
                .GetComponent<platform::Renderer>()
                ->sharedMaterial()
                ->color(),
            explosive.band->color);
}

// The explosive, fire and freezing arrows through their real templates and launch: what
// each does to what it strikes and to what is around the impact.

#include <gtest/gtest.h>

#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/prop_prefabs.h"
#include "content/variants.h"
#include "game/enemies/armor.h"
#include "game/player/player_shoot.h"
#include "game/pools/arrow_box.h"
#include "game/pools/explose.h"
#include "game/pools/freeze_explose.h"
#include "game/projectiles/explose_arrow.h"
#include "game/projectiles/fire_arrow.h"
#include "game/projectiles/freeze_arrow.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "tests/game/projectiles/arrow_range.h"

using namespace arrow_test;

namespace {

// Each test builds a Range with the enemies it needs, launches an arrow from its template and
// advances the world until an effect or the flight's end, then reads the watches, bodies and
// armour. Enemies are placed inside and outside an effect's reach, so that a radius grown too
// large or too small shows up. Waiting for the effect and waiting for the end are separate steps,
// because an arrow may still be in flight state when its effect has begun. Count finds the blast
// objects present in the world, so a doubled effect from one impact would be noticed.
template <class T>
int Count(platform::World& world) {
  return static_cast<int>(world.FindObjectsOfType<T>().size());
}

}  // namespace

TEST(SpecialArrowTest, EachKindHasItsOwnClassAndLooksDifferentInFlight) {
  Range range;
  struct Case {
    ArrowType type;
    const char* name;
  };
  std::vector<platform::Color> trails;
  for (const Case c :
       {Case{ArrowType::Default, "CommonArrow"}, Case{ArrowType::Fire, "FireArrow"},
        Case{ArrowType::Freeze, "FreezeArrow"}, Case{ArrowType::Explose, "ExploseArrow"}}) {
    SCOPED_TRACE(c.name);
    const platform::Prefab& prefab = content::ArrowPrefab(c.type);
    EXPECT_EQ(prefab.name, c.name);
    Arrow* arrow = range.Nock(prefab, Vector3(0, 2, 0));
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->Speed(), content::kPlayerArrowSpeed);
    // The three casts together fix the exact kind: each special arrow must match its own class and
    // neither of the others, and the default arrow must match none.
    EXPECT_EQ(dynamic_cast<FireArrow*>(arrow) != nullptr, c.type == ArrowType::Fire);
    EXPECT_EQ(dynamic_cast<FreezeArrow*>(arrow) != nullptr, c.type == ArrowType::Freeze);
    EXPECT_EQ(dynamic_cast<ExploseArrow*>(arrow) != nullptr, c.type == ArrowType::Explose);
    // The trail and particles are looked up on the arrow's first child, so putting another child
    // before it in a template breaks these checks.
    platform::GameObject& flight = arrow->transform().GetChild(0)->gameObject();
    trails.push_back(flight.GetComponent<platform::TrailRenderer>()->startColor);
    const bool special = c.type != ArrowType::Default;
    EXPECT_EQ(!flight.GetComponentsInChildren<platform::ParticleSystem>().empty(), special)
        << "flames, frost or fuse sparks";
    range.world.Destroy(&arrow->gameObject());
  }
  // Compares each pair once; four trails give six pairs.
  for (size_t i = 0; i < trails.size(); ++i)
    for (size_t k = i + 1; k < trails.size(); ++k)
      EXPECT_NE(trails[i], trails[k]) << "trails " << i << " and " << k << " look alike";
}

// The neighbour stands 3 units across and 1 behind the struck enemy, about 3.16 units away, and
// the third stands 9 units away, so the two lie on either side of the 5-unit blast.
TEST(SpecialArrowTest, TheExplosiveArrowKillsTheEnemiesAroundItsImpact) {
  // Struck in the chest; a neighbour within the blast and one beyond it.
  Range range({StandingAt(Vector3(0, 0, 12)), StandingAt(Vector3(3, 0, 13)),
               StandingAt(Vector3(-9, 0, 12))});
  enemy_test::Watch& struck = range.watches[0];
  const Vector3 target = At(struck.body->Body());
  Flight* f = range.Shoot(content::ExploseArrowPrefab(), Vector3(0, target.y, 2), target);
  // Waits for the death and not for the flight's end, so that the blast is counted right after the
  // impact.
  ASSERT_TRUE(range.RunUntil(1.0f, [&] { return struck.enemy->IsDead(); }));
  EXPECT_EQ(Count<Explose>(range.world), 1) << "one blast at the impact";
  EXPECT_EQ(struck.dead, 1);
  EXPECT_EQ(range.watches[1].dead, 1) << "the neighbour within 5 units dies";
  EXPECT_EQ(range.watches[2].dead, 0) << "9 units away is beyond the blast";
  ASSERT_TRUE(range.RunUntilEnded(*f));
  EXPECT_EQ(f->ends, 1);
}

TEST(SpecialArrowTest, AnExplosiveArrowIntoSceneryStillExplodesAndEndsAtOnce) {
  Range range({StandingAt(Vector3(2, 0, 10))});
  // The box reaches from x -0.5 to 0.5, while the enemy stands at x = 2, off the arrow's path
  // along x = 0. Its death can therefore come only from the blast.
  range.Box(Vector3(0, 1, 9), Vector3(1, 2, 0.2f));
  Flight* f = range.Shoot(content::ExploseArrowPrefab(), Vector3(0, 1, 2), Vector3(0, 1, 9));
  ASSERT_TRUE(range.RunUntilEnded(*f, 1.0f));
  // The arrow covers about 6.9 units to the near face at z = 8.9, and flight and ending together
  // must fit in 0.35 s. An arrow that stayed stuck in the box for a while before ending would fail
  // here.
  EXPECT_LT(f->endTime - f->launchTime, 0.35);
  EXPECT_EQ(Count<Explose>(range.world), 1);
  EXPECT_EQ(range.watches[0].dead, 1);
}

TEST(SpecialArrowTest, AnExplosiveArrowOpensAnArrowBoxThatItsBlastAloneWouldNot) {
  Range range;
  platform::GameObject* struck = range.world.Instantiate(
      content::ArrowBoxPrefab(ArrowType::Freeze), Vector3(0, 0, 8), platform::math::Identity());
  // At 1.5 units from the struck box this one is well within the blast that kills enemies 3 units
  // away, so its survival shows that boxes open only to the arrow itself.
  platform::GameObject* nearby = range.world.Instantiate(
      content::ArrowBoxPrefab(ArrowType::Fire), Vector3(1.5f, 0, 8), platform::math::Identity());
  // Opening a box destroys it, which would leave a raw pointer dangling. A Ref turns false instead
  // and can be tested afterwards.
  const platform::Ref<platform::GameObject> struckAlive(struck), nearbyAlive(nearby);
  Flight* f =
      range.Shoot(content::ExploseArrowPrefab(), Vector3(0, 0.35f, 2), Vector3(0, 0.35f, 8));
  ASSERT_TRUE(range.RunUntilEnded(*f, 1.0f));
  EXPECT_FALSE(struckAlive) << "the struck box opened";
  EXPECT_TRUE(nearbyAlive) << "the blast left the other one";
  // The boxes hold different kinds so that the current arrow tells which one opened: freezing from
  // the struck box, fire from the neighbour.
  EXPECT_EQ(range.player->PlayerShoot()->CurrentArrow().name, "FreezeArrow");
}

TEST(SpecialArrowTest, AFireArrowSetsAStruckEnemyBurningAndItDiesAfterTheBurn) {
  struct Case {
    const char* name;
    const BodyPart& (EnemyBody::*part)() const;
    bool headshot;
  };
  for (const Case c : {Case{"body", &EnemyBody::Body, false}, Case{"head", &EnemyBody::Head, true},
                       Case{"leg", &EnemyBody::RightLeg, false}}) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh range, because the enemy of the previous one has burned to death.
    Range range({StandingAt(Vector3(0, 0, 10))});
    enemy_test::Watch& w = range.watches[0];
    // The parentheses around the member access are required, as a call binds tighter than the ->*
    // operator.
    const BodyPart& part = (w.body->*c.part)();
    const Vector3 target = At(part);
    Flight* f = range.Shoot(content::FireArrowPrefab(), Vector3(target.x, target.y, 2), target);
    ASSERT_TRUE(range.RunUntil(1.0f, [&] { return w.body->BurnActive(); })) << "not burning";
    // The burn is timed from the first frame on which it is seen. The wait below allows 4 s, a
    // second more than the 3 s burn, so a late death is reported by the time check and not as a
    // timeout.
    const double burningFrom = range.now();
    EXPECT_EQ(w.dead, 0) << "a fire arrow wounds no part";
    EXPECT_TRUE(part.Visual->activeSelf()) << "the struck part is still there";
    EXPECT_TRUE(w.body->Fire()->activeSelf()) << "flames show";
    ASSERT_TRUE(range.RunUntilEnded(*f));
    EXPECT_EQ(f->headshot, c.headshot);
    ASSERT_TRUE(range.RunUntil(4.0f, [&] { return w.dead > 0; }));
    EXPECT_NEAR(range.now() - burningFrom, 3.0, 0.1) << "dies after the burn time";
    EXPECT_EQ(w.dead, 1);
  }
}

TEST(SpecialArrowTest, AFireArrowOnArmourDamagesItAndSetsNothingOnFire) {
  Range range({StandingAt(Vector3(0, 0, 10), ArmorSetType::HeavyArmor)});
  enemy_test::Watch& w = range.watches[0];
  Armor* helmet = nullptr;
  // The helmet is recognised by its starting health, so the outfit's helmet value has to differ
  // from those of its other pieces. With a tie the last match in the set would be taken.
  for (const auto& a : w.enemy->ArmorSet())
    if (a->Health() == content::Variants::Shipped().Outfit("heavy").helmet) helmet = a.get();
  ASSERT_NE(helmet, nullptr);
  const Vector3 target = helmet->transform().position();
  Flight* f = range.Shoot(content::FireArrowPrefab(), Vector3(target.x, target.y, 2), target);
  ASSERT_TRUE(range.RunUntilEnded(*f, 1.0f));
  EXPECT_EQ(helmet->Health(), content::Variants::Shipped().Outfit("heavy").helmet - 1);
  // Runs on for half a second after the flight, so that a burn starting late would still be
  // caught.
  range.Run(0.5f);
  EXPECT_FALSE(w.body->BurnActive());
  EXPECT_EQ(w.dead, 0);
}

// The neighbour is about 2.06 units from the struck enemy (2 across, 0.5 behind) and the third is
// 7 away. Aiming at a hand, a part that can be lost, shows that the freezing arrow takes nothing
// off.
TEST(SpecialArrowTest, AFreezingArrowFreezesAroundItsImpactWithoutWounding) {
  Range range({StandingAt(Vector3(0, 0, 10)), StandingAt(Vector3(2, 0, 10.5f)),
               StandingAt(Vector3(-7, 0, 10))});
  enemy_test::Watch& struck = range.watches[0];
  const Vector3 target = At(struck.body->LeftHand());
  Flight* f = range.Shoot(content::FreezeArrowPrefab(), Vector3(target.x, target.y, 2), target);
  ASSERT_TRUE(range.RunUntil(1.0f, [&] { return struck.body->FreezeActive(); }));
  EXPECT_EQ(Count<FreezeExplose>(range.world), 1) << "one burst at the impact";
  EXPECT_TRUE(struck.body->LeftHand().Visual->activeSelf()) << "the hand is not taken";
  EXPECT_EQ(struck.dead, 0);
  EXPECT_TRUE(range.watches[1].body->FreezeActive()) << "the neighbour within the burst";
  EXPECT_EQ(range.watches[1].dead, 0) << "a fresh enemy only freezes, several parts or not";
  EXPECT_FALSE(range.watches[2].body->FreezeActive()) << "7 units away is beyond the burst";
  ASSERT_TRUE(range.RunUntilEnded(*f));
  EXPECT_FALSE(f->headshot);
  // The next hit shatters the frozen enemy.
  const Vector3 chest = At(struck.body->Body());
  // An ordinary arrow is used so that the shattering comes from the frozen state and not from a
  // special effect of the second shot. It must strike while the freeze still holds.
  range.Shoot(content::CommonArrowPrefab(), Vector3(chest.x, chest.y, 2), chest);
  ASSERT_TRUE(range.RunUntil(1.0f, [&] { return struck.dead > 0; }));
  EXPECT_FALSE(struck.body->Ragdoll()->Dead()) << "shattered, not toppled";
}

TEST(SpecialArrowTest, AFrozenHeadShotShattersTheEnemyOnTheNextFrame) {
  Range range({StandingAt(Vector3(0, 0, 10))});
  enemy_test::Watch& w = range.watches[0];
  const Vector3 target = At(w.body->Head());
  Flight* f = range.Shoot(content::FreezeArrowPrefab(), Vector3(target.x, target.y, 2), target);
  // Stops at the first frame after which the enemy counts as attacked, so the checks below see the
  // state between the contact and the delayed head hit.
  ASSERT_TRUE(range.RunUntil(1.0f, [&] { return w.enemy->IsAttacked(); }));
  // The contact's frame has ended: the freeze has taken hold, the head hit is pending.
  EXPECT_TRUE(w.body->FreezeActive());
  EXPECT_EQ(w.dead, 0) << "the head hit waits for the freeze";
  // Exactly one frame: a death in the contact frame fails the check before it, and a death any
  // later fails the check after it.
  range.world.Frame(kFrame);
  EXPECT_EQ(w.dead, 1) << "shattered a frame after the freeze";
  EXPECT_FALSE(w.body->Ragdoll()->Dead()) << "a shattered enemy does not topple";
  ASSERT_TRUE(range.RunUntilEnded(*f));
  EXPECT_TRUE(f->headshot);
}

// What hits do to an enemy's body: body hits kill with the death show, head and leg hits
// burst the part and drop the enemy into a ragdoll fall that settles before the show,
// hand hits disarm or not, armour soaks, freezing shatters, burning runs and dies.

#include <gtest/gtest.h>

#include <functional>

#include "game/enemies/armor.h"
#include "game/enemies/enemy_part.h"
#include "game/enemies/ragdoll.h"
#include "game/enemies/weapon.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "tests/game/enemies/enemy_scene.h"

using namespace enemy_test;
namespace math = platform::math;

namespace {

// An enemy 10 units in front of the archer, facing it through the default yaw of 180. That yaw
// turns the fire offset (0, 0, 6) into (0, 0, -6) in the world, so a burning enemy heads for (0,
// 0, 4).
Placed Standing(ArmorSetType outfit = ArmorSetType::WithoutArmor) {
  Placed p;
  p.position = Vector3(0, 0, 10);
  p.setup.outfit = outfit;
  p.setup.fireRunOffset = Vector3(0, 0, 6);  // 6 units toward the archer
  return p;
}

// Damages the part directly, with no projectile involved. The cast relies on the first collider of
// a body part being an EnemyPart. A failed assertion here leaves only this helper, not the calling
// test.
void Hit(const BodyPart& part) {
  ASSERT_FALSE(part.Colliders.empty());
  static_cast<EnemyPart*>(part.Colliders.front().get())->GetDamage(1, true);
}

bool AllPartsBurst(const EnemyBody& body) {
  for (const BodyPart* p : {&body.LeftLeg(), &body.RightLeg(), &body.LeftHand(), &body.RightHand(),
                            &body.Body(), &body.Head()}) {
    // Looks at the part's own flag and not at its state in the hierarchy. The show also switches
    // off the whole enemy, which would otherwise make intact parts look burst.
    if (p->Visual->activeSelf()) return false;
  }
  return true;
}

// The playing burst that emits from this part's mesh, or null.
platform::ParticleSystem* BurstOf(platform::World& world, const BodyPart& part) {
  // The part's renderer is the key: a burst takes its shape from the mesh it replaces, so
  // comparing renderers tells one part's burst from another's, even after the visual is hidden.
  const auto* look = part.Visual->GetComponent<platform::SkinnedMeshRenderer>();
  for (platform::ParticleSystem* ps : world.FindObjectsOfType<platform::ParticleSystem>()) {
    if (ps->isPlaying() && ps->shape.type == platform::ParticleShapeType::SkinnedMeshSurface &&
        ps->shape.skinnedMeshRenderer.get() == look)
      return ps;
  }
  return nullptr;
}

// Builds a scene with one enemy on demand, so a test can start over with a fresh one. Each Make
// destroys the previous world, and pointers taken from it, such as a weapon or a burst, end with
// it.
struct BodyFixture : testing::Test {
  std::unique_ptr<EnemyScene> scene;
  Watch* w = nullptr;
  void Make(ArmorSetType outfit = ArmorSetType::WithoutArmor) {
    // The assignment alone would build the new scene while the old one still lives; clearing first
    // keeps the two from overlapping.
    scene.reset();  // one world at a time
    scene = std::make_unique<EnemyScene>(std::vector<Placed>{Standing(outfit)});
    ASSERT_TRUE(scene->loaded);
    w = &scene->watches[0];
  }
  Weapon* weapon() const { return w->shoot->GetWeapon(); }
  // Fights from where it stands: facing the archer, shooting.
  void StartShooting() {
    // The enemy already faces the archer, so the turn is over at once and the shooting has begun
    // when this call returns.
    w->enemy->StartAttackInFight();
    ASSERT_TRUE(w->shoot->ShootStarted());
  }
};

}  // namespace

TEST_F(BodyFixture, ABodyHitKillsAtOnceWithTheDeathShow) {
  Make();
  StartShooting();
  int damage = 0;
  // Encodes count and order in one number: one event on a living enemy gives 1, one on a dead
  // enemy 100, and two events on a living one 2.
  w->enemy->OnGetDamage.Subscribe([&] { damage += w->enemy->IsDead() ? 100 : 1; });
  Hit(w->body->Body());
  EXPECT_EQ(damage, 1) << "the damage event comes before the death";
  EXPECT_EQ(w->dead, 1);
  EXPECT_TRUE(AllPartsBurst(*w->body));
  // Switched off but not destroyed, which is why its body can still be read and hit again below.
  EXPECT_FALSE(w->enemy->gameObject().activeSelf()) << "the show ends the enemy";
  EXPECT_EQ(weapon()->transform().parent(), nullptr) << "the weapon dropped";
  EXPECT_FALSE(w->shoot->ShootStarted());
  EXPECT_EQ(w->fallEnds, 0) << "no ragdoll fall for a body hit";
  // A late hit repeats the show but never the death.
  Hit(w->body->Body());
  EXPECT_EQ(w->dead, 1);
}

TEST_F(BodyFixture, AHeadHitBurstsTheHeadAndTheRagdollSettlesBeforeTheShow) {
  Make();
  StartShooting();
  const Vector3 headStart = w->body->Head().Colliders.front()->transform().position();
  Hit(w->body->Head());
  EXPECT_EQ(w->dead, 1) << "declared dead as the fall starts";
  EXPECT_FALSE(w->body->Head().Visual->activeSelf());
  EXPECT_FALSE(w->body->Head().Colliders.front()->gameObject().activeSelf());
  EXPECT_TRUE(w->body->Body().Visual->activeSelf());
  // Searched for in the same frame as the hit, while the burst is still playing.
  platform::ParticleSystem* burst = BurstOf(scene->world, w->body->Head());
  ASSERT_NE(burst, nullptr) << "the head bursts from its own mesh";
  EXPECT_EQ(burst->render.material, w->body->NormalMaterial());
  EXPECT_EQ(BurstOf(scene->world, w->body->Body()), nullptr);
  EXPECT_TRUE(w->body->Ragdoll()->Dead());
  // Physics takes over the bones: the torso stops being kinematic and the animator is switched
  // off, so the clips no longer pose the falling body.
  EXPECT_FALSE(w->body->CheckerFall()->isKinematic());
  EXPECT_FALSE(w->body->Ragdoll()->GetComponent<platform::Animator>()->enabled());
  // A leg hit during the fall starts no second fall.
  Hit(w->body->LeftLeg());
  EXPECT_EQ(w->dead, 1);

  // 27 frames, three short of the half second a fall has to last even if the body comes to rest
  // sooner.
  scene->Run(0.45f);
  EXPECT_EQ(w->fallEnds, 0) << "the fall lasts at least half a second";
  EXPECT_TRUE(w->enemy->gameObject().activeSelf());
  // The limit also covers a body that never comes to rest: the fall must end by then whatever its
  // speed.
  ASSERT_TRUE(scene->RunUntil(EnemyBody::kLongestFall, [&] { return w->fallEnds > 0; }));
  EXPECT_EQ(w->fallEnds, 1);
  // Speed and gap were recorded inside the fall-end event, so they describe the body at that
  // moment and not after the show.
  EXPECT_LE(w->fallEndSpeed, 0.7f) << "settled when the show starts";
  // The gap starts at -1, so a positive value proves that the limbs were really measured.
  EXPECT_GT(w->fallEndGap, 0.0f);
  EXPECT_LT(w->fallEndGap, 0.9f) << "the limbs stayed on the torso";
  const Vector3 torso = w->body->CheckerFall()->transform().position();
  EXPECT_LT(torso.y, 1.0f) << "it fell (the torso started at 1.15)";
  EXPECT_GT(torso.y, 0.0f) << "on the floor, not through it";
  (void)headStart;
  EXPECT_TRUE(AllPartsBurst(*w->body));
  EXPECT_FALSE(w->enemy->gameObject().activeSelf());
  // A further second gives a delayed second death or fall end the chance to show up.
  scene->Run(1.0f);
  EXPECT_EQ(w->dead, 1);
  EXPECT_EQ(w->fallEnds, 1);
}

TEST_F(BodyFixture, OnlyTheWeaponHandEndsTheShooting) {
  struct Case {
    bool weaponHand;
  };
  // Both hands go through the same steps; the flag picks the hand and is also the expected answer
  // to whether the weapon is lost.
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.weaponHand ? "weapon hand" : "other hand");
    Make();
    StartShooting();
    // Long enough for a first shot, so the hit lands in the middle of a running rhythm.
    scene->Run(1.2f);
    const int before = w->shots;
    ASSERT_GE(before, 1);
    const int tookBefore = w->tookPosition;
    Hit(c.weaponHand ? w->body->RightHand() : w->body->LeftHand());
    EXPECT_EQ(w->dead, 0) << "a hand hit never kills";
    EXPECT_TRUE(w->enemy->IsAttacked());
    // Read without a frame in between: the enemy still faces the archer, so its new turn ends
    // inside the hit itself.
    EXPECT_EQ(w->tookPosition, tookBefore + 1) << "it turns to the archer again at once";
    EXPECT_FALSE(w->enemy->Agent()->enabled());
    // The animator needs a frame to react. It may still be blending then, so the threat counts as
    // the current state or as the next one.
    scene->world.Frame(kFrame);
    EXPECT_TRUE(w->enemy->Animator()->IsInState("Threat") ||
                w->enemy->Animator()->GetNextAnimatorStateInfo().IsName("Threat"))
        << "it threatens";
    EXPECT_EQ(weapon()->Dropped(), c.weaponHand);
    EXPECT_EQ(weapon()->transform().parent() == nullptr, c.weaponHand);
    if (c.weaponHand) {
      EXPECT_FALSE(weapon()->GetComponent<platform::RigidBody>()->isKinematic());
    }
    // Time for about three shots at the usual rhythm. Threatening may cost one of them, so an
    // enemy that kept its weapon must fire at least two.
    scene->Run(3.2f);
    if (c.weaponHand) {
      EXPECT_LE(w->shots, before + 1) << "at most the shot already on its way";
    } else {
      EXPECT_GE(w->shots, before + 2);
    }
    EXPECT_EQ(w->dead, 0);
  }
}

TEST_F(BodyFixture, ArmourWithHealthOneDropsAtTheFirstHitAndOnlyMarksTheEnemyAttacked) {
  Make(ArmorSetType::LightArmor);
  Armor* helmet = w->enemy->ArmorSet().front().get();
  // The expected health comes from the shipped outfit data, not from a number written here.
  ASSERT_EQ(helmet->Health(), content::Variants::Shipped().Outfit("light").helmet);
  const Vector3 at = helmet->transform().position();
  helmet->GetDamage(1, true);
  EXPECT_TRUE(w->enemy->IsAttacked());
  EXPECT_FALSE(w->enemy->IsDead());
  EXPECT_TRUE(w->body->Head().Visual->activeSelf()) << "the head is untouched";
  EXPECT_EQ(helmet->transform().parent(), nullptr);
  scene->Run(1.0f);
  // A second of falling must take it more than half a unit below where it was worn; merely being
  // detached would not be enough.
  EXPECT_LT(helmet->transform().position().y, at.y - 0.5f) << "the helmet dropped";
  EXPECT_EQ(w->dead, 0);
}

TEST_F(BodyFixture, HeavyArmourSoaksUntilItsHealthIsGone) {
  Make(ArmorSetType::HeavyArmor);
  Armor* plate = nullptr;
  // Finds the breastplate by its health, not by its place in the set, so the order of the pieces
  // does not matter.
  for (const auto& a : w->enemy->ArmorSet())
    if (a->Health() == content::Variants::Shipped().Outfit("heavy").breastplate) plate = a.get();
  ASSERT_NE(plate, nullptr);
  int damage = 0;
  w->enemy->OnGetDamage.Subscribe([&] { ++damage; });
  // Stops one hit short of the plate's health. With a health of 3, hits 1 and 2 leave it on and
  // the third, after the loop, drops it.
  for (int i = 1; i < content::Variants::Shipped().Outfit("heavy").breastplate; ++i) {
    plate->GetDamage(1, true);
    EXPECT_NE(plate->transform().parent(), nullptr) << "still worn after hit " << i;
  }
  plate->GetDamage(1, true);
  EXPECT_EQ(plate->transform().parent(), nullptr);
  // Soaked hits raise the damage event too, the last one included.
  EXPECT_EQ(damage, content::Variants::Shipped().Outfit("heavy").breastplate);
  EXPECT_EQ(w->dead, 0);
}

TEST_F(BodyFixture, FreezeThenHitShatters) {
  Make(ArmorSetType::LightArmor);
  StartShooting();
  // A freeze through the armour freezes the enemy; the icy look comes at the end of the frame.
  w->enemy->ArmorSet().front()->Freeze(3.0f, true);
  EXPECT_FALSE(w->body->FreezeActive());
  scene->world.Frame(kFrame);
  EXPECT_TRUE(w->body->FreezeActive());
  EXPECT_EQ(w->body->CurrentMaterial(), w->body->FreezeMaterial());
  auto* torsoLook = w->body->Body().Visual->GetComponent<platform::SkinnedMeshRenderer>();
  EXPECT_EQ(torsoLook->sharedMaterial(), w->body->FreezeMaterial());
  EXPECT_FALSE(w->enemy->Animator()->enabled());
  const int shots = w->shots;
  // Covers the whole freeze time, with the animator off and no clip to raise a shot event.
  scene->Run(3.0f);
  EXPECT_EQ(w->shots, shots) << "a frozen enemy fires nothing";
  EXPECT_EQ(w->dead, 0) << "the freeze does not wear off into a death";

  // On an unfrozen enemy this hit would start a ragdoll fall. Frozen, it bursts all parts at once
  // and no fall ever ends.
  Hit(w->body->Head());
  EXPECT_EQ(w->dead, 1);
  EXPECT_TRUE(AllPartsBurst(*w->body)) << "shattered, not toppled";
  for (const BodyPart* part : {&w->body->Head(), &w->body->Body(), &w->body->LeftLeg()}) {
    platform::ParticleSystem* burst = BurstOf(scene->world, *part);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->render.material, w->body->FreezeMaterial()) << "bursts in ice";
  }
  EXPECT_EQ(w->fallEnds, 0);
  EXPECT_FALSE(w->enemy->gameObject().activeSelf());
}

TEST_F(BodyFixture, ASecondFreezeShattersToo) {
  Make();
  static_cast<EnemyPart*>(w->body->Head().Colliders.front().get())->Freeze(3.0f, true);
  // The first freeze takes hold only at the end of this frame. Without it the second would not
  // find a frozen enemy.
  scene->world.Frame(kFrame);
  w->body->Freeze(3.0f);
  EXPECT_EQ(w->dead, 1);
  EXPECT_TRUE(AllPartsBurst(*w->body));
}

TEST_F(BodyFixture, BurningDropsTheWeaponRunsToItsSpotAndDiesAfterTheBurnTime) {
  Make();
  StartShooting();
  // The fire offset as seen in the world: from (0, 0, 10) to (0, 0, 4), 6 units to run.
  const Vector3 spot = w->enemy->transform().position() + Vector3(0, 0, -6);
  // Flames reach the body through any of its parts.
  static_cast<EnemyPart*>(w->body->LeftLeg().Colliders.front().get())->Burn(3.0f);
  EXPECT_FALSE(w->body->BurnActive()) << "takes effect at the end of the frame";
  scene->world.Frame(kFrame);
  EXPECT_TRUE(w->body->BurnActive());
  EXPECT_TRUE(weapon()->Dropped());
  EXPECT_TRUE(w->body->Fire()->activeInHierarchy());
  EXPECT_FALSE(w->shoot->ShootStarted());
  EXPECT_EQ(w->enemy->Animator()->GetInteger("Movement"), 3);
  EXPECT_TRUE(w->enemy->Agent()->enabled());
  EXPECT_FLOAT_EQ(w->enemy->Agent()->speed(), 3.0f);
  const float startDistance = math::Distance(w->enemy->transform().position(), spot);
  // At speed 3 this covers at most about 4.5 units; asking for 2.5 leaves room for turning and
  // speeding up.
  scene->Run(1.5f);
  const float distance = math::Distance(w->enemy->transform().position(), spot);
  EXPECT_LT(distance, startDistance - 2.5f) << "running toward its spot at speed 3";
  EXPECT_EQ(w->dead, 0);
  // With the single frame and the 1.5 seconds before, this makes 175 frames, about 2.92 of the 3
  // burning seconds. The next 12 frames lead to about 3.12, so the death falls between the two
  // checks.
  scene->Run(1.4f);
  EXPECT_EQ(w->dead, 0);
  scene->Run(0.2f);
  EXPECT_EQ(w->dead, 1) << "dies when the burn time is over";
  EXPECT_TRUE(AllPartsBurst(*w->body));
  EXPECT_FALSE(w->body->BurnActive());
  EXPECT_FALSE(w->enemy->gameObject().activeSelf());
}

TEST_F(BodyFixture, AHitOnABurningEnemyKillsItAtOnce) {
  Make();
  w->body->Burn(3.0f);
  scene->world.Frame(kFrame);
  // A hand hit alone never kills, so it is the burning that makes this one deadly.
  Hit(w->body->LeftHand());
  EXPECT_EQ(w->dead, 1);
  EXPECT_TRUE(AllPartsBurst(*w->body));
  // Runs past the 3 seconds of the burn, when a timer still alive would declare a second death.
  scene->Run(4.0f);
  EXPECT_EQ(w->dead, 1) << "the burn timer ended with the enemy";
}

TEST_F(BodyFixture, EveryWayToDieRaisesOnDeadExactlyOnceWhateverFollows) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument because scene and watch are replaced for each case.
    std::function<void(BodyFixture&)> kill;
  };
  const Case cases[] = {
      {"body hit", [](BodyFixture& f) { Hit(f.w->body->Body()); }},
      {"head hit", [](BodyFixture& f) { Hit(f.w->body->Head()); }},
      {"leg hit", [](BodyFixture& f) { Hit(f.w->body->RightLeg()); }},
      {"freeze, then hit",
       [](BodyFixture& f) {
         f.w->body->Freeze(3.0f);
         // Lets the freeze take hold; otherwise the hand hit would meet an unfrozen enemy and not
         // kill it.
         f.scene->world.Frame(kFrame);
         Hit(f.w->body->LeftHand());
       }},
      {"burn out", [](BodyFixture& f) { f.w->body->Burn(0.5f); }},
      {"burn, then freeze",
       [](BodyFixture& f) {
         f.w->body->Burn(3.0f);
         f.scene->world.Frame(kFrame);
         // A freeze on an enemy already on fire is itself the deadly blow.
         f.w->body->Freeze(3.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    StartShooting();
    c.kill(*this);
    scene->Run(1.0f);
    // Everything that can still arrive: hits on every part, freezes, burns.
    for (const BodyPart* p : {&w->body->Head(), &w->body->Body(), &w->body->LeftHand(),
                              &w->body->RightHand(), &w->body->LeftLeg(), &w->body->RightLeg()})
      Hit(*p);
    w->body->Freeze(1.0f);
    w->body->Burn(1.0f);
    // One second beyond the longest fall, so a fall still under way is given its full time to end
    // in the show.
    ASSERT_TRUE(scene->RunUntil(EnemyBody::kLongestFall + 1.0f,
                                [&] { return !w->enemy->gameObject().activeSelf(); }));
    scene->Run(1.0f);
    EXPECT_EQ(w->dead, 1);
    EXPECT_TRUE(AllPartsBurst(*w->body));
    // Head and leg hits may end one fall; the other ways to die skip the ragdoll.
    EXPECT_LE(w->fallEnds, 1);
  }
}

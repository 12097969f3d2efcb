// The level's props and explosions: arrow boxes handing over their arrows, dynamite that
// chains within one frame, breakables whose pieces fly, blasts that spare their owner, the
// lifetimes of the explosion copies, and flames that only set off props.

#include <gtest/gtest.h>

#include <map>

#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/prop_prefabs.h"
#include "content/variants.h"
#include "game/player/player_shoot.h"
#include "game/pools/arrow_box.h"
#include "game/pools/breakable_object.h"
#include "game/pools/destruction.h"
#include "game/pools/dynamite.h"
#include "game/pools/explose.h"
#include "game/pools/explose_with_aftermath.h"
#include "game/pools/freeze_explose.h"
#include "platform/render/particle_system.h"
#include "tests/game/projectiles/arrow_range.h"

using namespace arrow_test;
namespace math = platform::math;

namespace {

// The copy goes in with no rotation, and the caller gets the whole object, since the tests look
// for different components on it.
platform::GameObject* Place(Range& range, const platform::Prefab& prefab, const Vector3& at) {
  return range.world.Instantiate(prefab, at, math::Identity());
}

// How often a prop's OnInteract was raised, and in which frames.
struct Interactions {
  // One entry per event, holding the frame it came in, so tests can check both how often and
  // whether two props reacted in the same frame.
  std::vector<int> frames;
  void Watch(Range& range, InteractionObjects* prop) {
    // A null prop ends only Watch(): the test goes on and then sees a count of 0.
    ASSERT_NE(prop, nullptr);
    prop->OnInteract.Subscribe([this, &range] { frames.push_back(range.frame()); });
  }
  int count() const { return static_cast<int>(frames.size()); }
};

// Counts only systems that are playing, so a copy that has stopped is left out even though its
// name matches. Callers compare counts from before and after an event.
int Playing(platform::World& world, const std::string& name) {
  int n = 0;
  for (platform::ParticleSystem* ps : world.FindObjectsOfType<platform::ParticleSystem>())
    if (ps->gameObject().name() == name && ps->isPlaying()) ++n;
  return n;
}

template <class T>
int Count(platform::World& world) {
  return static_cast<int>(world.FindObjectsOfType<T>().size());
}

// A blast copy placed by hand, as an arrow or a boss would make it.
Explose* Blast(Range& range, const Vector3& at) {
  // Placing the copy is only half of it: the test still has to call Activate() with the damage,
  // the radius and the collider to spare.
  return Place(range, content::ExplosePrefab(), at)->GetComponent<Explose>();
}
FreezeExplose* Burst(Range& range, const Vector3& at) {
  return Place(range, content::FreezeExplosePrefab(), at)->GetComponent<FreezeExplose>();
}

}  // namespace

TEST(ArrowBoxTest, AnArrowHitHandsOverTheBoxsArrowShowsItsBurstAndRemovesIt) {
  struct Case {
    ArrowType box;
    const platform::Prefab& shot;
    const char* arrow;
    const char* burst;  // null: none
  };
  // Each row pairs a box with a shot, the arrow the bow must hold afterwards and the one burst
  // that must start. The Default row hands over the common arrow and expects no burst.
  const Case cases[] = {
      {ArrowType::Fire, content::CommonArrowPrefab(), "FireArrow", "FireBoxFx"},
      {ArrowType::Freeze, content::CommonArrowPrefab(), "FreezeArrow", "IceBoxFx"},
      {ArrowType::Explose, content::CommonArrowPrefab(), "ExploseArrow", "ExploseBoxFx"},
      // A freezing arrow opens a box through its freeze alone.
      {ArrowType::Fire, content::FreezeArrowPrefab(), "FireArrow", "FireBoxFx"},
      {ArrowType::Default, content::CommonArrowPrefab(), "CommonArrow", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arrow) + " from a shot of " + c.shot.name);
    // A new range for each row, so that neither the arrow handed over nor a burst still playing
    // carries into the next.
    Range range;
    platform::GameObject* box = Place(range, content::ArrowBoxPrefab(c.box), Vector3(0, 0, 8));
    // The hit destroys the box, after which the raw pointer may not be used; the Ref can still be
    // asked.
    const platform::Ref<platform::GameObject> boxAlive(box);
    Interactions hits;
    hits.Watch(range, box->GetComponent<ArrowBox>());
    // Counted before the shot, so that the check below sees only what this hit started.
    std::map<std::string, int> before;
    for (const char* fx : {"FireBoxFx", "IceBoxFx", "ExploseBoxFx"})
      before[fx] = Playing(range.world, fx);
    // The shot flies six units along z at a height of 0.35, straight at the box standing at z = 8.
    Flight* f = range.Shoot(c.shot, Vector3(0, 0.35f, 2), Vector3(0, 0.35f, 8));
    ASSERT_TRUE(range.RunUntilEnded(*f, 1.0f));
    EXPECT_EQ(hits.count(), 1);
    EXPECT_EQ(range.player->PlayerShoot()->CurrentArrow().name, c.arrow);
    // The expected difference is a bool compared with a count: for a Fire box, 1 for "FireBoxFx"
    // and 0 for the other two. `c.burst` is tested first because a string can't be compared with a
    // null pointer.
    for (const char* fx : {"FireBoxFx", "IceBoxFx", "ExploseBoxFx"})
      EXPECT_EQ(Playing(range.world, fx) - before[fx], c.burst && std::string(fx) == c.burst) << fx;
    EXPECT_FALSE(boxAlive) << "the box is gone at the end of the frame";
  }
}

TEST(ArrowBoxTest, BlastsAndFreezingBurstsLeaveABoxWhereItIs) {
  Range range;
  platform::GameObject* box =
      Place(range, content::ArrowBoxPrefab(ArrowType::Explose), Vector3(0, 0, 8));
  const platform::Ref<platform::GameObject> boxAlive(box);
  Interactions hits;
  hits.Watch(range, box->GetComponent<ArrowBox>());
  // The arrow's name is kept, so a box that handed its arrow over without breaking would also be
  // noticed.
  const std::string before = range.player->PlayerShoot()->CurrentArrow().name;
  // Half a unit from the box with a radius of 3, so distance can't be what spares it.
  Blast(range, Vector3(0.5f, 0.3f, 8))->Activate(5, 3.0f, nullptr);
  Burst(range, Vector3(0.5f, 0.3f, 8))->Activate(3.0f, 3.0f, nullptr);
  // Waiting half a second also catches a removal that takes effect only at the end of a frame.
  range.Run(0.5f);
  ASSERT_TRUE(boxAlive);
  EXPECT_EQ(hits.count(), 0);
  EXPECT_EQ(range.player->PlayerShoot()->CurrentArrow().name, before);
}

TEST(DynamiteTest, TwoDynamitesInReachChainInOneFrameAndEachExplodesOnce) {
  Range range;
  platform::GameObject* first = Place(range, content::DynamitePrefab(), Vector3(0, 0, 8));
  platform::GameObject* second = Place(range, content::DynamitePrefab(), Vector3(2.5f, 0, 8));
  // Near both: hit by each blast.
  SpyTarget* between = range.Box(Vector3(1.25f, 0.3f, 9), Vector3(0.3f, 0.3f, 0.3f), true)
                           ->GetComponent<SpyTarget>();
  // Both dynamites are destroyed by the chain, so their end can only be read through Refs.
  const platform::Ref<platform::GameObject> firstAlive(first), secondAlive(second);
  Interactions a, b;
  a.Watch(range, first->GetComponent<Dynamite>());
  b.Watch(range, second->GetComponent<Dynamite>());
  Flight* f = range.Shoot(content::CommonArrowPrefab(), Vector3(0, 0.25f, 2), Vector3(0, 0.25f, 8));
  ASSERT_TRUE(range.RunUntilEnded(*f, 1.0f));
  // The arrow sets off the first (a = 1), whose blast reaches the second (b = 1). The second's
  // blast comes back to the first (a = 2), which has already exploded and makes no third blast.
  // Without that rule the two would set each other off without end.
  EXPECT_EQ(a.count(), 2) << "shot, then reached by the second blast";
  EXPECT_EQ(b.count(), 1);
  ASSERT_FALSE(b.frames.empty());
  // endFrame is the frame in which the arrow's flight ended, so both comparisons tie the whole
  // chain to the moment of the hit.
  EXPECT_EQ(a.frames.front(), f->endFrame);
  EXPECT_EQ(b.frames.front(), f->endFrame) << "the same frame";
  // The blast copies outlive the dynamites, so they can still be counted after the chain.
  EXPECT_EQ(Count<ExploseWithAftermath>(range.world), 2) << "one blast each";
  // The spy stands 1.25 units to the side of each dynamite and one unit in front, about 1.6 units
  // from both and so within reach of either blast.
  ASSERT_EQ(between->hits.size(), 2u) << "damaged once by each blast";
  for (const SpyTarget::Hit& hit : between->hits) {
    EXPECT_EQ(hit.damage, content::kDynamiteDamage);
    // The damage counts as the blast's, even though an arrow began the chain.
    EXPECT_FALSE(hit.byArrow);
  }
  EXPECT_FALSE(firstAlive) << "gone at the end of the frame";
  EXPECT_FALSE(secondAlive);
}

TEST(DynamiteTest, DynamiteOutOfReachStaysAndAFreezingBurstSetsItOff) {
  Range range;
  // Eight units from the other one, so that the nearer blast can't reach it and it is left for the
  // freezing burst.
  platform::GameObject* far = Place(range, content::DynamitePrefab(), Vector3(8, 0, 8));
  platform::GameObject* near = Place(range, content::DynamitePrefab(), Vector3(0, 0, 8));
  range.world.Frame(kFrame);
  // Damaged directly, with no arrow in flight, so the state can be read on the next line.
  near->GetComponent<Dynamite>()->GetDamage(1, true);
  EXPECT_TRUE(near->GetComponent<Dynamite>()->Explosed());
  EXPECT_FALSE(far->GetComponent<Dynamite>()->Explosed()) << "8 units is beyond 5";
  // The burst stands one unit in front of the far dynamite. No frame runs before the check, so the
  // hit has to be dealt within Activate() itself.
  Burst(range, Vector3(8, 0.3f, 7))->Activate(2.0f, 3.0f, nullptr);
  EXPECT_TRUE(far->GetComponent<Dynamite>()->Explosed());
}

TEST(ExploseTest, ABlastSparesItsOwnersColliderButNotTheRestOfItsTree) {
  Range range;
  // The owner carries both a collider and a spy, so it would record a hit if it were not spared.
  platform::GameObject* owner = range.Box(Vector3(0, 1, 8), Vector3(0.5f, 0.5f, 0.5f), true);
  // A damageable collider under the owner, and a bare collider under a damageable parent.
  platform::GameObject* limb = range.world.CreateGameObject("Limb", &owner->transform());
  // Only 0.6 units from the blast's centre and well inside the radius of 2. Being the owner's
  // child must not protect it.
  limb->transform().SetLocalPosition(Vector3(0.6f, 0, 0));
  limb->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.3f));
  limb->AddComponent<SpyTarget>();
  platform::GameObject* parent = range.world.CreateGameObject("Parent");
  parent->transform().SetPosition(Vector3(-1, 1, 8));
  // The parent has a spy but no collider and its child a collider but no spy, so a hit noted here
  // would mean that the blast searches upwards from the collider.
  parent->AddComponent<SpyTarget>();
  platform::GameObject* bare = range.world.CreateGameObject("Bare", &parent->transform());
  bare->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.3f));
  range.world.Frame(kFrame);

  Explose* blast = Blast(range, Vector3(0, 1, 8));
  // Passes the collider itself as the owner, which is why the exception covers that one collider
  // and not the objects below it.
  blast->Activate(3, 2.0f, owner->GetComponent<platform::Collider>());
  EXPECT_FLOAT_EQ(blast->Radius(), 2.0f);
  EXPECT_TRUE(owner->GetComponent<SpyTarget>()->hits.empty()) << "the owner's collider";
  // Exactly one hit: a collider in reach is damaged once per blast.
  ASSERT_EQ(limb->GetComponent<SpyTarget>()->hits.size(), 1u);
  EXPECT_EQ(limb->GetComponent<SpyTarget>()->hits[0].damage, 3);
  EXPECT_FALSE(limb->GetComponent<SpyTarget>()->hits[0].byArrow);
  EXPECT_TRUE(parent->GetComponent<SpyTarget>()->hits.empty())
      << "only a collider's own object takes the hit";
  // With no owner, the first one is hit too.
  Blast(range, Vector3(0, 1, 8))->Activate(3, 2.0f, nullptr);
  // The one hit comes from the second blast, which was given no owner to spare.
  EXPECT_EQ(owner->GetComponent<SpyTarget>()->hits.size(), 1u);
}

TEST(ExploseTest, ExplosionCopiesLiveTheirEffectsDurationPlusOneSecond) {
  struct Case {
    const char* name;
    float particles;
    float aftermath;  // < 0: none
    bool freeze;
    float lifetime;
  };
  // The lifetime is the longer of the two durations plus one second. Particles of 2 s with an
  // aftermath of 4 s give 5 s, and so do 4 s with 2 s; a rule that looked at only one of them
  // would fail one of these rows.
  const Case cases[] = {
      {"blast", 2.0f, -1.0f, false, 3.0f},
      {"blast with a longer aftermath", 2.0f, 4.0f, false, 5.0f},
      {"blast with a shorter aftermath", 4.0f, 2.0f, false, 5.0f},
      {"freezing burst", 2.0f, -1.0f, true, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Range range;
    // The row is captured by value, so the prefab holds its own copy of the durations.
    const platform::Prefab prefab{c.name, [c](platform::World& w) {
                                    platform::GameObject* root = w.CreateGameObject("Blast");
                                    auto* ps = root->AddComponent<platform::ParticleSystem>();
                                    ps->main.duration = c.particles;
                                    ps->main.loop = false;
                                    if (c.freeze) {
                                      root->AddComponent<FreezeExplose>(ps);
                                    } else if (c.aftermath >= 0.0f) {
                                      platform::GameObject* smoke =
                                          w.CreateGameObject("Smoke", &root->transform());
                                      auto* after = smoke->AddComponent<platform::ParticleSystem>();
                                      after->main.duration = c.aftermath;
                                      after->main.loop = false;
                                      // The aftermath doesn't start by itself, so finding it
                                      // playing further down shows that Activate() started it.
                                      after->main.playOnEnable = false;
                                      root->AddComponent<ExploseWithAftermath>(ps, after);
                                    } else {
                                      root->AddComponent<Explose>(ps);
                                    }
                                    return root;
                                  }};
    platform::GameObject* copy = Place(range, prefab, Vector3(0, 5, 0));
    // The copy destroys itself during the run, so the loop below has to ask a Ref.
    platform::Ref<platform::GameObject> alive(copy);
    const double activatedAt = range.now();
    if (c.freeze) {
      copy->GetComponent<FreezeExplose>()->Activate(1.0f, 1.0f, nullptr);
    } else {
      // This also finds an ExploseWithAftermath, so all the rows that don't freeze go through the
      // same call.
      copy->GetComponent<Explose>()->Activate(1, 1.0f, nullptr);
      if (auto* after = copy->GetComponent<ExploseWithAftermath>()) {
        EXPECT_TRUE(after->Aftermath()->isPlaying()) << "the aftermath starts at once";
      }
    }
    // The extra second is only a limit for a copy that fails to go away; the run ends as soon as
    // the Ref is dead.
    ASSERT_TRUE(range.RunUntil(c.lifetime + 1.0f, [&] { return !alive; }));
    // Two frames of tolerance, about 0.03 s, because the end is only noticed on whole frames.
    EXPECT_NEAR(range.now() - activatedAt, c.lifetime, 2.0 * kFrame);
  }
}

TEST(ExploseTest, TheTemplatesLifetimesFollowTheirEffects) {
  Range range;
  EXPECT_FLOAT_EQ(
      Place(range, content::ExplosePrefab(), Vector3(0, 5, 0))->GetComponent<Explose>()->Lifetime(),
      content::kExploseDuration + 1.0f);
  // The shipped aftermath sets the lifetime here, so it has to last at least as long as the blast
  // it follows. Shortening it below that would break this line.
  EXPECT_FLOAT_EQ(Place(range, content::ExploseWithAftermathPrefab(), Vector3(0, 5, 0))
                      ->GetComponent<Explose>()
                      ->Lifetime(),
                  content::kAftermathDuration + 1.0f);
  EXPECT_FLOAT_EQ(Place(range, content::FreezeExplosePrefab(), Vector3(0, 5, 0))
                      ->GetComponent<FreezeExplose>()
                      ->Lifetime(),
                  content::kFreezeExploseDuration + 1.0f);
}

// The blasts and the freezing burst are built from their entries in content/variants.json.
TEST(ExploseTest, TheBlastsWearTheLooksOfTheVariantsFile) {
  // The expected values come from the same data the prefabs are built from, so a change of look in
  // the file needs no change here.
  const content::Variants& shipped = content::Variants::Shipped();
  // `e`'s values on the particle system of `go` (or of its child `child`).
  const auto expectLook = [](platform::GameObject* go, const char* child,
                             const content::EffectParticlesVariant& e) {
    // Names the object before `go` is moved to the child, so a failure tells which of the effects
    // is wrong.
    SCOPED_TRACE(child ? child : go->name());
    // The child is taken to exist: renaming "Sparks", "Smoke" or "Shards" in a prefab breaks this
    // lookup.
    if (child) go = &go->transform().Find(child)->gameObject();
    auto* ps = go->GetComponent<platform::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // An entry works in one of two ways: a positive `burst` gives a single burst of that many
    // particles, otherwise there is no burst and `rate` emits steadily.
    if (e.burst > 0) {
      ASSERT_EQ(ps->emission.bursts.size(), 1u);
      EXPECT_EQ(ps->emission.bursts[0].count, e.burst);
    } else {
      EXPECT_TRUE(ps->emission.bursts.empty());
      EXPECT_FLOAT_EQ(ps->emission.rateOverTime, e.rate);
    }
    // Only one end of each range is compared, the longest lifetime and the lowest speed.
    EXPECT_FLOAT_EQ(ps->main.startLifetimeMax, e.lifetimeMax);
    EXPECT_FLOAT_EQ(ps->main.startSpeedMin, e.speedMin);
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime.end, e.sizeEnd);
    EXPECT_FLOAT_EQ(ps->shape.radius, e.radius);
    EXPECT_EQ(ps->colorOverLifetime.start, e.from);
    EXPECT_EQ(ps->colorOverLifetime.end, e.to);
    // Both sides are bools, so a system that streaks without being told to fails as well.
    EXPECT_EQ(ps->render.mode == platform::ParticleRenderMode::StretchedBillboard, e.streaks);
  };
  const auto flashOf = [](platform::GameObject* go) {
    return go->transform()
        .Find("Flash")
        ->gameObject()
        .GetComponent<platform::ParticleSystem>()
        ->main.startColor;
  };
  Range range;
  platform::GameObject* blast = Place(range, content::ExplosePrefab(), Vector3(0, 5, 0));
  expectLook(blast, nullptr, shipped.blast.fireball);
  expectLook(blast, "Sparks", shipped.blast.sparks);
  EXPECT_EQ(flashOf(blast), shipped.blast.flash);
  platform::GameObject* dynamite =
      Place(range, content::ExploseWithAftermathPrefab(), Vector3(0, 5, 0));
  expectLook(dynamite, "Smoke", shipped.blast.smoke);
  platform::GameObject* burst = Place(range, content::FreezeExplosePrefab(), Vector3(0, 5, 0));
  expectLook(burst, nullptr, shipped.freezeBurst.cloud);
  expectLook(burst, "Shards", shipped.freezeBurst.shards);
  EXPECT_EQ(flashOf(burst), shipped.freezeBurst.flash);
}

namespace {

// `mean` is the average distance of the pieces from a centre on the ground plane; `moved` counts
// those that left their start position.
struct Spread {
  float mean = 0.0f;
  int moved = 0;
};

// `start` needs one position per piece in the order of ObjectParts(); left empty, `moved` stays 0.
// The mean divides by the number of pieces, so there has to be at least one.
Spread SpreadOf(const Destruction& d, const Vector3& centre,
                const std::vector<Vector3>& start = {}) {
  Spread s;
  const auto& parts = d.ObjectParts();
  for (size_t i = 0; i < parts.size(); ++i) {
    const Vector3 p = parts[i]->transform().position();
    // Height is left out, so pieces that merely drop to the floor don't count as flying apart.
    s.mean += math::Distance(Vector3(p.x, 0, p.z), Vector3(centre.x, 0, centre.z));
    // Here the full distance counts, height included, and 0.05 units lets small settling movements
    // pass.
    if (!start.empty() && math::Distance(p, start[i]) > 0.05f) ++s.moved;
  }
  s.mean /= static_cast<float>(parts.size());
  return s;
}

}  // namespace

TEST(BreakableTest, ABreakableBreaksAtTheFirstHitAndItsPiecesFlyApartOnce) {
  for (const platform::Prefab* prefab : {&content::CratePrefab(), &content::BarrelPrefab()}) {
    SCOPED_TRACE(prefab->name);
    Range range;
    const Vector3 at(0, 0, 8);
    platform::GameObject* prop = Place(range, *prefab, at);
    auto* breakable = prop->GetComponent<BreakableObject>();
    Interactions hits;
    hits.Watch(range, breakable);
    // The broken version is part of the prop from the start and only waits switched off, so its
    // pieces can be measured before the hit.
    platform::GameObject* broken = breakable->BrokenObject();
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->activeSelf());
    Destruction* destruction = broken->GetComponent<Destruction>();
    ASSERT_NE(destruction, nullptr);
    ASSERT_GE(destruction->ObjectParts().size(), 6u);
    // Taken while the pieces are still inactive, so these are their places in the whole prop.
    std::vector<Vector3> start;
    for (const auto& part : destruction->ObjectParts())
      start.push_back(part->transform().position());
    const float before = SpreadOf(*destruction, at).mean;

    Flight* f = range.Shoot(content::CommonArrowPrefab(), Vector3(0, 0.5f, 2), Vector3(0, 0.5f, 8));
    ASSERT_TRUE(range.RunUntilEnded(*f, 1.0f));
    EXPECT_EQ(hits.count(), 1);
    // The whole and the broken look swap: one goes off in the same hit that switches the other on.
    EXPECT_FALSE(breakable->Object()->activeSelf());
    EXPECT_TRUE(broken->activeSelf());
    range.Run(0.4f);
    const Spread flying = SpreadOf(*destruction, at, start);
    EXPECT_EQ(flying.moved, static_cast<int>(start.size())) << "every piece moved";
    EXPECT_GT(flying.mean, before + 0.4f) << "the pieces flew apart";

    // Settled; another hit raises OnInteract again but throws nothing.
    range.Run(4.0f);
    // The second measurement needs new start positions, since the old ones would count every piece
    // from the first flight as moved.
    std::vector<Vector3> settled;
    for (const auto& part : destruction->ObjectParts())
      settled.push_back(part->transform().position());
    // Called directly because the whole version is switched off by now. The event still has to
    // come, bringing the count to 2.
    breakable->GetDamage(1, false);
    EXPECT_EQ(hits.count(), 2);
    range.Run(0.4f);
    // One piece may still slip a little by itself; a second push would move more than one.
    EXPECT_LT(SpreadOf(*destruction, at, settled).moved, 2) << "pushed a second time";
    EXPECT_TRUE(broken->activeSelf());
  }
}

TEST(BreakableTest, ABreakableWithoutABrokenVersionDisappearsAndBurstsBreakToo) {
  Range range;
  platform::GameObject* prop = range.world.CreateGameObject("Vase");
  prop->transform().SetPosition(Vector3(0, 0.5f, 8));
  prop->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.5f));
  platform::GameObject* look = range.world.CreateGameObject("Look", &prop->transform());
  // The component gets the child "Look" to hide and null for the broken version, so a hit has
  // nothing to show in its place.
  auto* breakable = prop->AddComponent<BreakableObject>(look, nullptr);
  breakable->GetDamage(1, true);
  EXPECT_FALSE(look->activeSelf());

  // Blasts and freezing bursts break props as arrows do.
  platform::GameObject* crate = Place(range, content::CratePrefab(), Vector3(5, 0, 8));
  // Crate and barrel stand ten units apart, so neither explosion can break the other's prop.
  platform::GameObject* barrel = Place(range, content::BarrelPrefab(), Vector3(-5, 0, 8));
  range.world.Frame(kFrame);
  Blast(range, Vector3(5, 0.5f, 7))->Activate(1, 2.0f, nullptr);
  Burst(range, Vector3(-5, 0.5f, 7))->Activate(2.0f, 3.0f, nullptr);
  // Read straight after Activate() with no frame between, so the swap has to happen within the
  // hit.
  EXPECT_TRUE(crate->GetComponent<BreakableObject>()->BrokenObject()->activeSelf());
  EXPECT_TRUE(barrel->GetComponent<BreakableObject>()->BrokenObject()->activeSelf());
}

TEST(BreakableTest, RandomPushCentresMoveOnlyAcrossTheWorldsXAndY) {
  Range range;
  std::vector<platform::RigidBody*> pieces;
  std::vector<platform::GameObject*> roots;
  for (int i = 0; i < 6; ++i) {
    // One piece per broken version, right at its centre: the push points away from a
    // centre moved by (a, b, 0).
    platform::GameObject* root = range.world.CreateGameObject("Broken");
    root->transform().SetPosition(Vector3(4.0f * static_cast<float>(i), 10, 20));
    platform::GameObject* piece = range.world.CreateGameObject("Piece", &root->transform());
    auto* rb = piece->AddComponent<platform::RigidBody>();
    // Without gravity, any speed along y comes from the push alone.
    rb->SetUseGravity(false);
    rb->SetMass(0.5f);
    pieces.push_back(rb);
    Destruction::Settings push;
    push.force = 100.0f;
    push.radius = 3.0f;
    // Moves the centre of the push by a random amount; without it the centre would coincide with
    // the piece and give no direction.
    push.randomDirection = true;
    root->AddComponent<Destruction>(std::vector<platform::RigidBody*>{rb}, push);
    // Switched off before a frame runs, because it is the switching on that throws the pieces, as
    // when a prop breaks.
    root->SetActive(false);
    roots.push_back(root);
  }
  for (platform::GameObject* root : roots)
    root->SetActive(true);
  range.Run(0.1f);
  std::vector<Vector3> directions;
  for (platform::RigidBody* rb : pieces) {
    const Vector3 v = rb->velocity();
    // The centre moves by (a, b, 0) from the piece, so the push away from it has no part along z.
    EXPECT_NEAR(v.z, 0.0f, 1e-4f) << "pushed along z";
    // A piece at rest has no direction to compare, so this has to hold for the count below to mean
    // anything.
    EXPECT_GT(std::hypot(v.x, v.y), 0.1f) << "not pushed";
    directions.push_back(math::SafeNormalize(v));
  }
  int alike = 0;
  // Compares each of the 15 pairs once. A dot product above 0.999 means less than about 2.6
  // degrees apart, which would suggest that two pieces shared one random centre.
  for (size_t i = 0; i < directions.size(); ++i)
    for (size_t k = i + 1; k < directions.size(); ++k)
      if (glm::dot(directions[i], directions[k]) > 0.999f) ++alike;
  EXPECT_EQ(alike, 0) << "each piece gets its own centre";
}

TEST(FireTest, FlamesDamageOnlyInteractiveObjectsTheyTouch) {
  // The range starts with one standing enemy, which becomes watches[0].
  Range range({StandingAt(Vector3(-6, 0, 10))});
  const platform::Ref<platform::GameObject> dynamiteAlive(
      Place(range, content::DynamitePrefab(), Vector3(6, 0, 8)));
  // The four targets stand several units from each other, so each one meets only its own flame.
  platform::GameObject* crate = Place(range, content::CratePrefab(), Vector3(0, 0, 8));
  SpyTarget* spy =
      range.Box(Vector3(0, 0.3f, 14), Vector3(0.4f, 0.4f, 0.4f), true)->GetComponent<SpyTarget>();
  enemy_test::Watch& w = range.watches[0];
  Interactions crateHits;
  crateHits.Watch(range, crate->GetComponent<BreakableObject>());
  // Runs before any flame exists, so the counts below belong to the flames.
  range.Run(0.2f);
  // Flames next to each.
  for (const Vector3& at :
       {Vector3(6.5f, 0, 8), Vector3(0.6f, 0, 8), Vector3(0, 0, 14.5f), Vector3(-6, 0, 10.3f)})
    Place(range, content::FirePrefab(), at);
  // The flames lie 0.3 to 0.6 units from the centres of their targets, so each one touches; what
  // differs is only the kind of object.
  range.Run(0.2f);
  EXPECT_FALSE(dynamiteAlive) << "the dynamite went off";
  // Exactly one event, although the flame has been touching the crate for several frames.
  EXPECT_EQ(crateHits.count(), 1);
  EXPECT_TRUE(crate->GetComponent<BreakableObject>()->BrokenObject()->activeSelf());
  // The spy can take damage, so an empty list shows that the flame picks its targets by kind and
  // not by whether they can be hurt.
  EXPECT_TRUE(spy->hits.empty()) << "damageable but not a prop";
  EXPECT_FALSE(w.enemy->IsAttacked()) << "enemies walk through flames unhurt";
}

TEST(PropTemplatesTest, LevelFilesFindEveryPropByNameAndNothingElse) {
  Range range;
  struct Case {
    const char* name;
    bool breakable;
    bool dynamite;
    bool box;
  };
  // These names are what level files refer to, so renaming one here and in the lookup also means
  // changing the levels.
  const Case cases[] = {
      {"FireArrowBox", false, false, true},    {"FreezeArrowBox", false, false, true},
      {"ExploseArrowBox", false, false, true}, {"CommonArrowBox", false, false, true},
      {"Crate", true, false, false},           {"Barrel", true, false, false},
      {"Dynamite", false, true, false},        {"Fire", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Prefab* prefab = content::PropPrefabByName(c.name);
    ASSERT_NE(prefab, nullptr);
    platform::GameObject* prop = Place(range, *prefab, Vector3(0, 0, 20));
    // Each kind is compared in both directions, so a crate that also carried a Dynamite would fail
    // too. "Fire" has none of the three but still needs a collider.
    EXPECT_EQ(prop->GetComponent<BreakableObject>() != nullptr, c.breakable);
    EXPECT_EQ(prop->GetComponent<Dynamite>() != nullptr, c.dynamite);
    EXPECT_EQ(prop->GetComponent<ArrowBox>() != nullptr, c.box);
    EXPECT_NE(prop->GetComponent<platform::Collider>(), nullptr) << "arrows can strike it";
    // All the props are placed at the same spot, so each one is removed before the next.
    range.world.Destroy(prop);
  }
  // The lookup respects upper and lower case: "Crate" is known, "crate" is not.
  EXPECT_EQ(content::PropPrefabByName("crate"), nullptr);
  EXPECT_EQ(content::PropPrefabByName(""), nullptr);
}

TEST(PropTemplatesTest, ABoxWithoutAnArrowLeavesTheBowAsItIs) {
  Range range;
  // The bow gets a special arrow first, so a fall back to the common one would be noticed.
  range.player->PlayerShoot()->GiveArrow(content::FireArrowPrefab());
  platform::GameObject* go = range.world.CreateGameObject("EmptyBox");
  go->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.5f));
  // An empty prefab stands for a box without an arrow, while the burst key is still a valid one.
  auto* box = go->AddComponent<ArrowBox>(platform::Prefab{}, PoolType::FireBox);
  box->GetDamage(1, true);
  EXPECT_EQ(range.player->PlayerShoot()->CurrentArrow().name, "FireArrow");
}

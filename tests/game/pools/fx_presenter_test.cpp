// The effect pools: the seven holders in order, effects going back by themselves at the
// first one-second check after their particles are gone, and the body-part burst coming
// back out with the look it was made with.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/prefabs/fx_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "game/pools/enemy_part_fx_pool.h"
#include "game/pools/fx_presenter.h"
#include "game/pools/pool_manager.h"
#include "platform/core/debug_log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"

using platform::GameObject;
using platform::ParticleSystem;
using platform::Vector3;
using testing::ElementsAre;

namespace {

// Run() turns seconds into frames at 60 per second, so this step has to stay a sixtieth of a
// second for its durations to hold.
constexpr float kFrame = 1.0f / 60.0f;

// Emits for two seconds; the last particles live 0.3 s, so it stops about 2.3 s after
// it starts.
platform::Prefab LingeringSpark() {
  return {"LingeringSpark", [](platform::World& w) {
            GameObject* go = w.CreateGameObject("LingeringSpark");
            auto* ps = go->AddComponent<ParticleSystem>();
            // A looping effect would not stop, and the check would then never find it finished.
            ps->main.loop = false;
            ps->main.duration = 2.0f;
            ps->main.SetStartLifetime(0.3f);
            ps->emission.rateOverTime = 30.0f;
            // The copy goes back to the pool named by this key, so it has to match the record the
            // prefab is put in, here enemyHitFx.
            go->AddComponent<FxPool>(PoolType::EnemyHit);
            return go;
          }};
}

// `fx` and `manager` are null until Build() has loaded the scene, so each test calls Build()
// before anything else.
struct FxFixture : testing::Test {
  platform::World world;
  FxPresenter* fx = nullptr;
  PoolManager* manager = nullptr;

  void Build(FxPresenter::Records records) {
    // The records are captured by value, so the registered builder doesn't depend on Build()'s
    // parameter staying alive.
    world.RegisterScene("Arena", [records](platform::World& w, platform::Scene&) {
      w.CreateGameObject("Effects")->AddComponent<FxPresenter>(records);
    });
    // An ASSERT in a helper leaves only the helper: after a failed load the test itself goes on
    // with null pointers.
    ASSERT_TRUE(world.LoadSceneImmediate("Arena"));
    fx = FxPresenter::Instance();
    manager = PoolManager::Instance();
  }
  // Dereferences without a check, and FindPool() gives null for a key without a pool. Use
  // FindPool() directly where the pool may be absent.
  Pool& PoolOf(PoolType type) const { return *manager->FindPool(type); }
  // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.15 s gives 9.5, so 9 frames,
  // even if the product falls just short of 9.
  void Run(float seconds) { world.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }
};

}  // namespace

TEST_F(FxFixture, SevenHoldersAppearUnderThePoolsRootInOrder) {
  Build(content::StandardFxRecords());
  GameObject* pools = world.Find("[POOLS]");
  ASSERT_NE(pools, nullptr);
  std::vector<std::string> names;
  for (platform::Transform* child : pools->transform().children())
    names.push_back(child->gameObject().name());
  EXPECT_THAT(
      names, ElementsAre("Pool:EnemyBodyPart", "Pool:EnemyHit", "Pool:EnemyHeadshot", "Pool:IceBox",
                         "Pool:FireBox", "Pool:ExploseBox", "Pool:GunShoot"));
  const FxPresenter::Records& r = fx->records();
  const std::pair<PoolType, const FxPoolData*> expected[] = {
      {PoolType::EnemyBodyPart, &r.enemyBodyPartFx},
      {PoolType::EnemyHit, &r.enemyHitFx},
      {PoolType::EnemyHeadshot, &r.enemyHeadshotFx},
      {PoolType::IceBox, &r.iceBoxFx},
      {PoolType::FireBox, &r.fireBoxFx},
      {PoolType::ExploseBox, &r.exploseBoxFx},
      {PoolType::GunShoot, &r.gunShootFx}};
  for (const auto& [type, record] : expected) {
    const Pool& pool = PoolOf(type);
    // The stack holds only idle copies. Nothing has been spawned yet, so it must hold the record's
    // whole start amount.
    EXPECT_EQ(pool.poolObjectsStack().size(), static_cast<size_t>(record->StartSpawnAmount))
        << PoolTypeName(type);
    // The list holds each copy, idle or in use, and a copy with the wrong key would end up in
    // another effect's pool.
    for (const auto& copy : pool.poolObjectsList()) {
      auto* back = copy->GetComponent<FxPool>();
      ASSERT_NE(back, nullptr) << PoolTypeName(type);
      EXPECT_EQ(back->GetPoolType(), type) << "a template must return to its own pool";
      EXPECT_NE(back->GetParticleSystem(), nullptr);
    }
  }
  // Indexing [0] relies on the shipped record making at least one body-part copy at the start.
  EXPECT_NE(PoolOf(PoolType::EnemyBodyPart).poolObjectsList()[0]->GetComponent<EnemyPartFxPool>(),
            nullptr);
}

TEST_F(FxFixture, AnEffectGoneAfter2Point3SecondsReturnsAtTheThreeSecondCheck) {
  FxPresenter::Records records;
  // A start amount of 0 still makes the pool but leaves it empty, so the first spawn has to take
  // the growing path.
  records.enemyHitFx = {LingeringSpark(), 0};
  Build(records);
  EXPECT_TRUE(PoolOf(PoolType::EnemyHit).poolObjectsList().empty()) << "start amount 0";
  fx->SpawnEnemyHitFx(Vector3(0, 1, 0), platform::math::Identity());
  Pool& pool = PoolOf(PoolType::EnemyHit);
  ASSERT_EQ(pool.poolObjectsList().size(), 5u) << "the first spawn makes five";
  // Five made, one handed out, four idle.
  EXPECT_EQ(pool.poolObjectsStack().size(), 4u);
  // The newest copy lies on top of the stack, so the one just handed out is the last in the list.
  GameObject* spark = pool.poolObjectsList().back().get();
  auto* particles = spark->GetComponent<ParticleSystem>();
  ASSERT_TRUE(particles->isPlaying());

  // Negative means "not stopped yet", so only the first stopped frame is recorded.
  float stoppedAt = -1.0f;
  const float spawnedAt = world.clock().time;
  // 175 frames are 2.92 s. The check at 2 s still finds particles alive, and they are gone at
  // about 2.3 s, but the copy must stay active until the check at 3 s.
  for (int frame = 0; frame < 175; ++frame) {  // to 2.92 s
    world.Frame(kFrame);
    if (stoppedAt < 0.0f && particles->isStopped()) stoppedAt = world.clock().time - spawnedAt;
    ASSERT_TRUE(spark->activeSelf()) << "returned too early at frame " << frame;
  }
  EXPECT_GT(stoppedAt, 2.0f);
  EXPECT_LT(stoppedAt, 2.5f);
  // Nine more frames make 184, about 3.07 s, just past the third check.
  Run(0.15f);
  EXPECT_FALSE(spark->activeSelf());
  EXPECT_EQ(pool.poolObjectsStack().size(), 5u);
  EXPECT_EQ(pool.poolObjectsStack().back().get(), spark);
  EXPECT_EQ(spark->transform().parent(), &pool.parentPool()->transform());
  // This effect's loop is the only routine left to count, so zero shows that it doesn't keep
  // running on an idle copy.
  EXPECT_EQ(world.activeRoutineCount(), 0) << "the check loop ended with the return";
}

TEST_F(FxFixture, ABodyPartBurstComesBackWithTheScaleAndMaterialItWasMadeWith) {
  FxPresenter::Records records;
  records.enemyBodyPartFx = {content::EnemyBodyPartFxPrefab(), 1};
  Build(records);
  ParticleSystem* burst = fx->SpawnEnemyBodyPartFx(Vector3(0, 1, 0), platform::math::Identity());
  ASSERT_NE(burst, nullptr);
  // The look is read before the test alters it, as the values the reused copy must show again.
  const Vector3 madeScale = burst->transform().localScale();
  const platform::MaterialPtr madeMaterial = burst->render.material;
  ASSERT_NE(madeMaterial, nullptr);

  // What the torn-off part does with it.
  burst->transform().SetLocalScale(madeScale * 2.5f);
  // Both scale and material now differ from the made look, so a reset that forgot either one would
  // show below.
  burst->render.material = platform::Material::Create("Flesh", platform::Color(0.9f, 0.6f, 0.5f));
  burst->Play();
  Run(3.0f);
  ASSERT_FALSE(burst->gameObject().activeSelf()) << "the burst stops by itself";

  ParticleSystem* again = fx->SpawnEnemyBodyPartFx(Vector3(2, 1, 0), platform::math::Identity());
  // The pool was made with one copy and that copy is back, so no growth is needed. The comparisons
  // below only mean something if this is the same object.
  ASSERT_EQ(again, burst) << "the same copy, last in first out";
  EXPECT_EQ(again->transform().localScale(), madeScale);
  EXPECT_EQ(again->render.material, madeMaterial);
}

TEST_F(FxFixture, EveryShippedEffectPlaysStopsAndGoesBackToItsPool) {
  Build(content::StandardFxRecords());
  const auto identity = platform::math::Identity();
  // Only the body-part burst is started by hand here; the other six are spawned and left to
  // themselves.
  fx->SpawnEnemyBodyPartFx(Vector3(0.0f), identity)->Play();
  fx->SpawnEnemyHitFx(Vector3(0.0f), identity);
  fx->SpawnEnemyHeadshotFx(Vector3(0.0f), identity);
  fx->SpawnIceBoxFx(Vector3(0.0f), identity);
  fx->SpawnFireBoxFx(Vector3(0.0f), identity);
  fx->SpawnExploseBoxFx(Vector3(0.0f), identity);
  ASSERT_NE(fx->SpawnGunShootFx(Vector3(0.0f), identity), nullptr);
  // The longest: a part burst's pieces lie up to 2.4 s, then the once-a-second check.
  Run(3.5f);
  for (PoolType type :
       {PoolType::EnemyBodyPart, PoolType::EnemyHit, PoolType::EnemyHeadshot, PoolType::IceBox,
        PoolType::FireBox, PoolType::ExploseBox, PoolType::GunShoot}) {
    const Pool& pool = PoolOf(type);
    // Equal sizes mean that no copy is still out, however many the pool started with or grew to.
    EXPECT_EQ(pool.poolObjectsStack().size(), pool.poolObjectsList().size()) << PoolTypeName(type);
  }
}

TEST_F(FxFixture, AnEffectWhosePoolIsMissingSwitchesItselfOffInsteadOfLingering) {
  // Default records still give a presenter and its seven pools, but none of them has the key
  // Smoke.
  Build(FxPresenter::Records{});
  platform::Prefab stray;
  stray.name = "Stray";
  stray.build = [](platform::World& w) {
    GameObject* go = w.CreateGameObject("Stray");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    // Emission for 0.2 s plus a 0.2 s lifetime ends at about 0.4 s, well before the first check at
    // one second.
    ps->main.duration = 0.2f;
    ps->main.SetStartLifetime(0.2f);
    go->AddComponent<FxPool>(PoolType::Smoke);
    return go;
  };
  std::vector<std::string> errors;
  // The sink writes into a local vector, so it has to be removed before the test returns. Don't
  // put an ASSERT between here and RemoveSink(), since it would leave early with the sink still in
  // place.
  const int sink = platform::DebugLog::AddSink([&](platform::LogLevel level, std::string_view m) {
    if (level == platform::LogLevel::Error) errors.emplace_back(m);
  });
  GameObject* go = world.Instantiate(stray);
  // The copy didn't come out of a pool, so the test calls the spawn hook that a pool would have
  // called.
  go->GetComponent<FxPool>()->OnSpawn();
  // 66 frames take in the check at one second and no second one.
  Run(1.1f);
  platform::DebugLog::RemoveSink(sink);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(world.activeRoutineCount(), 0);
  // One error, not several, and the size must hold before errors[0] is read.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("Smoke"));
}

TEST(LevelPools, OneObjectFillsBothProjectilePoolsAndTheSevenEffectPoolsInOrder) {
  platform::World world;
  world.RegisterScene("Level", [](platform::World& w, platform::Scene&) {
    w.Instantiate(content::LevelPoolsPrefab());
  });
  ASSERT_TRUE(world.LoadSceneImmediate("Level"));
  std::vector<std::string> names;
  for (platform::Transform* child : world.Find("[POOLS]")->transform().children())
    names.push_back(child->gameObject().name());
  // The order of the holders shows the order in which the pools were added: projectiles first,
  // then effects.
  EXPECT_THAT(names, ElementsAre("Pool:EnemyBullet", "Pool:EnemyArrow", "Pool:EnemyBodyPart",
                                 "Pool:EnemyHit", "Pool:EnemyHeadshot", "Pool:IceBox",
                                 "Pool:FireBox", "Pool:ExploseBox", "Pool:GunShoot"));
  PoolManager* manager = PoolManager::Instance();
  // Instance() makes a manager when the scene has none, so a non-null result alone would not prove
  // that the prefab brought its own.
  EXPECT_EQ(manager->gameObject().name(), "Pools") << "the level's own, not one made on demand";
  EXPECT_EQ(manager->FindPool(PoolType::EnemyBullet)->poolObjectsStack().size(),
            static_cast<size_t>(content::kLevelBulletCount));
  EXPECT_EQ(manager->FindPool(PoolType::EnemyArrow)->poolObjectsStack().size(),
            static_cast<size_t>(content::kLevelArrowCount));
  // Asking for an unknown key gives null and doesn't add a pool.
  EXPECT_EQ(manager->FindPool(PoolType::Smoke), nullptr);
}

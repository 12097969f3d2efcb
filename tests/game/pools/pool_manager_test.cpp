// The pool registry: last-in-first-out reuse, growth in fives, the holders under
// "[POOLS]", placement with and without a parent, the spawn and despawn hooks and the
// failures of keys without a pool.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/pools/i_poolable.h"
#include "game/pools/pool_manager.h"
#include "platform/scene/world.h"

using platform::GameObject;
using platform::Vector3;
using testing::ElementsAre;

namespace {

// Notes what a copy looks like each time the pool calls it.
class Crate : public platform::Component, public IPoolable {
 public:
  // Null keeps a copy silent, so a test hears only the copies it wires up. The journal isn't owned
  // and has to outlive the hook calls.
  std::vector<std::string>* journal = nullptr;

  void OnSpawn() override { Note("spawn"); }
  void OnDespawn() override { Note("despawn"); }

 private:
  // Builds one line per call, such as "spawn active under Shelf at 3,4", from the copy's state at
  // that very moment. That lets a test see whether the hook ran before or after activation and
  // re-parenting.
  void Note(const char* what) {
    if (!journal) return;
    const platform::Transform* parent = transform().parent();
    // The local position is cut to whole numbers, so tests should spawn at whole coordinates: 3.9
    // would be noted as 3.
    const Vector3 p = transform().localPosition();
    journal->push_back(std::string(what) + (gameObject().activeSelf() ? " active" : " inactive") +
                       " under " + (parent ? parent->gameObject().name() : "root") + " at " +
                       std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(p.y)));
  }
};

// The build function keeps the bare pointer, and the pool keeps the template for later growth, so
// `name` has to be a string literal or live as long as the pool.
platform::Prefab CrateTemplate(const char* name) {
  return {name, [name](platform::World& w) {
            GameObject* go = w.CreateGameObject(name);
            go->AddComponent<Crate>();
            return go;
          }};
}

// Each test starts with one bullet pool that has a holder and a single idle copy. `bullets`
// borrows the manager's pool, so it must not be used once ClearPool() has run.
struct PoolFixture : testing::Test {
  platform::World world;
  PoolManager* manager = nullptr;
  Pool* bullets = nullptr;

  void SetUp() override {
    world.RegisterScene("Arena", [](platform::World&, platform::Scene&) {});
    ASSERT_TRUE(world.LoadSceneImmediate("Arena"));
    // The scene is empty, so this call makes the manager on demand, after the scene it belongs to
    // has loaded.
    manager = PoolManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The second argument asks for a holder under "[POOLS]".
    bullets = &manager->AddPool(PoolType::EnemyBullet, true);
    // With a single copy, a second spawn without a return already forces the pool to grow.
    manager->Populate(PoolType::EnemyBullet, CrateTemplate("Crate"), 1);
  }
  // `at` is local to `parent`; without a parent the copy goes to the scene root.
  GameObject* Spawn(Vector3 at = Vector3(0.0f), platform::Transform* parent = nullptr) {
    return manager->Spawn(PoolType::EnemyBullet, at, platform::math::Identity(), parent);
  }
  GameObject* holder() const { return bullets->parentPool(); }
  std::vector<GameObject*> Holders() const {
    std::vector<GameObject*> out;
    GameObject* pools = world.Find("[POOLS]");
    // No root object means that no pool has asked for a holder, which counts as an empty list.
    if (!pools) return out;
    for (platform::Transform* child : pools->transform().children())
      out.push_back(&child->gameObject());
    return out;
  }
};

}  // namespace

TEST_F(PoolFixture, OneCopyServesTheFirstSpawnAndAnEmptyPoolGrowsByFive) {
  ASSERT_EQ(bullets->poolObjectsList().size(), 1u);
  GameObject* first = bullets->poolObjectsList()[0].get();
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(Spawn(), first);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(bullets->poolObjectsStack().empty());

  GameObject* second = Spawn();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // One copy from the start plus five from growing makes six. Both spawned copies are out, so four
  // stay idle.
  EXPECT_EQ(bullets->poolObjectsList().size(), 6u);
  EXPECT_EQ(bullets->poolObjectsStack().size(), 4u);
  EXPECT_EQ(second, bullets->poolObjectsList().back().get()) << "the newest copy is on top";
  for (const auto& idle : bullets->poolObjectsStack())
    EXPECT_FALSE(idle->activeSelf());
}

TEST_F(PoolFixture, TheLastCopyBackIsTheNextOutAndWaitsInactiveUnderItsHolder) {
  // `a` takes the start copy and `b` makes the pool grow, so four idle copies already lie in the
  // stack below the two that come back.
  GameObject* a = Spawn();
  GameObject* b = Spawn();
  ASSERT_NE(a, b);
  manager->Despawn(PoolType::EnemyBullet, a);
  manager->Despawn(PoolType::EnemyBullet, b);
  for (GameObject* idle : {a, b}) {
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_EQ(idle->transform().parent(), &holder()->transform());
  }
  EXPECT_EQ(holder()->name(), "Pool:EnemyBullet");
  EXPECT_EQ(holder()->transform().parent()->gameObject().name(), "[POOLS]");
  // `b` was returned last and lies on top of `a`, so the two come out in reverse order.
  EXPECT_EQ(Spawn(), b);
  EXPECT_EQ(Spawn(), a);
  EXPECT_EQ(b->transform().parent(), nullptr) << "spawned without a parent: scene root";
}

TEST_F(PoolFixture, AddingAKnownKeyReturnsItsPoolAndPopulatingAgainAddsTheNewTemplate) {
  // Passing false for a key that already has a pool doesn't take its holder away.
  Pool& again = manager->AddPool(PoolType::EnemyBullet, false);
  EXPECT_EQ(&again, bullets);
  // One Crate plus two BigCrates makes three. The new ones lie on top of the stack, so the next
  // spawn gives a BigCrate.
  manager->Populate(PoolType::EnemyBullet, CrateTemplate("BigCrate"), 2);
  EXPECT_EQ(Holders().size(), 1u) << "no second holder";
  ASSERT_EQ(bullets->poolObjectsList().size(), 3u);
  EXPECT_EQ(bullets->poolObjectsList()[2]->name(), "BigCrate");
  EXPECT_EQ(Spawn()->name(), "BigCrate");
  EXPECT_EQ(bullets->poolTemplate().name, "BigCrate") << "the last template wins";
}

TEST_F(PoolFixture, APoolWithoutHolderLeavesItsCopiesWhereTheyAre) {
  Pool& loose = manager->AddPool(PoolType::EnemyArrow, false);
  EXPECT_EQ(loose.parentPool(), nullptr);
  manager->Populate(PoolType::EnemyArrow, CrateTemplate("Loose"), 1);
  GameObject* copy = loose.poolObjectsList()[0].get();
  EXPECT_EQ(copy->transform().parent(), nullptr);
  GameObject* shelf = world.CreateGameObject("Shelf");
  // The copy is put under a parent first, since at the scene root a missing re-parenting could not
  // be told from a move to the root.
  manager->Spawn(PoolType::EnemyArrow, Vector3(1, 2, 0), platform::math::Identity(),
                 &shelf->transform());
  manager->Despawn(PoolType::EnemyArrow, copy);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().parent(), &shelf->transform()) << "not re-parented";
  EXPECT_EQ(Holders().size(), 1u) << "only the bullet pool has a holder";
}

TEST_F(PoolFixture, SpawnAndDespawnHooksSeeTheCopyPlacedActiveThenInactiveBeforeItGoesBack) {
  std::vector<std::string> journal;
  // Only this copy writes to the journal. The pool has just the one and gets it back before the
  // second spawn, so all three entries come from the same object.
  bullets->poolObjectsList()[0]->GetComponent<Crate>()->journal = &journal;
  GameObject* shelf = world.CreateGameObject("Shelf");
  // The shelf's offset separates local from world position: local 3 on a shelf at 10 is world 13,
  // while the journal still notes 3.
  shelf->transform().SetPosition(Vector3(10, 0, 0));
  GameObject* copy = Spawn(Vector3(3, 4, 0), &shelf->transform());
  EXPECT_EQ(copy->transform().parent(), &shelf->transform());
  EXPECT_FLOAT_EQ(copy->transform().position().x, 13.0f) << "the position is local to the parent";
  manager->Despawn(PoolType::EnemyBullet, copy);
  Spawn(Vector3(-2, 5, 0));
  // The despawn entry reads "inactive" and still "under Shelf", so the hook runs after the copy is
  // switched off and before it moves to its holder.
  EXPECT_THAT(journal,
              ElementsAre("spawn active under Shelf at 3,4", "despawn inactive under Shelf at 3,4",
                          "spawn active under root at -2,5"));
}

TEST_F(PoolFixture, ClearingAPoolDestroysCopiesInUseAndForgetsTheKey) {
  // This takes the start copy, so the next spawn grows the pool and leaves both copies in use and
  // idle ones to clear.
  Spawn();
  GameObject* inUse = Spawn();
  ASSERT_FALSE(bullets->poolObjectsStack().empty());
  // A Ref can be asked whether its object still exists and doesn't keep it alive; the raw pointer
  // could not be used after the clear.
  platform::Ref<GameObject> watched(inUse);
  platform::Ref<GameObject> idle(bullets->poolObjectsStack().back().get());
  manager->ClearPool(PoolType::EnemyBullet);
  // The destruction is given a frame to take effect before the Refs are read.
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(watched.alive());
  EXPECT_FALSE(idle.alive());
  EXPECT_EQ(manager->FindPool(PoolType::EnemyBullet), nullptr);
  // A cleared key fails like one that never had a pool: Spawn() throws and doesn't return null.
  EXPECT_THROW(Spawn(), KeyNotFoundException);
  EXPECT_EQ(Holders().size(), 1u) << "the holder stays";
}

TEST_F(PoolFixture, EveryOperationOnAKeyWithoutAPoolFailsBeforeChangingAnything) {
  GameObject* copy = Spawn();
  // Counted after the spawn, so the later comparison sees only what the failing calls might have
  // made.
  const int objects = world.objectCount();
  const auto identity = platform::math::Identity();
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"Populate", [&] { manager->Populate(PoolType::Smoke, CrateTemplate("Puff"), 3); }},
      {"Spawn", [&] { manager->Spawn(PoolType::Smoke, Vector3(0.0f), identity); }},
      {"Spawn<T>", [&] { manager->Spawn<Crate>(PoolType::Smoke, Vector3(0.0f), identity); }},
      {"Despawn", [&] { manager->Despawn(PoolType::Smoke, copy); }},
      {"ClearPool", [&] { manager->ClearPool(PoolType::Smoke); }},
      {"Spawn from an unfilled key",
       [&] { manager->Spawn(PoolType::GunShoot, Vector3(0.0f), identity); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      // Reached only if the call returned normally. The failure isn't fatal, so the remaining
      // operations are still tried.
      ADD_FAILURE() << name << " did not fail";
    } catch (const KeyNotFoundException& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("KeyNotFound")) << name;
    }
  }
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(world.objectCount(), objects);
  EXPECT_EQ(manager->PoolList().size(), 1u);
  // The only bullet copy is still out, so an entry here would mean that the failed Despawn() had
  // put it back.
  EXPECT_TRUE(bullets->poolObjectsStack().empty());
}

TEST_F(PoolFixture, TypedSpawnHandsOutTheCopysComponentOrPlacement) {
  // Sends the single copy out and back, so the typed spawns below must reuse it and not get a
  // fresh one.
  manager->Despawn(PoolType::EnemyBullet, Spawn());
  Crate* crate =
      manager->Spawn<Crate>(PoolType::EnemyBullet, Vector3(1, 0, 0), platform::math::Identity());
  ASSERT_NE(crate, nullptr);
  manager->Despawn(PoolType::EnemyBullet, &crate->gameObject());
  // Asking for the Transform serves callers that only need to place the copy, whatever other
  // components it has.
  platform::Transform* placed = manager->Spawn<platform::Transform>(
      PoolType::EnemyBullet, Vector3(0, 7, 0), platform::math::Identity());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(&placed->gameObject(), &crate->gameObject());
  // Without a parent, local and world position are the same, so the 7 passed in can be read back
  // directly.
  EXPECT_FLOAT_EQ(placed->position().y, 7.0f);
}

// Templates and scenes: creation steps of instantiated trees, scene loads at the end of
// the frame, objects kept across loads, the loaded notification.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "tests/support/recorder.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Finds its child's recorder in Awake: the whole tree exists before any Awake runs.
class NeedsChild : public Component {
 public:
  bool sawChild = false;
  int configured = 0;

 protected:
  // The result is stored, not asserted, so the test can read it once Instantiate has returned.
  void Awake() override { sawChild = GetComponentInChildren<Recorder>() != nullptr; }
};

// The builder keeps the journal pointer and uses it each time the prefab is instantiated, so the
// journal must outlive the last such call.
Prefab MakeArcher(Journal* j) {
  return Prefab{"Archer", [j](World& w) {
                  GameObject* root = w.CreateGameObject("Archer");
                  root->AddComponent<Recorder>(j, "root");
                  // Set while the tree is being built, before any creation callback runs, so Awake
                  // could already rely on it.
                  root->AddComponent<NeedsChild>()->configured = 7;
                  GameObject* bow = w.CreateGameObject("Bow", &root->transform());
                  bow->AddComponent<Recorder>(j, "bow");
                  GameObject* off = w.CreateGameObject("Quiver", &root->transform());
                  // Switched off before its Recorder is added, so the quiver has no entries in the
                  // journal after an Instantiate.
                  off->SetActive(false);
                  off->AddComponent<Recorder>(j, "quiver");
                  return root;
                }};
}

}  // namespace

TEST(PrefabTest, InstantiateRunsCreationStepsParentsFirstAfterTheTreeIsBuilt) {
  Journal j;
  World world;
  const Prefab archer = MakeArcher(&j);
  Transform& holder = world.CreateGameObject("holder")->transform();
  // Moved far from the origin to tell world from local coordinates: asked for x = 1, the copy must
  // report a world position of 1, not 101.
  holder.SetPosition({100, 0, 0});
  GameObject* a = world.Instantiate(archer, {1, 2, 3}, math::Euler(0, 90, 0), &holder);
  ASSERT_NE(a, nullptr);
  // Each object finishes Awake and OnEnable before the next one begins.
  EXPECT_THAT(j, ElementsAre("root.Awake", "root.OnEnable", "bow.Awake", "bow.OnEnable"));
  EXPECT_TRUE(a->GetComponent<NeedsChild>()->sawChild);
  EXPECT_EQ(a->GetComponent<NeedsChild>()->configured, 7);
  EXPECT_EQ(a->transform().parent(), &holder);
  EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-4f);

  // A second copy is a fresh tree.
  GameObject* b = world.Instantiate(archer);
  EXPECT_NE(a, b);
  EXPECT_NE(a->transform().Find("Bow"), b->transform().Find("Bow"));
}

TEST(PrefabTest, ATemplateWithoutABuilderIsAnErrorNotACrash) {
  World world;
  LogCapture log;
  // The missing builder gives null, and the log names the template so the bad entry can be found.
  EXPECT_EQ(world.Instantiate(Prefab{"Empty", {}}), nullptr);
  EXPECT_TRUE(log.Contains("Empty"));
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registering only stores the builder; it runs at load time and reaches the journal through
    // the captured fixture.
    world.RegisterScene(0, "Boot", [this](World& w, Scene&) {
      w.CreateGameObject("boot-object")->AddComponent<Recorder>(&j, "boot");
    });
    world.RegisterScene(1, "levels/Level1.json", [this](World& w, Scene&) {
      w.CreateGameObject("level-object")->AddComponent<Recorder>(&j, "level");
    });
  }
  Journal j;
  World world;
};

TEST_F(SceneTest, LoadCompletesAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  ASSERT_TRUE(world.LoadSceneImmediate(0));
  EXPECT_EQ(world.activeScene()->name(), "Boot");
  GameObject* keeper = world.CreateGameObject("keeper");
  world.DontDestroyOnLoad(keeper);
  Ref<GameObject> boot(world.Find("boot-object"));
  std::vector<std::string> loaded;
  // Subscribed after Boot was loaded, so only the second load is expected in the list.
  world.sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });

  ASSERT_TRUE(world.LoadScene(1));
  EXPECT_EQ(world.activeScene()->name(), "Boot");  // not yet
  EXPECT_TRUE(boot);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(world.activeScene()->name(), "Level1");
  EXPECT_EQ(world.activeScene()->buildIndex(), 1);
  EXPECT_FALSE(boot);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("level-object"), nullptr);
  EXPECT_THAT(loaded, ElementsAre("Level1"));
  // The new scene is built at the end of the frame, so its objects get Awake and OnEnable there,
  // while Start and the updates wait for the next frame.
  EXPECT_EQ(j[j.size() - 2], "level.Awake");
  EXPECT_EQ(j.back(), "level.OnEnable");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(j.back(), "level.LateUpdate");
}

TEST_F(SceneTest, ScenesAreFoundByPathNameOrIndex) {
  EXPECT_TRUE(world.HasScene("Level1"));
  EXPECT_TRUE(world.HasScene("levels/Level1.json"));
  // The name and the path lead to the same entry, so two registrations count as two scenes.
  EXPECT_EQ(world.sceneCountInBuildSettings(), 2);
  ASSERT_TRUE(world.LoadSceneImmediate("Level1"));
  EXPECT_EQ(world.activeScene()->path(), "levels/Level1.json");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAMessage) {
  LogCapture log;
  EXPECT_FALSE(world.LoadScene(7));
  EXPECT_FALSE(world.LoadScene("Nowhere"));
  // A refused request must leave nothing pending, or the end of the next frame would try to load
  // it.
  EXPECT_FALSE(world.loadPending());
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_TRUE(log.Contains("build index 7"));
}

TEST_F(SceneTest, TheFileLoaderHandlesUnregisteredPathsAndItsErrorsAreReported) {
  // The loader reports failure by filling in the error and returning an empty builder; a builder
  // that can be called means success.
  world.SetSceneFileLoader([](const std::string& path, std::string& error) -> SceneBuilder {
    if (path == "good.json") {
      return [](World& w, Scene&) { w.CreateGameObject("from-file"); };
    }
    error = "/waves/0: expected an object";
    return {};
  });
  LogCapture log;
  EXPECT_FALSE(world.LoadScene("bad.json"));
  EXPECT_TRUE(log.Contains("bad.json"));
  EXPECT_TRUE(log.Contains("/waves/0: expected an object"));
  ASSERT_TRUE(world.LoadScene("good.json"));
  world.Frame(1.0f / 60.0f);
  // The scene's name is its path without the extension, just as levels/Level1.json becomes Level1.
  EXPECT_EQ(world.activeScene()->name(), "good");
  EXPECT_NE(world.Find("from-file"), nullptr);
}

TEST_F(SceneTest, UnsavedPreferencesAreSavedAtEverySceneLoad) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("archery-scene-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears leftovers of an interrupted run, which could otherwise supply the value this test
  // expects to be written.
  std::filesystem::remove_all(dir);
  {
    WorldOptions options;
    options.dataDir = dir;
    World w(options);
    w.RegisterScene(0, "Boot", [](World&, Scene&) {});
    w.prefs().SetInt("levelKey", 4);
    EXPECT_TRUE(w.prefs().dirty());
    w.LoadSceneImmediate(0);
    EXPECT_FALSE(w.prefs().dirty());
    // A second store reads from disk, proving the value was written and not merely marked as saved
    // in memory.
    PreferenceStore reread(dir);
    reread.Load();
    EXPECT_EQ(reread.GetInt("levelKey"), 4);
  }
  // The inner block has destroyed the world by now, so anything written on its way out is removed
  // too.
  std::filesystem::remove_all(dir);
}

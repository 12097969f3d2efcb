// Hot reload of the running level (LevelWatch, behind --watch) in a headless world: a good
// edit of the level file replaces the layout in place and keeps the camera, the archer and
// the fight; a broken one (unreadable, invalid, unplayable) keeps the old level and holds
// the error with its file and JSON pointer until a good edit comes; an edit of the variants
// file is read too, and the game's own variants are read again when they are the ones edited.

#include "content/level_watch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/autoplay/autoplay_bot.h"
#include "content/game_scenes.h"
#include "content/variants.h"
#include "game/camera/camera_system.h"
#include "game/core/aggressor_wave.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/player/player.h"
#include "platform/core/debug_log.h"
#include "platform/math/math.h"
#include "platform/navigation/navigation.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"
#include "tests/game/game_run.h"

namespace {

namespace fs = std::filesystem;
using content::LevelWatch;
using Outcome = content::LevelWatchReport::Outcome;
using nlohmann::json;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A yard with the archer at one end and a gunman down the field, and a second wave further
// on: the level check passes it.
json Yard() {
  return json::parse(R"({"format": 2, "name": "Yard",
    "ground": [{"kind": "box", "position": [0, -0.5, 10], "size": [20, 1, 30]}],
    "archer": {"position": [0, 0, 0]},
    "waves": [{"point": {"position": [0, 0, 0]},
               "enemies": [{"kind": "gunman", "position": [0, 0, 14]}]},
              {"point": {"position": [0, 0, 6]},
               "enemies": [{"kind": "archer", "position": [2, 0, 20]}]}]})");
}

// The enemies below the wave object of that index.
std::vector<Enemy*> EnemiesOfWave(const platform::World& world, int index) {
  std::vector<Enemy*> out;
  for (Enemy* enemy : world.FindObjectsOfType<Enemy>()) {
    const platform::Transform* parent = enemy->transform().parent();
    if (parent && parent->gameObject().name() == "Wave " + std::to_string(index))
      out.push_back(enemy);
  }
  return out;
}

platform::GameObject* GroundRoot(const platform::World& world) {
  for (platform::GameObject* root : world.activeScene()->rootObjects())
    if (root->name() == "Ground") return root;
  return nullptr;
}

std::vector<platform::Vector3> GroundPositions(const platform::World& world) {
  std::vector<platform::Vector3> out;
  if (platform::GameObject* ground = GroundRoot(world))
    for (platform::Transform* t : ground->transform().children())
      out.push_back(t->position());
  return out;
}

class LevelWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.path() / "levels" / "yard.json";
    Write(file_, Yard().dump(2));
  }

  // Loads the level and starts watching it, looking every frame.
  void Start(const std::string& layout = "1 ground pieces, 0 links") {
    content::RegisterGameScenes(world_, dir_.path());
    ASSERT_TRUE(world_.LoadSceneImmediate("levels/yard.json"));
    watch_ = std::make_unique<LevelWatch>(world_, dir_.path(), 1);
    const content::LevelWatchReport first = watch_->Poll();
    ASSERT_EQ(first.outcome, Outcome::Watching);
    EXPECT_EQ(first.file, "content/levels/yard.json");
    EXPECT_EQ(first.message, layout);
    EXPECT_EQ(watch_->levelFile(), file_);
    world_.RunFrames(30);
  }

  // Writes the file and polls until the watcher has acted on it (it waits for the file to
  // hold still for one look).
  content::LevelWatchReport Edit(const fs::path& file, const std::string& text) {
    Write(file, text);
    for (int i = 0; i < 4; ++i) {
      content::LevelWatchReport r = watch_->Poll();
      if (r.outcome != Outcome::None) return r;
    }
    return {};
  }

  content::LevelWatchReport Remove(const fs::path& file) {
    fs::remove(file);
    for (int i = 0; i < 4; ++i) {
      content::LevelWatchReport r = watch_->Poll();
      if (r.outcome != Outcome::None) return r;
    }
    return {};
  }

  game_test::TempDir dir_;
  fs::path file_;
  platform::LogCapture log_;
  platform::World world_;
  std::unique_ptr<LevelWatch> watch_;
};

TEST_F(LevelWatchTest, AGoodEditReplacesTheLayoutAndKeepsTheCameraTheArcherAndTheFight) {
  Start();
  const platform::Ref<Player> archer = world_.FindObjectOfType<Player>();
  const platform::Ref<Enemy> enemy = world_.FindObjectOfType<Enemy>();
  auto* rig = world_.FindObjectOfType<CameraSystem>();
  ASSERT_TRUE(archer && enemy && rig);
  platform::Camera* camera = rig->gameObject().GetComponentInChildren<platform::Camera>();
  ASSERT_NE(camera, nullptr);
  const platform::Vector3 cameraAt = camera->transform().position();
  const platform::Quaternion cameraTurn = camera->transform().rotation();
  const int generation = world_.GetSystem<platform::Navigation>().generation();

  json edited = Yard();
  edited["ground"].push_back(
      {{"kind", "box"}, {"position", {6, 0.5, 12}}, {"size", {2, 1, 2}}, {"walkable", false}});
  edited["links"] = json::array({{{"from", {-2, 0, 4}}, {"to", {-2, 0, 8}}, {"area", 2}}});
  edited["sky"] = {{"color", {0.9, 0.4, 0.2}}};
  const content::LevelWatchReport r = Edit(file_, edited.dump(2));
  ASSERT_EQ(r.outcome, Outcome::Rebuilt) << r.message;
  EXPECT_EQ(r.message, "2 ground pieces, 1 links; 1 wave ahead made again");
  EXPECT_TRUE(watch_->error().empty());

  const std::vector<platform::Vector3> ground = GroundPositions(world_);
  ASSERT_EQ(ground.size(), 2u);
  EXPECT_LT(platform::math::Distance(ground[1], {6, 0.5f, 12}), 1e-4f);
  EXPECT_NEAR(camera->backgroundColor.r, 0.9f, 1e-4f);
  // The same archer, enemy and camera, where they were.
  EXPECT_TRUE(archer && enemy);
  EXPECT_EQ(world_.FindObjectsOfType<Enemy>().size(), 2u);
  EXPECT_LT(platform::math::Distance(camera->transform().position(), cameraAt), 1e-5f);
  EXPECT_LT(platform::math::Angle(camera->transform().rotation(), cameraTurn), 1e-3f);

  // The navigation mesh is made again from the new ground, and the run goes on.
  world_.RunFrames(30);
  EXPECT_GT(world_.GetSystem<platform::Navigation>().generation(), generation);
  EXPECT_TRUE(world_.GetSystem<platform::Navigation>().hasNavMesh());
  EXPECT_TRUE(archer && enemy);
}

TEST_F(LevelWatchTest, TheWavesAheadAreMadeAgainAndTheOnesUnderWayAreKept) {
  Start();
  const platform::Ref<Enemy> first = EnemiesOfWave(world_, 0).at(0);
  const platform::Ref<Enemy> ahead = EnemiesOfWave(world_, 1).at(0);
  json edited = Yard();
  edited["waves"][1]["enemies"][0]["position"] = {-3, 0, 21};
  edited["waves"][1]["enemies"].push_back({{"kind", "gunman"}, {"position", {1, 0, 22}}});
  content::LevelWatchReport r = Edit(file_, edited.dump(2));
  ASSERT_EQ(r.outcome, Outcome::Rebuilt) << r.message;
  EXPECT_EQ(r.message, "1 ground pieces, 0 links; 1 wave ahead made again");
  // The first wave's enemy is the one the archer faces; the second wave is the file's.
  EXPECT_TRUE(first);
  EXPECT_EQ(EnemiesOfWave(world_, 0).at(0), first.get());
  EXPECT_FALSE(ahead);
  const std::vector<Enemy*> now = EnemiesOfWave(world_, 1);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_LT(platform::math::Distance(now[0]->transform().position(), {-3, 0, 21}), 1e-3f);
  auto* wave =
      dynamic_cast<AggressorWave*>(world_.FindObjectOfType<WaveController>()->Waves()[1].get());
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->GetAgressorsCount(), 2);
  world_.RunFrames(10);

  // Once its fight has started (an enemy of it was hurt from afar), the wave stays.
  wave->AgressorsToFight();
  const platform::Ref<Enemy> fighting = EnemiesOfWave(world_, 1).at(0);
  edited["waves"][1]["enemies"][0]["position"] = {-4, 0, 21};
  r = Edit(file_, edited.dump(2));
  ASSERT_EQ(r.outcome, Outcome::Rebuilt) << r.message;
  EXPECT_EQ(r.message, "1 ground pieces, 0 links; 0 waves ahead made again");
  EXPECT_TRUE(fighting);

  // Another number of waves: the layout is read, the waves are left for a restart.
  edited["waves"].push_back(edited["waves"][1]);
  r = Edit(file_, edited.dump(2));
  ASSERT_EQ(r.outcome, Outcome::Rebuilt) << r.message;
  EXPECT_NE(r.message.find("the waves are kept (the file has 3"), std::string::npos) << r.message;
  EXPECT_EQ(world_.FindObjectOfType<WaveController>()->Waves().size(), 2u);
}

struct BrokenEdit {
  const char* name;
  std::function<std::string()> text;
  std::vector<std::string> said;  // parts of the error shown
};

TEST_F(LevelWatchTest, ABrokenEditKeepsTheOldLevelAndShowsTheErrorUntilAGoodEdit) {
  Start();
  const BrokenEdit edits[] = {
      {"half a file",
       [] { return Yard().dump(2).substr(0, 80); },
       {"content/levels/yard.json", "line"}},
      {"a size that is no size",
       [] {
         json j = Yard();
         j["ground"][0]["size"] = "large";
         return j.dump(2);
       },
       {"content/levels/yard.json", "/ground/0/size"}},
      {"an outfit nobody knows",
       [] {
         json j = Yard();
         j["waves"][0]["enemies"][0]["outfit"] = "ballgown";
         return j.dump(2);
       },
       {"content/levels/yard.json", "/waves/0/enemies/0/outfit", "\"heavy\""}},
      {"an enemy off the ground",
       [] {
         json j = Yard();
         j["waves"][0]["enemies"][0]["position"] = {60, 0, 14};
         return j.dump(2);
       },
       {"content/levels/yard.json", "/waves/0/enemies/0"}},
      // Moved away (an editor's save by rename that went wrong): the level plays on.
      {"the file gone", nullptr, {"content/levels/yard.json", "could not be opened"}},
  };
  const std::vector<platform::Vector3> before = GroundPositions(world_);
  ASSERT_EQ(before.size(), 1u);
  for (const BrokenEdit& e : edits) {
    SCOPED_TRACE(e.name);
    const content::LevelWatchReport r = e.text ? Edit(file_, e.text()) : Remove(file_);
    ASSERT_EQ(r.outcome, Outcome::Rejected);
    EXPECT_EQ(r.message, watch_->error());
    for (const std::string& part : e.said)
      EXPECT_NE(watch_->error().find(part), std::string::npos) << watch_->error();
    // The old level is untouched and plays on.
    const std::vector<platform::Vector3> now = GroundPositions(world_);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_LT(platform::math::Distance(now[0], before[0]), 1e-5f);
    world_.RunFrames(5);
    EXPECT_FALSE(watch_->error().empty());
  }
  json good = Yard();
  good["ground"][0]["size"] = {24, 1, 30};
  const content::LevelWatchReport r = Edit(file_, good.dump(2));
  EXPECT_EQ(r.outcome, Outcome::Rebuilt) << r.message;
  EXPECT_TRUE(watch_->error().empty());
}

TEST_F(LevelWatchTest, AnEditOfTheVariantsFileIsReadWithTheLevel) {
  // The folder's own variants, with a piece the level places.
  json variants = json::parse(game_test::ReadFile(game_test::ContentDir() / "variants.json"));
  const std::string piece = "banner_1";
  ASSERT_TRUE(variants["pieces"].contains(piece));
  const size_t boxes = variants["pieces"][piece].size();
  const fs::path variantsFile = dir_.path() / "variants.json";
  Write(variantsFile, variants.dump(1));
  json level = Yard();
  level["scenery"] = json::array({{{"piece", piece}, {"position", {5, 0, 5}}}});
  Write(file_, level.dump(2));
  Start(std::to_string(1 + boxes) + " ground pieces, 0 links");
  EXPECT_EQ(watch_->variantsFile(), variantsFile);
  EXPECT_EQ(GroundPositions(world_).size(), 1 + boxes);

  variants["pieces"][piece].push_back(variants["pieces"][piece][0]);
  content::LevelWatchReport r = Edit(variantsFile, variants.dump(1));
  ASSERT_EQ(r.outcome, Outcome::Rebuilt) << r.message;
  EXPECT_EQ(GroundPositions(world_).size(), 2 + boxes);

  variants["pieces"][piece][0]["size"] = {1, 1};
  r = Edit(variantsFile, variants.dump(1));
  ASSERT_EQ(r.outcome, Outcome::Rejected);
  EXPECT_NE(r.message.find("content/variants.json"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("/pieces/" + piece + "/0/size"), std::string::npos) << r.message;
  EXPECT_EQ(GroundPositions(world_).size(), 2 + boxes);
}

TEST_F(LevelWatchTest, TheGameOwnVariantsAreReadAgainWhenTheyAreTheOnesEdited) {
  // This folder is the game's content folder for the test: its variants are the game's own.
  Write(dir_.path() / "levels" / "levels.json",
        game_test::ReadFile(game_test::ContentDir() / "levels" / "levels.json"));
  json variants = json::parse(game_test::ReadFile(game_test::ContentDir() / "variants.json"));
  const fs::path variantsFile = dir_.path() / "variants.json";
  Write(variantsFile, variants.dump(1));
  const char* before = std::getenv("ARCHERY_CONTENT_DIR");
  const std::string saved = before ? before : "";
  ::setenv("ARCHERY_CONTENT_DIR", dir_.path().c_str(), 1);
  Start();
  const int helmet = content::Variants::Shipped().Outfit("heavy").helmet;

  variants["outfits"]["heavy"]["helmet"] = helmet + 5;
  content::LevelWatchReport r = Edit(variantsFile, variants.dump(1));
  EXPECT_EQ(r.outcome, Outcome::Rebuilt) << r.message;
  EXPECT_EQ(content::Variants::Shipped().Outfit("heavy").helmet, helmet + 5);
  // A broken file leaves the game's own as they were.
  variants["outfits"]["heavy"]["helmet"] = "thick";
  r = Edit(variantsFile, variants.dump(1));
  EXPECT_EQ(r.outcome, Outcome::Rejected);
  EXPECT_NE(r.message.find("/outfits/heavy/helmet"), std::string::npos) << r.message;
  EXPECT_EQ(content::Variants::Shipped().Outfit("heavy").helmet, helmet + 5);

  if (before) {
    ::setenv("ARCHERY_CONTENT_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("ARCHERY_CONTENT_DIR");
  }
  std::string error;
  EXPECT_TRUE(content::Variants::ReloadShipped(error)) << error;
  EXPECT_EQ(content::Variants::Shipped().Outfit("heavy").helmet, helmet);
}

TEST_F(LevelWatchTest, ItFollowsTheActiveSceneAndWatchesNothingOutsideALevel) {
  Start();
  json edited = Yard();
  edited["ground"][0]["size"] = "large";
  ASSERT_EQ(Edit(file_, edited.dump(2)).outcome, Outcome::Rejected);
  world_.RegisterScene("Menu",
                       [](platform::World& w, platform::Scene&) { w.CreateGameObject("Nothing"); });
  ASSERT_TRUE(world_.LoadSceneImmediate("Menu"));
  EXPECT_EQ(watch_->Poll().outcome, Outcome::None);
  // Another scene: the old level's error is gone with it, and its file is not watched.
  EXPECT_TRUE(watch_->error().empty());
  EXPECT_TRUE(watch_->levelFile().empty());
  EXPECT_EQ(Edit(file_, Yard().dump(2)).outcome, Outcome::None);
  // Back in the level (built from the good file): watched again.
  ASSERT_TRUE(world_.LoadSceneImmediate("levels/yard.json"));
  EXPECT_EQ(watch_->Poll().outcome, Outcome::Watching);
  EXPECT_EQ(watch_->levelFile(), file_);
}

// The bot plays a level while its file is saved again and again with the layout changing
// under it (a box added and taken away: the ground, the links and the waves ahead are made
// afresh each time). The rebuilds land mid-run, on the way between wave points, in jumps
// and in the fights, and the level is won all the same.
TEST(LevelWatchRun, TheBotWinsALevelThatIsRebuiltUnderItAgainAndAgain) {
  for (const int number : {1, 12}) {
    SCOPED_TRACE(number);
    game_test::TempDir dir;
    const fs::path content = dir.path() / "content";
    fs::create_directories(content);
    fs::copy(game_test::ContentDir() / "levels", content / "levels", fs::copy_options::recursive);
    fs::copy_file(game_test::ContentDir() / "variants.json", content / "variants.json");
    // Progress that has come to this level, the tutorial long done.
    Write(dir.path() / "data" / "prefs.json",
          json({{"TutorialComplete", 1}, {"levelKey", number}, {"levelIdKey", number - 1}}).dump());
    const std::string name =
        std::string(number < 10 ? "level_0" : "level_") + std::to_string(number) + ".json";
    const fs::path level = content / "levels" / name;
    const std::string original = game_test::ReadFile(level);
    json withBox = json::parse(original);
    withBox["ground"].push_back({{"kind", "decoration"},
                                 {"position", {9, 0.5, 3}},
                                 {"size", {1, 1, 1}},
                                 {"color", {0.8, 0.2, 0.8, 1}}});
    const std::string edited = withBox.dump(2);

    int rebuilt = 0, refused = 0;
    bool won = false;
    std::string played;
    {
      platform::LogCapture log;
      platform::WorldOptions options;
      options.dataDir = dir.path() / "data";
      options.seed = 5;
      platform::World world(options);
      content::RegisterGameScenes(world, content);
      world.GetSystem<platform::EventSystem>();
      auto bot = std::make_unique<content::AutoplayBot>(world);
      LevelWatch watch(world, content, 1);
      world.LoadSceneImmediate(0);
      const int64_t cap = 60 * static_cast<int64_t>(content::AutoplayBot::kPatienceSeconds);
      int edits = 0;
      while (bot->levelsWon() < 1 && !bot->stuck() && world.clock().frameCount < cap) {
        // A save every second and a half of play, once the level runs.
        if (!watch.levelFile().empty() && world.clock().frameCount % 90 == 0)
          Write(level, ++edits % 2 ? edited : original);
        const content::LevelWatchReport r = watch.Poll();
        rebuilt += r.outcome == Outcome::Rebuilt;
        refused += r.outcome == Outcome::Rejected;
        bot->Step();
        world.Frame(1.0f / 60.0f);
      }
      won = bot->levelsWon() >= 1;
      for (const content::AutoplayLevelResult& result : bot->results())
        played += content::AutoplayBot::Describe(result) + "\n";
      EXPECT_EQ(watch.levelFile(), level);
      bot.reset();
      world.Shutdown();
    }
    EXPECT_TRUE(won) << played;
    EXPECT_EQ(refused, 0);
    EXPECT_GE(rebuilt, 5);
  }
}

}  // namespace

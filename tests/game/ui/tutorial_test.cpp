// The first-play tutorial through real runs: the overlay over a hidden HUD on a fresh
// device, aiming blocked until its button is pressed, at most one showing per run, the
// completion stored by a win only; and the aim mark's pulse, facing and removal.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "content/prefabs/tutorial_prefab.h"
#include "game/camera/camera_system.h"
#include "game/core/game_loop.h"
#include "game/core/load_system.h"
#include "game/core/wave.h"
#include "game/ui/tutorial.h"
#include "game/ui/tutorial_aim.h"
#include "platform/render/camera.h"
#include "platform/storage/preference_store.h"
#include "tests/game/ui/ui_run.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// Middle of the screen, away from every HUD element.
const Vector2 kOpenScreen(540.0f, 1050.0f);

// What the saved store holds for the tutorial, or -1 without the key.
int StoredComplete(const std::filesystem::path& dir) {
  // With exceptions off, text that is not valid JSON gives a discarded value. That is not an
  // object, so it reads as -1 too. Reading the file and not the live store shows that the value
  // was really saved.
  const auto doc = nlohmann::json::parse(game_test::ReadFile(dir / "prefs.json"), nullptr, false);
  if (!doc.is_object() || !doc.contains(Tutorial::kCompleteKey)) return -1;
  return doc[Tutorial::kCompleteKey].get<int>();
}

// Borrows a run and must not outlive it. Objects are looked up on each call because a replay loads
// the level again, which would leave kept pointers dangling.
struct TutorialRun {
  game_test::UiRun& ui;

  platform::GameObject* Overlay() { return ui.world().Find("TutorialOverlay"); }
  // An overlay that does not exist and one that is inactive, itself or through a parent, both
  // count as not up.
  bool OverlayUp() { return Overlay() && Overlay()->activeInHierarchy(); }
  bool HudUp() {
    platform::GameObject* hud = ui.world().Find("HUD");
    return hud && hud->activeInHierarchy();
  }
  GameLoop& Loop() { return *ui.world().FindObjectOfType<GameLoop>(); }
  // How far a finger dragged across open screen turns the camera.
  float DragTurn() {
    // The drag is queued from the next frame on, and the ten frames let it play out. The result is
    // signed, so a caller interested only in whether the camera turned takes its absolute value.
    CameraSystem* camera = ui.world().FindObjectOfType<CameraSystem>();
    const float before = camera->EulerY();
    ui.input().Drag(ui.world().clock().frameCount + 1, kOpenScreen,
                    kOpenScreen + Vector2(120.0f, 0.0f), 6);
    ui.Frames(10);
    return camera->EulerY() - before;
  }
  // Loses the level and plays it again, as the lose screen's restart does.
  void LoseAndReplay() {
    // The run object stays the same throughout, so what its load system remembers about the
    // tutorial survives the reload. Advance must succeed before the caller looks at the new level.
    Loop().LoseGame();
    ui.Frames(2);
    ui.run().loadSystem().ForceReloadScene();
    ASSERT_TRUE(ui.run().Advance());
  }
};

TEST(TutorialTest, AFreshDeviceShowsTheOverlayBlocksAimingUntilAcceptedAndAWinCompletesIt) {
  game_test::TempDir dir;
  // With firstPlay left at false the player would count as having finished the tutorial, and no
  // overlay would be expected.
  game_test::UiRun ui(dir.path(), true, 1, /*firstPlay=*/true);
  ui.Boot();
  ui.Seconds(0.5f);
  TutorialRun t{ui};
  ASSERT_TRUE(t.OverlayUp());
  EXPECT_FALSE(t.HudUp()) << "the HUD is hidden under the overlay";
  EXPECT_TRUE(t.Loop().IsTutorial());
  EXPECT_TRUE(ui.run().loadSystem().TutorialShowed());
  // A zero turn means something only beside the same drag after acceptance, which has to turn the
  // camera by more than one degree.
  EXPECT_FLOAT_EQ(t.DragTurn(), 0.0f) << "touches do not aim while the overlay is up";

  // TapNamed returns false when no such button exists, so the assert stops the test before it
  // judges a tap that was never made.
  ASSERT_TRUE(ui.TapNamed(content::kTutorialButtonName));
  ui.Frames(1);
  EXPECT_FALSE(t.OverlayUp());
  EXPECT_TRUE(t.HudUp());
  EXPECT_FALSE(t.Loop().IsTutorial());
  EXPECT_GT(std::abs(t.DragTurn()), 1.0f) << "accepted, the same drag turns the camera";
  EXPECT_EQ(StoredComplete(dir.path()), -1) << "accepting alone completes nothing";

  // No frame runs between the win and the reading of the file, so the value must reach the disk
  // inside the WinGame call.
  t.Loop().WinGame();
  EXPECT_EQ(StoredComplete(dir.path()), 1) << "stored and saved at the win";
  ui.Finish();

  // Again asks for a first play, so only the stored completion can hold the overlay back. The
  // constructor writes its own preferences only when the file is absent, so the first run's file
  // is kept.
  game_test::UiRun again(dir.path(), true, 1, /*firstPlay=*/true);
  again.Boot();
  TutorialRun t2{again};
  EXPECT_FALSE(t2.OverlayUp()) << "never shown after a win";
  EXPECT_TRUE(t2.HudUp());
  EXPECT_FALSE(t2.Loop().IsTutorial());
}

TEST(TutorialTest, ALossAndAReplayInTheSameRunShowNoOverlayButALaterWinStillCompletes) {
  game_test::TempDir dir;
  game_test::UiRun ui(dir.path(), true, 1, /*firstPlay=*/true);
  ui.Boot();
  ui.Seconds(0.5f);
  TutorialRun t{ui};
  ASSERT_TRUE(t.OverlayUp());
  // Accepted before losing, so the replay starts from a tutorial that was shown and dismissed but
  // not completed.
  ASSERT_TRUE(ui.TapNamed(content::kTutorialButtonName));
  t.LoseAndReplay();
  ui.Seconds(0.5f);
  EXPECT_FALSE(t.OverlayUp()) << "already shown in this run";
  EXPECT_TRUE(t.HudUp());
  EXPECT_FALSE(t.Loop().IsTutorial());
  EXPECT_EQ(StoredComplete(dir.path()), -1);
  // The replayed level never showed the overlay, yet its win must still be recorded.
  t.Loop().WinGame();
  EXPECT_EQ(StoredComplete(dir.path()), 1);
  ui.Finish();
}

TEST(TutorialTest, AnOverlayLeftUpAndLostStillShowsOnlyOncePerRunAndAgainAfterARestart) {
  game_test::TempDir dir;
  {
    game_test::UiRun ui(dir.path(), true, 1, /*firstPlay=*/true);
    ui.Boot();
    TutorialRun t{ui};
    ASSERT_TRUE(t.OverlayUp());
    // The overlay is never accepted here: having been shown is enough to keep it away for the rest
    // of the run.
    t.LoseAndReplay();
    EXPECT_FALSE(t.OverlayUp());
    EXPECT_FALSE(t.Loop().IsTutorial()) << "the new level's loop starts out of the tutorial";
    ui.Finish();
  }
  // The first run has gone out of scope, and with it the memory of having shown the overlay. Only
  // the folder carries over, and it holds no completion.
  game_test::UiRun restarted(dir.path(), true, 1, /*firstPlay=*/true);
  restarted.Boot();
  EXPECT_TRUE(TutorialRun{restarted}.OverlayUp()) << "not complete, and a new run";
}

TEST(TutorialTest, OnlyAStoredOneCountsAsComplete) {
  // Each fragment is pasted into the stored JSON. The 2 and the -1 tell a test for exactly one
  // from a test for any non-zero value.
  const std::pair<const char*, bool> cases[] = {{R"("TutorialComplete": 1)", false},
                                                {R"("TutorialComplete": 0)", true},
                                                {R"("TutorialComplete": 2)", true},
                                                {R"("TutorialComplete": -1)", true},
                                                {R"("Other": 1)", true}};
  for (const auto& [stored, shows] : cases) {
    // A new folder for each case, so nothing stored by one round reaches the next.
    game_test::TempDir dir;
    // Written before the run is built, because the constructor leaves an existing file alone. That
    // is also why the two policy keys have to be given here. The temporary stream closes at the
    // end of the statement, so the file is complete when the run reads it.
    std::ofstream(dir.path() / "prefs.json")
        << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1, )" << stored << "}";
    game_test::UiRun ui(dir.path(), true, 1, /*firstPlay=*/true);
    ui.Boot();
    TutorialRun t{ui};
    EXPECT_EQ(t.OverlayUp(), shows) << stored;
    EXPECT_EQ(t.Loop().IsTutorial(), shows) << stored;
    ui.Finish();
  }
}

// A level made complete in the scene, with nothing stored.
TEST(TutorialTest, ASceneMarkedCompleteNeverShowsAndNeverRecords) {
  platform::World world;
  GameLoop* loop = world.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
  platform::GameObject* overlay = nullptr;
  platform::GameObject* hud = nullptr;
  const platform::Prefab scene{"Tutorial", [&](platform::World& w) {
                                 platform::GameObject* root = w.CreateGameObject("Tutorial");
                                 overlay = w.CreateGameObject("Overlay", &root->transform());
                                 hud = w.CreateGameObject("Hud", &root->transform());
                                 // Starts hidden with the HUD object left active, so any move by
                                 // the tutorial to show itself would change both flags checked
                                 // below.
                                 overlay->SetActive(false);
                                 Tutorial::Parts parts;
                                 parts.tutorial = overlay;
                                 parts.objToHide = {hud};
                                 parts.complete = true;
                                 root->AddComponent<Tutorial>()->SetParts(parts);
                                 return root;
                               }};
  world.Instantiate(scene);
  world.RunFrames(2);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(loop->IsTutorial());
  // A win is what normally records completion, so the missing key shows that a scene already
  // marked complete skips that as well.
  loop->WinGame();
  EXPECT_FALSE(platform::PreferenceStore::Shared().HasKey(Tutorial::kCompleteKey));
}

// A mark over a wave, with the camera off to one side and looking down a little.
struct TutorialAimScene : testing::Test {
  // Must stay the first member: the initialisers below create their objects in it.
  platform::World world;
  platform::GameObject* cameraObject = world.CreateGameObject("Main Camera");
  platform::Camera* camera = cameraObject->AddComponent<platform::Camera>();
  Wave* wave = world.CreateGameObject("Wave")->AddComponent<Wave>();
  platform::GameObject* mark = nullptr;
  platform::GameObject* aim = nullptr;
  TutorialAim* component = nullptr;

  TutorialAimScene() {
    cameraObject->transform().SetPositionAndRotation(Vector3(0, 2, -10),
                                                     platform::math::Euler(10.0f, 20.0f, 0.0f));
    // The builder fills the fixture's pointers while Instantiate runs, and the mark ends up as a
    // child of the wave.
    const platform::Prefab prefab{"TutorialAim", [this](platform::World& w) {
                                    mark = w.CreateGameObject("TutorialAim");
                                    mark->transform().SetPosition(Vector3(0, 2, 0));
                                    aim = w.CreateGameObject("Aim", &mark->transform());
                                    aim->transform().SetLocalScale(Vector3(2.0f));
                                    component = mark->AddComponent<TutorialAim>();
                                    component->SetParts(aim, wave);
                                    return mark;
                                  }};
    world.Instantiate(prefab, Vector3(0, 2, 0), platform::math::Identity(), &wave->transform());
  }
  float Roll() { return aim->transform().localEulerAngles().z; }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(TutorialAimScene, ItComesTowardTheCameraAndFacesIt) {
  world.RunFrames(1);
  // The camera is at (0, 2, -10) and the mark starts at (0, 2, 0), so one unit toward it leads to
  // z = -1. Both are at height 2, so y must not change.
  EXPECT_NEAR(mark->transform().position().z, -1.0f, 1e-4f) << "one unit toward the camera";
  EXPECT_NEAR(mark->transform().position().y, 2.0f, 1e-4f);
  const Vector3 facing = mark->transform().forward();
  const Vector3 cameraForward = cameraObject->transform().forward();
  // Minus one means opposite directions. The camera lies straight along -z from the mark but is
  // itself turned by 10 and 20 degrees, so this holds only if the mark follows the camera's view
  // direction and does not simply point at its position.
  EXPECT_NEAR(glm::dot(facing, cameraForward), -1.0f, 1e-4f);
  // The camera turns; the mark turns with it.
  cameraObject->transform().SetRotation(platform::math::Euler(0.0f, -35.0f, 0.0f));
  world.RunFrames(1);
  EXPECT_NEAR(glm::dot(mark->transform().forward(), cameraObject->transform().forward()), -1.0f,
              1e-4f);
}

TEST_F(TutorialAimScene, ItGrowsThenShrinksTurningAQuarterEachStep) {
  world.RunFrames(1);
  EXPECT_EQ(component->AimStartScale(), Vector3(2.0f));
  // The target is 1.3 times the start scale of 2.0.
  EXPECT_EQ(component->AimTargetScale(), Vector3(2.6f));
  // Frame by frame over four steps: where each step ends the symbol is at its full or its
  // start size.
  struct StepEnd {
    int frame;
    float scale;
  };
  std::vector<StepEnd> ends;
  float last = aim->transform().localScale().x;
  bool growing = true;
  // Four steps of 18 frames take 72, and the end of a step is noticed only on the frame after it,
  // so 80 leaves a little room.
  for (int frame = 1; frame <= 80; ++frame) {
    world.RunFrames(1);
    const float scale = aim->transform().localScale().x;
    // A step's end shows only once the size has turned back, so the frame before is recorded. With
    // sizes 2.55, 2.60, 2.54 the third reveals the end at 2.60. Equal sizes count as no turn.
    if ((growing && scale < last) || (!growing && scale > last)) {
      ends.push_back({frame - 1, last});
      growing = !growing;
    }
    last = scale;
  }
  ASSERT_GE(ends.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // The first recorded end is the large size and they alternate from there: even entries are
    // 2.6, odd ones 2.0.
    EXPECT_NEAR(ends[i].scale, i % 2 == 0 ? 2.6f : 2.0f, 0.01f) << "step " << i;
    if (i > 0) {
      // At 60 frames a second 0.3 s is 18 frames; the tolerance of one allows for a step ending
      // between frames.
      EXPECT_NEAR(ends[i].frame - ends[i - 1].frame, 18, 1) << "0.3 s a step";
    }
  }
  EXPECT_LE(ends[0].frame, 19) << "the first step grows within 0.3 s";
}

TEST_F(TutorialAimScene, EachStepTurnsTheSymbolAQuarterAboutItsZAxis) {
  world.RunFrames(1);
  // The roll where each pulse step ends (the size turns round there).
  std::vector<float> rolls;
  float last = aim->transform().localScale().x;
  float lastRoll = Roll();
  bool growing = true;
  for (int frame = 0; frame < 80; ++frame) {
    world.RunFrames(1);
    const float scale = aim->transform().localScale().x;
    if ((growing && scale < last) || (!growing && scale > last)) {
      // Takes the roll of the frame before, since the turn in size is noticed one frame late and
      // the next quarter has begun by then.
      rolls.push_back(lastRoll);
      growing = !growing;
    }
    last = scale;
    lastRoll = Roll();
  }
  ASSERT_GE(rolls.size(), 4u);
  EXPECT_NEAR(rolls[0], 90.0f, 1.0f);
  // Adding 360 before the remainder handles the wrap: from 270 to 0 the plain difference is -270,
  // while (-270 + 360) mod 360 gives 90.
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(std::fmod(rolls[i] - rolls[i - 1] + 360.0f, 360.0f), 90.0f, 1.0f) << i;
}

TEST_F(TutorialAimScene, ItIsRemovedWhenItsWaveIsCleared) {
  world.RunFrames(2);
  wave->OnWaveClear.Raise();
  // The removal is looked for only after a full frame has run, not straight after the event.
  world.RunFrames(1);
  EXPECT_EQ(world.Find("TutorialAim"), nullptr);
  wave->OnWaveClear.Raise();  // a second clear finds nothing to remove
  world.RunFrames(1);
}

TEST(TutorialAimLevel, TheFirstLevelMarksItsFirstWaveOnly) {
  game_test::TempDir dir;
  // Uses the default player, who has finished the tutorial, so the mark does not depend on the
  // overlay being shown.
  game_test::UiRun ui(dir.path());
  ui.Boot();
  platform::GameObject* mark = ui.world().Find("TutorialAim");
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(mark->transform().parent(), nullptr);
  EXPECT_EQ(mark->transform().parent()->gameObject().name(), "Wave 0");
  // Counting by component and not by name catches a second mark anywhere in the level.
  EXPECT_EQ(ui.world().FindObjectsOfType<TutorialAim>().size(), 1u);
  ui.Finish();
}

}  // namespace

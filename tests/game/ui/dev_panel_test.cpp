// The developer panel in a real level: gone unless switched on; opened by its button; the
// level list loading the chosen level through the level system; the frame-rate switch
// kept across a restart; hide-all and the corner tap that brings the interface back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/prefabs/dev_panel_prefabs.h"
#include "content/prefabs/sample_level_prefab.h"
#include "game/core/game_loop.h"
#include "game/core/level_container.h"
#include "game/devtools/dev_panel_button.h"
#include "game/devtools/fps_counter.h"
#include "game/devtools/fps_counter_dev_option.h"
#include "game/devtools/hide_all_ui_button.h"
#include "game/devtools/level.h"
#include "game/devtools/level_drop_down_list.h"
#include "platform/input/scripted_input_driver.h"
#include "platform/physics/physics_pointer_raycaster.h"
#include "platform/render/camera.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "tests/game/ui/ui_run.h"

using platform::Vector2;

namespace {

// A fifth of the shorter side is 1080 / 5 = 216 pixels, the same in portrait and landscape.
TEST(DevPanelCorner, TheTopRightSquareIsAFifthOfTheShortSideAndStrictlyInside) {
  EXPECT_FLOAT_EQ(HideAllUIButton::CornerSize(1080, 1920), 216.0f);
  EXPECT_FLOAT_EQ(HideAllUIButton::CornerSize(1920, 1080), 216.0f);
  // The square starts at x = 1080 - 216 = 864 and y = 1920 - 216 = 1704, edges excluded: 864 is
  // outside and 865 inside, 1704 outside and 1704.5 inside. Both coordinates must qualify, so the
  // point at x = 100 fails in spite of its height.
  const std::pair<Vector2, bool> cases[] = {
      {{1080.0f - 216.0f, 1900.0f}, false}, {{1080.0f - 215.0f, 1900.0f}, true},
      {{1000.0f, 1920.0f - 216.0f}, false}, {{1000.0f, 1920.0f - 215.5f}, true},
      {{100.0f, 1900.0f}, false},           {{1079.0f, 1919.0f}, true}};
  for (const auto& [at, inside] : cases)
    EXPECT_EQ(HideAllUIButton::InCorner(at, 1080, 1920), inside) << at.x << "," << at.y;
}

TEST(DevPanelLevelList, OneOptionPerLevelWithBonusLevelsMarked) {
  const LevelContainer container({LevelData(SceneReference("a"), false),
                                  LevelData(SceneReference("b"), true),
                                  LevelData(SceneReference("c"), false)});
  // The number is the zero-based index in the container. Ordinary levels keep the empty colour
  // tags, and a bonus level has AXE between them. A null container gives an empty list.
  EXPECT_EQ(LevelDropDownList::OptionTexts(&container, 3),
            (std::vector<std::string>{"<color=red></color> 0", "<color=red>AXE</color> 1",
                                      "<color=red></color> 2"}));
  EXPECT_TRUE(LevelDropDownList::OptionTexts(nullptr, 0).empty());
}

TEST(DevPanel, SwitchedOffTheButtonIsGoneFromTheFirstFrameAndMakesNoPanel) {
  game_test::TempDir dir;
  game_test::UiRun ui(dir.path());
  ui.Boot();
  // Passing true includes inactive objects, so the button is found here although it is switched
  // off. Find() by name below does not see it for the same reason.
  DevPanelButton* button = ui.world().FindObjectOfType<DevPanelButton>(true);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeSelf());
  EXPECT_EQ(ui.world().Find(content::kDevPanelButtonName), nullptr);
  // Inactive objects are searched too, so null means that the panel was never made, not merely
  // that it is hidden.
  EXPECT_EQ(ui.world().FindObjectOfType<DevPanelWindow>(true), nullptr);
  EXPECT_EQ(ui.world().FindObjectOfType<FpsCounter>(true), nullptr);
  ui.Finish();
}

// The directory belongs to the fixture and outlives each run, so a run made by Restart() finds the
// preferences of the one before.
struct DevPanelRun : testing::Test {
  game_test::TempDir dir;
  std::unique_ptr<game_test::UiRun> ui;

  void SetUp() override {
    // Set before the run is started, because the button already acts on this switch in its first
    // frame.
    DevPanelButton::SetEnabledForEveryLevel(true);
    Start();
  }
  void TearDown() override {
    if (ui) ui->Finish();
    // The switch is static and would stay on for later tests in this process, such as one that
    // expects no button.
    DevPanelButton::SetEnabledForEveryLevel(false);
  }
  void Start() {
    ui = std::make_unique<game_test::UiRun>(dir.path());
    ui->Boot();
    ui->Seconds(0.5f);
  }
  // The old run is finished and destroyed before the new one is made. References to objects of the
  // old world are dead afterwards and must be looked up again.
  void Restart() {
    ui->Finish();
    ui.reset();
    Start();
  }
  platform::GameObject& Named(const char* name) {
    platform::GameObject* go = ui->world().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  // The search includes inactive objects so that a closed panel can be asked whether it is shown.
  DevPanelWindow& Window() { return *ui->world().FindObjectOfType<DevPanelWindow>(true); }
  void Open() {
    ui->Tap(Named(content::kDevPanelButtonName));
    ui->Seconds(0.5f);
    ASSERT_TRUE(Window().IsShown());
  }
  // Gives -1 if the file is no JSON object or lacks the key, which keeps "never stored" apart from
  // a stored 0.
  int Stored(const char* key) {
    const auto doc =
        nlohmann::json::parse(game_test::ReadFile(dir.path() / "prefs.json"), nullptr, false);
    return doc.is_object() && doc.contains(key) ? doc[key].get<int>() : -1;
  }
};

TEST_F(DevPanelRun, TheButtonOpensThePanelAndTheListLoadsTheChosenLevel) {
  EXPECT_FALSE(Window().IsShown());
  Open();
  auto* dropdown = Named("LevelList").GetComponent<platform::Dropdown>();
  const int count = ui->run().loadSystem().LevelCount();
  // Level 3 is picked below and used as an index into the level list, so at least four levels are
  // needed.
  ASSERT_GT(count, 3);
  ASSERT_EQ(static_cast<int>(dropdown->options().size()), count);
  EXPECT_EQ(dropdown->options()[2], "<color=red></color> 2");
  dropdown->SetValue(3);  // as a pick from the open list does
  ui->Tap(Named("LoadLevelButton"));
  ASSERT_TRUE(ui->run().Advance());
  EXPECT_EQ(ui->run().loadSystem().LevelId(), 3);
  const LevelData& chosen = ui->run().loadSystem().Container()->LevelDatas()[3];
  ASSERT_NE(ui->run().loadSystem().CurrentLevelData(), nullptr);
  // The id alone could be right with the wrong scene loaded, so the scene path is compared with
  // the container's entry as well.
  EXPECT_EQ(ui->run().loadSystem().CurrentLevelData()->Scene().path(), chosen.Scene().path());
}

TEST_F(DevPanelRun, TheFrameRateSwitchFlipsTheCounterAndSurvivesARestart) {
  Open();
  platform::GameObject& option = Named("FpsCounterOption");
  // Read anew on each call because the text changes with every tap. The caption names what the
  // next tap will do: "Hide" means that the counter is visible now.
  auto caption = [&] {
    return option.transform().Find("Caption")->gameObject().GetComponent<platform::Text>()->text;
  };
  platform::GameObject* display = &Named("FpsCounter").transform().Find("Display")->gameObject();
  EXPECT_EQ(caption(), "Hide FPS counter") << "shown by default";
  EXPECT_TRUE(display->activeSelf());
  ui->Tap(option);
  EXPECT_EQ(caption(), "Show FPS counter");
  EXPECT_FALSE(display->activeSelf());
  ui->Tap(option);
  EXPECT_EQ(caption(), "Hide FPS counter");
  EXPECT_TRUE(display->activeSelf());
  // A third tap leaves the counter hidden, the opposite of the default, so the check after the
  // restart cannot pass by default alone.
  ui->Tap(option);
  EXPECT_FALSE(display->activeSelf());

  Restart();
  // The earlier pointer belonged to the destroyed world, so the display is looked up again before
  // it is used.
  display = &Named("FpsCounter").transform().Find("Display")->gameObject();
  EXPECT_FALSE(display->activeSelf()) << "hidden as left";
  EXPECT_EQ(Stored(FpsCounter::ShowFpsCounterKey), 0);
  Open();
  platform::GameObject& again = Named("FpsCounterOption");
  EXPECT_EQ(again.transform().Find("Caption")->gameObject().GetComponent<platform::Text>()->text,
            "Show FPS counter");
  ui->Tap(again);
  EXPECT_TRUE(display->activeSelf());
}

TEST_F(DevPanelRun, HideAllHidesTheInterfaceUntilATapInTheTopRightCorner) {
  Open();
  // Taken while the interface is still visible: the lookup by name does not find inactive objects,
  // and the reference is needed after hiding.
  platform::GameObject& hud = Named("HUD");
  ui->Tap(Named("HideAllUIButton"));
  ui->Seconds(0.5f);
  EXPECT_FALSE(hud.activeSelf());
  EXPECT_FALSE(Window().IsShown());
  const platform::Input& input = ui->world().input();
  const float w = static_cast<float>(input.screenWidth());
  const float h = static_cast<float>(input.screenHeight());
  const float size = HideAllUIButton::CornerSize(input.screenWidth(), input.screenHeight());
  ui->Tap(Vector2(w * 0.5f, h * 0.5f));
  // With a width of 1080 this is x = 864, exactly on the left edge, while the height is well
  // inside. Only the strict comparison keeps the interface hidden.
  ui->Tap(Vector2(w - size, h - 5.0f));  // on the square's edge: not inside
  ui->Frames(2);
  EXPECT_FALSE(hud.activeSelf());
  ui->Tap(Vector2(w - 10.0f, h - 10.0f));
  ui->Frames(2);
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_FALSE(Window().IsShown()) << "the panel stays closed after the corner tap";
}

}  // namespace

namespace {

// The sample level in front of a camera; taps reach its blocks through a real ray cast.
struct SampleLevelScene : testing::Test {
  platform::World world;
  platform::ScriptedInputDriver input;
  Level* level = nullptr;
  int loaded = 0, completed = 0, lost = 0;

  SampleLevelScene() {
    world.SetInputDriver(&input);
    // Asking for a system brings it into the world. The event system delivers the taps, and the
    // ray caster lets them hit physics objects as well as interface elements.
    world.GetSystem<platform::EventSystem>();
    world.GetSystem<platform::PhysicsPointerRaycaster>();
    platform::GameObject* cam = world.CreateGameObject("Main Camera");
    // Camera::main() finds the camera by this tag, and ScreenOf() depends on it.
    cam->SetTag("MainCamera");
    cam->AddComponent<platform::Camera>();
    world.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
    platform::GameObject* root = world.Instantiate(
        content::SampleLevelPrefab(), platform::Vector3(0, 0, 6), platform::math::Identity());
    level = root->GetComponent<Level>();
    // The handlers are attached before the first frame runs, since the loaded event is raised in
    // that frame and would be missed otherwise.
    level->OnLevelLoaded.Subscribe([this] { ++loaded; });
    level->OnLevelCompleted.Subscribe([this] { ++completed; });
    level->OnLevelLosing.Subscribe([this] { ++lost; });
    world.RunFrames(1);
  }
  // Screen pixels of a world point.
  Vector2 ScreenOf(const char* name) {
    const platform::Vector3 p = world.Find(name)->transform().position();
    return platform::Camera::main()->WorldToScreenPoint(p);
  }
  void Tap(Vector2 at) {
    // The tap is scheduled for the next frame, as the current one is already over. Three frames
    // then leave room for the press, the release and the reaction to them.
    input.Tap(world.clock().frameCount + 1, at, 1);
    world.RunFrames(3);
  }
};

// After the first press neither block may report anything more: lost stays 1 and completed stays
// 0, although both blocks are tapped again.
TEST_F(SampleLevelScene, APressOnTheLoseBlockLosesOnceAndTheWinBlockThenDoesNothing) {
  EXPECT_EQ(loaded, 1) << "raised on its first frame";
  ASSERT_TRUE(level->Progress().has_value());
  EXPECT_FLOAT_EQ(level->Progress()->_maxValue, 100.0f);
  Tap(ScreenOf("LoseSample"));
  EXPECT_EQ(lost, 1);
  Tap(ScreenOf("WinSample"));
  Tap(ScreenOf("LoseSample"));
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(lost, 1) << "both blocks let go after the first press";
}

// The level reports a completion from two sources, the win block and the end of the game loop.
// They do not block each other, so the count goes from 1 to 2.
TEST_F(SampleLevelScene, APressOnTheWinBlockOrTheEndOfPlayCompletes) {
  Tap(ScreenOf("WinSample"));
  EXPECT_EQ(completed, 1);
  world.FindObjectOfType<GameLoop>()->EndGame();
  EXPECT_EQ(completed, 2) << "the end of play reports a completion too";
}

}  // namespace

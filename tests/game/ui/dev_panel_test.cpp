// The developer panel in a real level: gone unless switched on; opened by its button; the
// level list loading the chosen level through the level system; the frame-rate switch
// kept across a restart; hide-all and the corner tap that brings the interface back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/prefabs/dev_panel_prefabs.h"
#include "game/core/level_container.h"
#include "game/devtools/dev_panel_button.h"
#include "game/devtools/fps_counter.h"
#include "game/devtools/fps_counter_dev_option.h"
#include "game/devtools/hide_all_ui_button.h"
#include "game/devtools/level_drop_down_list.h"
#include "platform/ui/dropdown.h"
#include "tests/game/ui/ui_run.h"

using platform::Vector2;

namespace {

TEST(DevPanelCorner, TheTopRightSquareIsAFifthOfTheShortSideAndStrictlyInside) {
  EXPECT_FLOAT_EQ(HideAllUIButton::CornerSize(1080, 1920), 216.0f);
  EXPECT_FLOAT_EQ(HideAllUIButton::CornerSize(1920, 1080), 216.0f);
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
  EXPECT_EQ(LevelDropDownList::OptionTexts(&container, 3),
            (std::vector<std::string>{"<color=red></color> 0", "<color=red>AXE</color> 1",
                                      "<color=red></color> 2"}));
  EXPECT_TRUE(LevelDropDownList::OptionTexts(nullptr, 0).empty());
}

TEST(DevPanel, SwitchedOffTheButtonIsGoneFromTheFirstFrameAndMakesNoPanel) {
  game_test::TempDir dir;
  game_test::UiRun ui(dir.path());
  ui.Boot();
  DevPanelButton* button = ui.world().FindObjectOfType<DevPanelButton>(true);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeSelf());
  EXPECT_EQ(ui.world().Find(content::kDevPanelButtonName), nullptr);
  EXPECT_EQ(ui.world().FindObjectOfType<DevPanelWindow>(true), nullptr);
  EXPECT_EQ(ui.world().FindObjectOfType<FpsCounter>(true), nullptr);
  ui.Finish();
}

struct DevPanelRun : testing::Test {
  game_test::TempDir dir;
  std::unique_ptr<game_test::UiRun> ui;

  void SetUp() override {
    DevPanelButton::SetEnabledForEveryLevel(true);
    Start();
  }
  void TearDown() override {
    if (ui) ui->Finish();
    DevPanelButton::SetEnabledForEveryLevel(false);
  }
  void Start() {
    ui = std::make_unique<game_test::UiRun>(dir.path());
    ui->Boot();
    ui->Seconds(0.5f);
  }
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
  DevPanelWindow& Window() { return *ui->world().FindObjectOfType<DevPanelWindow>(true); }
  void Open() {
    ui->Tap(Named(content::kDevPanelButtonName));
    ui->Seconds(0.5f);
    ASSERT_TRUE(Window().IsShown());
  }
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
  ASSERT_GT(count, 3);
  ASSERT_EQ(static_cast<int>(dropdown->options().size()), count);
  EXPECT_EQ(dropdown->options()[2], "<color=red></color> 2");
  dropdown->SetValue(3);  // as a pick from the open list does
  ui->Tap(Named("LoadLevelButton"));
  ASSERT_TRUE(ui->run().Advance());
  EXPECT_EQ(ui->run().loadSystem().LevelId(), 3);
  const LevelData& chosen = ui->run().loadSystem().Container()->LevelDatas()[3];
  ASSERT_NE(ui->run().loadSystem().CurrentLevelData(), nullptr);
  EXPECT_EQ(ui->run().loadSystem().CurrentLevelData()->Scene().path(), chosen.Scene().path());
}

TEST_F(DevPanelRun, TheFrameRateSwitchFlipsTheCounterAndSurvivesARestart) {
  Open();
  platform::GameObject& option = Named("FpsCounterOption");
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
  ui->Tap(option);
  EXPECT_FALSE(display->activeSelf());

  Restart();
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
  ui->Tap(Vector2(w - size, h - 5.0f));  // on the square's edge: not inside
  ui->Frames(2);
  EXPECT_FALSE(hud.activeSelf());
  ui->Tap(Vector2(w - 10.0f, h - 10.0f));
  ui->Frames(2);
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_FALSE(Window().IsShown()) << "the panel stays closed after the corner tap";
}

}  // namespace

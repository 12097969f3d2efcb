// The window base and its windows: shown, hidden and faded groups, their flags and
// events, the level texts, the delayed victory window, the level label's fade, and the
// pointer-down element.

#include <gtest/gtest.h>

#include "game/core/statistics.h"
#include "game/services/my_ads_manager.h"
#include "game/ui/game_window.h"
#include "game/ui/hide_settings_button.h"
#include "game/ui/level_label.h"
#include "game/ui/victory_window.h"
#include "platform/input/scripted_input_driver.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace {

// Builds small worlds by hand, with a canvas and only the objects a window needs, and calls the
// windows directly instead of booting the game. State is read straight after a call to see what
// happens at once, and again after counted frames to see what a fade or a delay brings. The
// windows share one fixture, while the pointer test makes its own world because it also needs
// scripted input. The player level and the rewarded-ad event are static and outlive a world, so
// the tests set the level they need and compare listener counts with a baseline.
struct WindowsFixture : testing::Test {
  platform::World world;
  platform::GameObject* canvas = world.CreateGameObject("Canvas");

  WindowsFixture() { canvas->AddComponent<platform::Canvas>(); }
  // Makes a window with its own canvas group and a text child, and hands both back through the
  // reference parameters. Only the group is connected here; a window that writes text gets its
  // parts from the test through SetParts.
  template <class W>
  W* Window(platform::CanvasGroup*& group, platform::Text*& text) {
    platform::GameObject* go = world.CreateGameObject("Window", &canvas->transform());
    group = go->AddComponent<platform::CanvasGroup>();
    text = world.CreateGameObject("Text", &go->transform())->AddComponent<platform::Text>();
    W* window = go->AddComponent<W>();
    window->SetCanvasGroup(group);
    return window;
  }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(WindowsFixture, EnableShowsOrHidesAtOnceOrOverTimeAndTellsListeners) {
  platform::CanvasGroup* group = nullptr;
  platform::Text* text = nullptr;
  auto* window = Window<CanvasGroupBased>(group, text);
  // The vectors keep each reported value in order, so a missing, repeated or swapped report would
  // show.
  std::vector<bool> all, interactable;
  window->OnEnableAll.Subscribe([&](bool v) { all.push_back(v); });
  window->OnEnableInteractable.Subscribe([&](bool v) { interactable.push_back(v); });

  window->Enable(true);
  EXPECT_TRUE(window->IsShown());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);

  window->Enable(false, 0.3f);
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(group->interactable) << "input stops from the call on";
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "while the opacity falls over 0.3 s";
  // Nine of the fade's 18 frames, so the opacity must be strictly between its ends. The later 0.2
  // s adds 12 and passes the end.
  Seconds(0.15f);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_LT(group->alpha, 1.0f);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // Checked after the fade has finished: one report for each Enable call, and no second one when
  // the opacity reaches zero.
  EXPECT_EQ(all, (std::vector<bool>{true, false}));

  window->EnableInteractable(true);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);
  EXPECT_FALSE(window->IsShown()) << "interactable without being shown";
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(interactable, std::vector<bool>{true});

  window->DoEnable(true);
  EXPECT_EQ(all.back(), true);
  EXPECT_FALSE(window->IsShown()) << "DoEnable only tells";
}

TEST_F(WindowsFixture, TheGameWindowWritesTheLevelAndResetsItsBar) {
  Statistics::SetPlayerLevel(7);
  platform::CanvasGroup* group = nullptr;
  platform::Text* text = nullptr;
  auto* window = Window<UI::GameWindow>(group, text);
  auto* bar = world.CreateGameObject("Bar", &window->transform())->AddComponent<platform::Image>();
  window->SetParts(text, bar);
  // Hiding must leave the text empty; the level is written only when the window is shown.
  window->Enable(false);
  EXPECT_EQ(text->text, "");
  window->Enable(true);
  EXPECT_EQ(text->text, "LEVEL 7");
  window->ResetProgressBar();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
}

TEST_F(WindowsFixture, TheVictoryWindowShowsTheCompletedLevelAtOnceOrAfterItsDelay) {
  // The player level is already the next one to play, so a level of 4 has to read as level 3
  // completed.
  Statistics::SetPlayerLevel(4);
  for (float delay : {0.0f, 0.5f}) {
    platform::CanvasGroup* group = nullptr;
    platform::Text* text = nullptr;
    auto* window = Window<UI::VictoryWindow>(group, text);
    window->SetParts(nullptr, text, delay);
    // Set by hand, so that a full opacity later can only come from the window showing itself.
    group->alpha = 0.0f;
    world.Frame(1.0f / 60.0f);  // its first frame makes the wait
    window->Enable(true);
    // The text is expected at once in both cases; the delay holds back only the showing.
    EXPECT_EQ(text->text, "LEVEL 3 COMPLETED");
    if (delay == 0.0f) {
      EXPECT_TRUE(window->IsShown()) << "no delay: shown in the same call";
      EXPECT_FLOAT_EQ(group->alpha, 1.0f);
      continue;
    }
    EXPECT_FALSE(window->IsShown());
    // Twenty-four frames, short of the 30 that 0.5 s takes. The next wait adds 12 and goes past
    // it.
    Seconds(0.4f);
    EXPECT_FALSE(window->IsShown());
    Seconds(0.2f);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  }
}

TEST_F(WindowsFixture, TheVictoryWindowListensToRewardedAvailabilityOnlyWhileEnabled) {
  platform::CanvasGroup* group = nullptr;
  platform::Text* text = nullptr;
  auto* window = Window<UI::VictoryWindow>(group, text);
  // Taken with the window already listening. Comparing with this count, and not with a fixed
  // number, allows for other listeners on the shared event.
  const size_t listeners = Vantorel::Scripts::MyAds::MyAdsManager::OnRewardedLoaded().count();
  window->gameObject().SetActive(false);
  EXPECT_EQ(Vantorel::Scripts::MyAds::MyAdsManager::OnRewardedLoaded().count(), listeners - 1);
  // Back to exactly the baseline: switching on again must add one listener, not a second one for
  // the same window.
  window->gameObject().SetActive(true);
  EXPECT_EQ(Vantorel::Scripts::MyAds::MyAdsManager::OnRewardedLoaded().count(), listeners);
}

TEST_F(WindowsFixture, TheLevelLabelNamesTheLevelAndFadesAway) {
  platform::GameObject* go = world.CreateGameObject("LevelLabel", &canvas->transform());
  auto* group = go->AddComponent<platform::CanvasGroup>();
  auto* text = world.CreateGameObject("Text", &go->transform())->AddComponent<platform::Text>();
  auto* label = go->AddComponent<LevelLabel>();
  // No frame has run yet, so the text must be written while the component is being added.
  EXPECT_EQ(text->text, "LEVEL 1") << "no level loader: the first level";
  label->HideLevelLabel();
  Seconds(0.25f);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_TRUE(go->activeSelf());
  Seconds(0.3f);
  // At the end of the fade the whole object is switched off, not just made transparent.
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace

namespace {

TEST(HideSettingsButtonTest, ReportsThePressTheMomentThePointerGoesDown) {
  platform::World world;
  platform::ScriptedInputDriver finger;
  world.SetInputDriver(&finger);
  world.GetSystem<platform::EventSystem>();
  platform::GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  platform::GameObject* go = world.CreateGameObject("Catcher", &canvas->transform());
  // Stretched over its parent, so the tap point lies on it without any layout to work out.
  go->AddComponent<platform::RectTransform>()->Stretch();
  go->AddComponent<platform::Image>();
  auto* catcher = go->AddComponent<HideSettingsButton>();
  int presses = 0;
  catcher->OnClick.Subscribe([&] { ++presses; });
  // Goes down on frame 1 and is held for 10 frames, so the first check comes while the finger is
  // still on the screen.
  finger.Tap(1, platform::Vector2(300.0f, 400.0f), 10);
  world.RunFrames(1);
  EXPECT_EQ(presses, 1) << "on the way down, before any release";
  // Runs past the release, which must not count as a second press.
  world.RunFrames(12);
  EXPECT_EQ(presses, 1);
  catcher->SetEnabled(false);
  // The same point as before, so only the disabled component can explain the silence.
  finger.Tap(world.clock().frameCount + 1, platform::Vector2(300.0f, 400.0f));
  world.RunFrames(3);
  EXPECT_EQ(presses, 1) << "switched off: silent";
}

}  // namespace

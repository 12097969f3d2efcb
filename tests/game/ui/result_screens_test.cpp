// The end of a level through the real interface: the result screen 1.5 s after the win
// or the loss, its button pressed with a tap, the fade to a colour and the level loader
// taking over; the new level fading in.

#include <gtest/gtest.h>

#include "game/core/game_loop.h"
#include "game/core/load_system.h"
#include "game/ui/lose_screen.h"
#include "game/ui/my_button.h"
#include "game/ui/screen_fader.h"
#include "game/ui/win_screen.h"
#include "platform/services/ad_network.h"
#include "platform/services/haptics.h"
#include "platform/services/test_ad_network.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "tests/game/ui/ui_run.h"

namespace {

using Orvane::View::LoseScreen;
using Orvane::View::WinScreen;

struct ResultScreensTest : testing::Test {
  game_test::TempDir dir;
  game_test::UiRun ui{dir.path()};

  void SetUp() override {
    ui.Boot();
    ui.Seconds(0.5f);
  }
  LoadSystem& Loader() { return ui.run().loadSystem(); }
  platform::Image& Plate() { return *ScreenFader::Instance()->BackgroundImage(); }
  template <class T>
  T* Shown() {
    return ui.world().FindObjectOfType<T>();
  }
  // Runs until the level loader has loaded another scene (at most `seconds`).
  bool UntilLevelStarts(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f);
    // By id: the new level's loop may take the old one's freed memory.
    GameLoop* before = ui.world().FindObjectOfType<GameLoop>();
    const uint64_t beforeId = before ? before->instanceId() : 0;
    for (int i = 0; i < frames; ++i) {
      ui.Frames(1);
      GameLoop* now = ui.world().FindObjectOfType<GameLoop>();
      if (now && now->instanceId() != beforeId && now->IsStartedGame()) return true;
    }
    return false;
  }
};

TEST_F(ResultScreensTest, AWinShowsTheWinScreenAfterADelayAndContinueLoadsTheNextLevel) {
  ASSERT_EQ(Loader().Level(), 1);
  auto& haptics = *ui.world().GetSystem<platform::Haptics>().recording();
  GameLoop::Instance()->WinGame();
  ui.Frames(1);
  haptics.Clear();
  ui.Seconds(1.4f);
  EXPECT_EQ(Shown<WinScreen>(), nullptr) << "not before 1.5 s";
  EXPECT_TRUE(ui.world().Find("HUD")) << "the HUD stays until then";
  ui.Seconds(0.2f);
  WinScreen* screen = Shown<WinScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Shown<LoseScreen>(), nullptr);
  EXPECT_EQ(ui.world().Find("HUD"), nullptr) << "the in-level interface is hidden";
  ASSERT_FALSE(haptics.played().empty());
  EXPECT_EQ(haptics.played().back().pattern, platform::HapticPattern::Vibration)
      << "the screen comes with a selection haptic";
  EXPECT_EQ(screen->LevelNumber()->text, "LEVEL 1");

  // Everything has grown in after 1.1 s; then a tap on the button.
  ui.Seconds(1.2f);
  EXPECT_FLOAT_EQ(screen->Button()->transform().localScale().x, 1.0f);
  ui.Tap(screen->Button()->gameObject());
  // No interstitial is due this early: the fade starts at once and covers the screen.
  EXPECT_EQ(screen->OwnCanvas()->sortingOrder, -1);
  EXPECT_TRUE(Plate().gameObject().activeSelf());
  EXPECT_GT(Plate().color.a, 0.0f);
  EXPECT_LT(Plate().color.a, 1.0f);
  EXPECT_EQ(Loader().Level(), 1) << "the next level is chosen once the view is covered";
  ASSERT_TRUE(UntilLevelStarts(0.5f));
  EXPECT_EQ(Loader().Level(), 2);
  EXPECT_NE(ui.run().scenePath().find("level_02"), std::string::npos) << ui.run().scenePath();
  EXPECT_EQ(Shown<WinScreen>(), nullptr) << "the screen went with its level";

  // The new level opens covered in black and fades in over a quarter second.
  platform::Image& plate = Plate();
  EXPECT_TRUE(plate.gameObject().activeSelf());
  EXPECT_EQ(plate.color.r, 0.0f);
  EXPECT_GT(plate.color.a, 0.8f);
  ui.Seconds(0.3f);
  EXPECT_FALSE(plate.gameObject().activeSelf());
  EXPECT_EQ(ui.world().Find("LevelLabel")->GetComponentInChildren<platform::Text>()->text,
            "LEVEL 2");
}

TEST_F(ResultScreensTest, PressingContinueTwiceLoadsOneLevel) {
  GameLoop::Instance()->WinGame();
  ui.Seconds(2.8f);
  WinScreen* screen = Shown<WinScreen>();
  ASSERT_NE(screen, nullptr);
  int clicks = 0;
  screen->Button()->OnClick.Subscribe([&] { ++clicks; });
  ui.Tap(screen->Button()->gameObject());
  screen->Button()->ClickButton();  // a second press while the view is being covered
  ASSERT_TRUE(UntilLevelStarts(0.6f));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Loader().Level(), 2);
  ui.Seconds(1.0f);
  EXPECT_EQ(Loader().Level(), 2);
}

TEST_F(ResultScreensTest, ALossShowsTheLoseScreenAndTryAgainReloadsTheSameLevel) {
  const std::string scene = ui.run().scenePath();
  GameLoop::Instance()->LoseGame();
  ui.Seconds(1.6f);
  LoseScreen* screen = Shown<LoseScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Shown<WinScreen>(), nullptr);
  EXPECT_EQ(screen->LevelNumber()->text, "LEVEL 1");
  ui.Seconds(1.2f);
  ui.Tap(screen->Button()->gameObject());
  ASSERT_TRUE(UntilLevelStarts(0.6f));
  EXPECT_EQ(ui.run().scenePath(), scene);
  EXPECT_EQ(Loader().Level(), 1);
  // A retry opens from the default black, not the run's start colour.
  EXPECT_EQ(Plate().color.r, 0.0f);
  EXPECT_EQ(Plate().color.b, 0.0f);
}

TEST(ResultScreensStartTest, TheFirstLevelOfARunOpensFromTheStartColour) {
  game_test::TempDir other;
  game_test::UiRun fresh{other.path()};
  fresh.world().LoadSceneImmediate(0);
  ASSERT_TRUE(fresh.run().RunUntilLevelStarted());
  platform::Image& plate = *ScreenFader::Instance()->BackgroundImage();
  EXPECT_GT(plate.color.b, 0.05f) << "the start colour is a dark blue, not black";
  EXPECT_TRUE(plate.raycastTarget) << "the covered view takes no presses";
  fresh.Seconds(0.3f);
  EXPECT_FALSE(plate.gameObject().activeSelf());
}

TEST(ResultScreensAdsTest, ContinueAfterTheFirstPauseShowsAnInterstitialThenLoadsTheNextLevel) {
  game_test::TempDir dir;
  game_test::UiRun ui{dir.path()};
  platform::TestAdSettings settings;
  settings.loadDelay = 1.0f;
  settings.showSeconds = 3.0f;
  auto owned = std::make_unique<platform::TestAdNetwork>(ui.world(), settings);
  platform::TestAdNetwork* network = owned.get();
  ui.world().GetSystem<platform::Ads>().SetNetwork(std::move(owned));
  ui.Boot();
  ui.Seconds(61.0f);  // past the first pause, with an interstitial loaded

  GameLoop::Instance()->WinGame();
  ui.Seconds(2.8f);
  WinScreen* screen = ui.world().FindObjectOfType<WinScreen>();
  ASSERT_NE(screen, nullptr);
  ui.Tap(screen->Button()->gameObject());
  ASSERT_NE(network->card(), nullptr) << "the interstitial shows first";
  EXPECT_FALSE(ScreenFader::Instance()->BackgroundImage()->gameObject().activeSelf())
      << "the fade waits for the advertisement";
  // The card takes the presses while it shows.
  ui.Tap(screen->Button()->gameObject());
  ui.Seconds(2.5f);
  EXPECT_EQ(ui.run().loadSystem().Level(), 1);
  ui.Seconds(1.0f);
  EXPECT_EQ(network->card(), nullptr);
  ASSERT_TRUE(ui.run().RunUntilLevelStarted());
  EXPECT_EQ(ui.run().loadSystem().Level(), 2);
  EXPECT_NE(ui.run().scenePath().find("level_02"), std::string::npos);
}

}  // namespace

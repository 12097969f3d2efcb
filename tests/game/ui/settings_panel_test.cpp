// The HUD's buttons through real taps: greyed-out buttons, the settings panel's fades and
// its closing on a press elsewhere, the vibration switch with its stored value and its one
// haptic per press, and the sound switch muting the mixer at once and for the next run.

#include <gtest/gtest.h>

#include "game/core/settings.h"
#include "game/ui/my_button.h"
#include "game/ui/setting_button.h"
#include "game/ui/vibro_button.h"
#include "platform/audio/audio.h"
#include "platform/services/haptics.h"
#include "platform/ui/canvas_group.h"
#include "tests/game/ui/ui_run.h"

using platform::HapticPattern;

namespace {

struct SettingsPanelTest : testing::Test {
  game_test::TempDir dir;
  game_test::UiRun ui{dir.path()};

  void SetUp() override {
    ui.Boot();
    ui.Seconds(0.5f);  // the level's fade-in takes presses until it is done
  }

  platform::GameObject& Named(const char* name) {
    platform::GameObject* go = ui.world().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  SettingButton& Settings() { return *Named("SettingsButton").GetComponent<SettingButton>(); }
  platform::CanvasGroup& Panel() {
    return *Named("SettingsPanel").GetComponent<platform::CanvasGroup>();
  }
  platform::RecordingHapticsBackend& Haptics() {
    return *ui.world().GetSystem<platform::Haptics>().recording();
  }
  int Played(HapticPattern pattern) {
    int n = 0;
    for (const auto& p : Haptics().played())
      n += p.pattern == pattern ? 1 : 0;
    return n;
  }
  // Opens the panel and lets its fade finish.
  void OpenPanel() {
    ui.Tap(Named("SettingsButton"));
    ui.Seconds(0.5f);
    ASSERT_TRUE(Settings().IsActivated());
    ASSERT_FLOAT_EQ(Panel().alpha, 1.0f);
  }
};

TEST_F(SettingsPanelTest, AGreyedOutButtonNeitherClicksNorBuzzes) {
  SettingButton& button = Settings();
  int clicks = 0;
  button.OnClick.Subscribe([&] { ++clicks; });
  button.SetInteractable(false);
  EXPECT_EQ(button.ButtonImage()->color, platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
  Haptics().Clear();
  ui.Tap(button.gameObject());
  ui.Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Haptics().played().empty());
  EXPECT_FALSE(button.IsActivated()) << "its own action is skipped too";

  button.SetInteractable(true);
  EXPECT_EQ(button.ButtonImage()->color, platform::Color::White());
  ui.Tap(button.gameObject());
  ui.Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Played(HapticPattern::LightImpact), 1);
}

TEST_F(SettingsPanelTest, ThePanelFadesInUnderTheButtonAndTakesPressesOnceShown) {
  platform::GameObject& heart = Named("HeartPanel");
  EXPECT_FLOAT_EQ(Panel().alpha, 0.0f);
  EXPECT_FALSE(Panel().interactable);

  ui.Tap(Named("SettingsButton"));
  EXPECT_TRUE(Settings().IsActivated());
  EXPECT_FALSE(heart.activeSelf()) << "the health panel gives way to the settings panel";
  ui.Seconds(0.1f);
  // Out-expo: most of the way after a third of the fade, but not yet taking presses.
  EXPECT_GT(Panel().alpha, 0.6f);
  EXPECT_LT(Panel().alpha, 1.0f);
  EXPECT_FALSE(Panel().interactable);
  EXPECT_FALSE(Panel().blocksRaycasts);
  ui.Seconds(0.25f);
  EXPECT_FLOAT_EQ(Panel().alpha, 1.0f);
  EXPECT_TRUE(Panel().interactable);
  EXPECT_TRUE(Panel().blocksRaycasts);
  EXPECT_EQ(Named("SettingsIcon").GetComponent<platform::Image>()->sprite, "icon_close");

  ui.Tap(Named("SettingsButton"));
  EXPECT_FALSE(Settings().IsActivated());
  EXPECT_TRUE(heart.activeSelf());
  EXPECT_EQ(Named("SettingsIcon").GetComponent<platform::Image>()->sprite, "icon_settings");
  EXPECT_TRUE(Panel().interactable) << "presses stop only at the end of the fade-out";
  ui.Seconds(0.35f);
  EXPECT_FLOAT_EQ(Panel().alpha, 0.0f);
  EXPECT_FALSE(Panel().interactable);
}

TEST_F(SettingsPanelTest, ASecondQuickPressTurnsTheFadeAroundAndDecidesThePanel) {
  ui.Tap(Named("SettingsButton"));
  ui.Frames(3);
  const float partway = Panel().alpha;
  ASSERT_GT(partway, 0.0f);
  ASSERT_LT(partway, 1.0f);
  ui.Tap(Named("SettingsButton"));
  EXPECT_FALSE(Settings().IsActivated());
  EXPECT_LE(Panel().alpha, partway + 0.3f) << "the fade out starts from where the fade in was";
  ui.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Panel().alpha, 0.0f);
  EXPECT_FALSE(Panel().interactable) << "the interrupted fade-in never enables the panel";
}

TEST_F(SettingsPanelTest, APressAnywhereElseClosesTheOpenPanel) {
  struct Case {
    const char* what;
    std::function<platform::Vector2()> where;
  };
  const Case cases[] = {
      {"the 3D view", [] { return platform::Vector2(540.0f, 1100.0f); }},
      {"the aim button", [this] { return game_test::UiRun::Centre(Named("AimButton")); }},
      {"the level label", [this] { return game_test::UiRun::Centre(Named("LevelLabel")); }},
  };
  for (const Case& c : cases) {
    OpenPanel();
    ui.Tap(c.where());
    EXPECT_FALSE(Settings().IsActivated()) << c.what;
    ui.Seconds(0.35f);
    EXPECT_FLOAT_EQ(Panel().alpha, 0.0f) << c.what;
    EXPECT_FALSE(Panel().interactable) << c.what;
  }
  // A press on a switch inside the open panel leaves it open.
  OpenPanel();
  for (const char* name : {"VibrationSwitch", "SoundSwitch"}) {
    ui.Tap(Named(name));
    EXPECT_TRUE(Settings().IsActivated()) << name;
  }
}

TEST_F(SettingsPanelTest, TheSoundSwitchMutesEverythingAtOnceAndForTheNextRun) {
  platform::Audio& audio = ui.world().GetSystem<platform::Audio>();
  platform::Image& toggle = *Named("SoundSwitch").GetComponent<platform::Image>();
  ASSERT_TRUE(::Settings::SoundEnabled());
  EXPECT_FALSE(audio.muted());
  EXPECT_EQ(toggle.sprite, "toggle_on");
  OpenPanel();
  auto clicks = [&] {
    int n = 0;
    for (const auto& started : audio.recentStarts())
      n += started.clip == "ui_click" ? 1 : 0;
    return n;
  };
  const int before = clicks();
  EXPECT_GT(before, 0) << "the settings button clicked";

  ui.Tap(Named("SoundSwitch"));
  ui.Frames(1);
  EXPECT_EQ(ui.world().prefs().GetInt("Sound", -1), 0);
  EXPECT_EQ(toggle.sprite, "toggle_off");
  EXPECT_TRUE(audio.muted());

  ui.Tap(Named("SoundSwitch"));
  ui.Frames(1);
  EXPECT_EQ(ui.world().prefs().GetInt("Sound", -1), 1);
  EXPECT_FALSE(audio.muted());
  EXPECT_EQ(clicks(), before + 2) << "each press clicks (heard once the sound is on)";

  ui.Tap(Named("SoundSwitch"));
  ui.Frames(1);
  ui.Finish();
  game_test::UiRun next{dir.path()};
  next.Boot();
  EXPECT_FALSE(::Settings::SoundEnabled());
  EXPECT_TRUE(next.world().GetSystem<platform::Audio>().muted());
  EXPECT_EQ(next.world().Find("SoundSwitch")->GetComponent<platform::Image>()->sprite,
            "toggle_off");
}

TEST_F(SettingsPanelTest, TheVibrationSwitchStoresItsValueAndBuzzesOncePerPress) {
  platform::PreferenceStore& prefs = ui.world().prefs();
  platform::Image& toggle = *Named("VibrationSwitch").GetComponent<platform::Image>();
  ASSERT_TRUE(::Settings::VibrationEnabled());
  EXPECT_EQ(toggle.sprite, "toggle_on");
  OpenPanel();

  Haptics().Clear();
  ui.Tap(Named("VibrationSwitch"));
  ui.Frames(1);
  EXPECT_EQ(prefs.GetInt("Vibration", -1), 0);
  EXPECT_EQ(toggle.sprite, "toggle_off");
  EXPECT_EQ(Played(HapticPattern::LightImpact), 1) << "switching off: the press still buzzes";

  // While off, presses elsewhere are silent.
  Haptics().Clear();
  ui.Tap(Named("SettingsButton"));
  ui.Seconds(0.5f);
  EXPECT_TRUE(Haptics().played().empty());
  ui.Tap(Named("SettingsButton"));
  ui.Seconds(0.5f);
  EXPECT_TRUE(Haptics().played().empty());

  ui.Tap(Named("VibrationSwitch"));
  ui.Frames(1);
  EXPECT_EQ(prefs.GetInt("Vibration", -1), 1);
  EXPECT_EQ(toggle.sprite, "toggle_on");
  EXPECT_EQ(Played(HapticPattern::LightImpact), 1) << "switching on: one buzz once on";

  // The stored value is what the next run starts from.
  ui.Tap(Named("VibrationSwitch"));
  ui.Frames(1);
  ui.Finish();
  game_test::UiRun next{dir.path()};
  next.Boot();
  EXPECT_FALSE(::Settings::VibrationEnabled());
  EXPECT_EQ(next.world().Find("VibrationSwitch")->GetComponent<platform::Image>()->sprite,
            "toggle_off");
}

}  // namespace

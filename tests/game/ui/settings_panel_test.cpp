// The HUD's buttons through real taps: greyed-out buttons, the settings panel's fades and
// its closing on a press elsewhere, the vibration switch with its stored value and its one
// haptic per press, and the sound switch muting the mixer at once and for the next run.

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include "game/camera/camera_system.h"
#include "game/core/game_loop.h"
#include "game/core/settings.h"
#include "game/ui/my_button.h"
#include "game/ui/setting_button.h"
#include "game/ui/vibro_button.h"
#include "platform/audio/audio.h"
#include "platform/services/haptics.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/game/ui/ui_run.h"

using platform::HapticPattern;

namespace {

// Builds a complete game run in a temporary folder for each test, taps scene objects found by
// name, and then reads component state, stored preferences, recorded haptics or started sounds.
// After boot, the tests move time on by counted frames: a tap runs two, and the waits turn seconds
// into frames at 60 a second. The settings button is a toggle, so the tests have to track whether
// the panel is open before tapping it. Two tests build a second run on the same folder to see what
// was stored. The last one taps nothing and computes colour contrast from the hint's own colours.
struct SettingsPanelTest : testing::Test {
  // Members are built in this order and destroyed in reverse, so the folder exists before the run
  // is given its path and outlives it.
  game_test::TempDir dir;
  game_test::UiRun ui{dir.path()};

  void SetUp() override {
    ui.Boot();
    ui.Seconds(0.5f);  // the level's fade-in takes presses until it is done
  }

  // Looks the object up afresh on each call, so the helpers below keep no pointer between taps.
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
  // Counts one pattern since the last Clear. Tests that expect silence check that the whole list
  // is empty instead, so that any pattern fails them.
  int Played(HapticPattern pattern) {
    int n = 0;
    for (const auto& p : Haptics().played())
      n += p.pattern == pattern ? 1 : 0;
    return n;
  }
  // Opens the panel and lets its fade finish.
  void OpenPanel() {
    // The panel must be closed on entry, because this tap toggles it. The 30 frames that follow
    // outlast the fade.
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
  // The tap has already run its press and release frames; one more leaves room for work done on
  // the following frame.
  ui.Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Haptics().played().empty());
  EXPECT_FALSE(button.IsActivated()) << "its own action is skipped too";

  // The same tap on the same button now has to work, which shows that the silence above came from
  // the flag and not from a tap that missed.
  button.SetInteractable(true);
  EXPECT_EQ(button.ButtonImage()->color, platform::Color::White());
  ui.Tap(button.gameObject());
  ui.Frames(1);
  EXPECT_EQ(clicks, 1);
  // The record was not cleared after the greyed-out tap, so the single buzz covers both taps.
  EXPECT_EQ(Played(HapticPattern::LightImpact), 1);
}

TEST_F(SettingsPanelTest, ThePanelFadesInUnderTheButtonAndTakesPressesOnceShown) {
  platform::GameObject& heart = Named("HeartPanel");
  EXPECT_FLOAT_EQ(Panel().alpha, 0.0f);
  EXPECT_FALSE(Panel().interactable);

  ui.Tap(Named("SettingsButton"));
  EXPECT_TRUE(Settings().IsActivated());
  EXPECT_FALSE(heart.activeSelf()) << "the health panel gives way to the settings panel";
  // Counting the tap's two frames, at most 8 frames of the fade have run. A straight 0.3 s fade
  // would stand near 8/18 = 0.44, so the 0.6 bound below tells the curve from a straight line.
  ui.Seconds(0.1f);
  // Out-expo: most of the way after a third of the fade, but not yet taking presses.
  EXPECT_GT(Panel().alpha, 0.6f);
  EXPECT_LT(Panel().alpha, 1.0f);
  EXPECT_FALSE(Panel().interactable);
  EXPECT_FALSE(Panel().blocksRaycasts);
  // Fifteen more frames make at least 21 since the tap, past the 18 of a 0.3 s fade.
  ui.Seconds(0.25f);
  EXPECT_FLOAT_EQ(Panel().alpha, 1.0f);
  EXPECT_TRUE(Panel().interactable);
  EXPECT_TRUE(Panel().blocksRaycasts);
  EXPECT_EQ(Named("SettingsIcon").GetComponent<platform::Image>()->sprite, "icon_close");

  // Closing changes the button state, the health panel and the icon within the tap itself; only
  // the panel's opacity and input flags wait for the fade.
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
  // The two asserts keep the premise: at 0 or 1 there would be no running fade to turn around, and
  // the rest would prove nothing.
  const float partway = Panel().alpha;
  ASSERT_GT(partway, 0.0f);
  ASSERT_LT(partway, 1.0f);
  ui.Tap(Named("SettingsButton"));
  EXPECT_FALSE(Settings().IsActivated());
  // The second tap spans two frames in which the fade-in can still rise before the click lands,
  // hence the 0.3 of slack.
  EXPECT_LE(Panel().alpha, partway + 0.3f) << "the fade out starts from where the fade in was";
  // Long enough for the first fade's end to have passed as well, so a leftover completion would
  // show up as an enabled panel.
  ui.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Panel().alpha, 0.0f);
  EXPECT_FALSE(Panel().interactable) << "the interrupted fade-in never enables the panel";
}

TEST_F(SettingsPanelTest, APressAnywhereElseClosesTheOpenPanel) {
  struct Case {
    const char* what;
    // A function and not a point, so the element's rectangle is read when the tap is made, with
    // the panel open, and not when the table is built.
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
    // These 21 frames finish the fade, so the next round starts from a closed panel, as OpenPanel
    // needs.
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
  // The leading :: is needed because the fixture's Settings() method hides the global class of the
  // same name.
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
  // Opening the panel has already clicked, so later counts are compared with this baseline and not
  // with zero.
  const int before = clicks();
  EXPECT_GT(before, 0) << "the settings button clicked";

  ui.Tap(Named("SoundSwitch"));
  ui.Frames(1);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(ui.world().prefs().GetInt("Sound", -1), 0);
  EXPECT_EQ(toggle.sprite, "toggle_off");
  EXPECT_TRUE(audio.muted());

  ui.Tap(Named("SoundSwitch"));
  ui.Frames(1);
  EXPECT_EQ(ui.world().prefs().GetInt("Sound", -1), 1);
  EXPECT_FALSE(audio.muted());
  // A start is recorded for the muting press as well as for the unmuting one, so two taps add two.
  EXPECT_EQ(clicks(), before + 2) << "each press clicks (heard once the sound is on)";

  // Leaves the sound off, the opposite of the state this test began in, so the next run can only
  // get it from the store.
  ui.Tap(Named("SoundSwitch"));
  ui.Frames(1);
  ui.Finish();
  game_test::UiRun next{dir.path()};
  // No tap or extra wait follows the boot: the mixer and the switch's picture must already match
  // the stored value.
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

  // Opening the panel buzzed too; clearing leaves only the switch's own press to count.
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
  // The tap before closed the panel and this one opens it again. The wait matters, since the
  // switch takes presses only once the fade-in has ended.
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

TEST_F(SettingsPanelTest, TheOpenPanelLeavesTheWaveIconsInView) {
  OpenPanel();
  const platform::Rect panel =
      Named("SettingsPanel").GetComponent<platform::RectTransform>()->screenRect();
  int icons = 0;
  for (platform::Transform* icon : Named("ProgressZones").transform().children()) {
    // Icons that are not active are not on screen, so their place is ignored. The count checked at
    // the end keeps the loop from passing with no icon looked at.
    if (!icon->gameObject().activeInHierarchy()) continue;
    ++icons;
    const platform::Rect r =
        icon->gameObject().GetComponent<platform::RectTransform>()->screenRect();
    // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so an
    // icon starting at x = 100 beside a panel ending at x = 100 merely touches it.
    const bool overlap = r.min().x < panel.max().x && panel.min().x < r.max().x &&
                         r.min().y < panel.max().y && panel.min().y < r.max().y;
    EXPECT_FALSE(overlap) << icon->gameObject().name();
  }
  EXPECT_GT(icons, 0);
}

TEST_F(SettingsPanelTest, TheAimStepsStoreTheFactorAndTurnTheCameraByIt) {
  OpenPanel();
  CameraSystem* camera = ui.world().FindObjectOfType<CameraSystem>();
  ASSERT_NE(camera, nullptr);
  // Read while the factor is still 1.00, so the later value can be expected as a plain multiple of
  // it.
  const float tuned = camera->RotationSensitivity();
  platform::Text* value = Named("AimSensitivityRow")
                              .transform()
                              .Find("Value")
                              ->gameObject()
                              .GetComponent<platform::Text>();
  EXPECT_EQ(value->text, "1.00x");
  // Steps are 0.25, so four taps go from 1.00 to 2.00 and the last two must change nothing.
  for (int i = 0; i < 6; ++i) {  // past the top of the range
    ui.Tap(Named("AimFaster"));
    ui.Seconds(0.3f);
  }
  EXPECT_FLOAT_EQ(ui.world().prefs().GetFloat(::Settings::AIM_SENSITIVITY), 2.0f);
  EXPECT_FLOAT_EQ(camera->RotationSensitivity(), 2.0f * tuned);
  EXPECT_EQ(value->text, "2.00x");
  // Presses at the top are not saved up: six counted steps would have reached 2.50, and one step
  // down would then give 2.25 instead of 1.75.
  ui.Tap(Named("AimSlower"));
  ui.Seconds(0.3f);
  EXPECT_FLOAT_EQ(ui.world().prefs().GetFloat(::Settings::AIM_SENSITIVITY), 1.75f);
  EXPECT_EQ(value->text, "1.75x");
}

TEST_F(SettingsPanelTest, TheRestartButtonReloadsTheLevel) {
  OpenPanel();
  // A Ref turns false once its object is destroyed. Comparing raw pointers would not do, as the
  // new loop could be placed at the old address.
  const platform::Ref<GameLoop> before(ui.world().FindObjectOfType<GameLoop>());
  ASSERT_TRUE(before);
  // Copied as a string, so the comparison does not depend on the old scene object after the
  // reload.
  const std::string scene = ui.world().activeScene()->path();
  ui.Tap(Named("RestartButton"));
  ui.Seconds(1.0f);
  const GameLoop* after = ui.world().FindObjectOfType<GameLoop>();
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(before) << "the level scene was loaded again";
  EXPECT_EQ(ui.world().activeScene()->path(), scene) << "the same level";
}

namespace {
// Makes each channel linear before weighting it. The weights add up to 1, so black gives 0 and
// white gives 1. Alpha is ignored, so colours must be blended onto their background first.
float Luminance(const platform::Color& c) {
  auto lin = [](float v) {
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
// Blends onto a background taken as opaque, so the result has alpha 1. Black at alpha 0.5 over
// white gives 0.5 in each channel.
platform::Color Over(const platform::Color& top, const platform::Color& under) {
  const float a = top.a;
  return platform::Color(top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
                         top.b * a + under.b * (1 - a), 1.0f);
}
// The lighter colour goes on top, so the order of arguments does not matter and the result is at
// least 1. The 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21.
float Contrast(const platform::Color& a, const platform::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
}  // namespace

TEST_F(SettingsPanelTest, TheAimHintReadsOverAnyBackground) {
  platform::GameObject& hint = Named("Hint");
  const platform::Image* plate = hint.GetComponent<platform::Image>();
  ASSERT_NE(plate, nullptr) << "the hint has a plate of its own";
  const platform::Text* text =
      hint.transform().Find("Text")->gameObject().GetComponent<platform::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "HOLD & DRAG TO AIM");
  // From a white path to a black shadow: whatever shows through the plate.
  for (const platform::Color under :
       {platform::Color(1, 1, 1, 1), platform::Color(0.8f, 0.75f, 0.6f, 1),
        platform::Color(0.55f, 0.74f, 0.92f, 1), platform::Color(0, 0, 0, 1)}) {
    // The plate is blended first and the text then onto that result, because what shows through
    // the plate changes both sides of the comparison.
    const platform::Color ground = Over(plate->color, under);
    EXPECT_GE(Contrast(Over(text->color, ground), ground), 7.0f);
  }
}

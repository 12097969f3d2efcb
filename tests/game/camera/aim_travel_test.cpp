// A finger's travel turns the aim by the same angle on any screen and at any frame rate:
// scripted touches press the aim button and drag by a travel given in fractions of the
// screen's shorter side, on a small and a large portrait screen at 30 and 60 frames a
// second. Also the player's aim-sensitivity factor from the settings, and a stored factor
// that cannot be used.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/settings.h"
#include "platform/core/debug_log.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/camera/aim_scene.h"

namespace {

using aim_test::AimScene;
using platform::Vector2;

struct Screen {
  int width;
  int height;
  int fps;
};

std::string Name(const Screen& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + "at" + std::to_string(s.fps);
}

class AimTravelTest : public AimScene, public testing::WithParamInterface<Screen> {
 protected:
  float dt() const { return 1.0f / static_cast<float>(GetParam().fps); }
  void Frames(int n) { world.RunFrames(n, dt()); }
  float Shorter() const {
    return static_cast<float>(std::min(GetParam().width, GetParam().height));
  }
  Vector2 ButtonCentre() const {
    return button->GetComponent<platform::RectTransform>()->screenRect().center();
  }

  // Presses at `from`, drags by `travel` (shorter sides) spread evenly over half a second,
  // and holds the finger there for a moment. Returns the pivot's (pitch, yaw).
  Vector2 Drag(Vector2 from, Vector2 travel) {
    world.input().SetScreenSize(GetParam().width, GetParam().height);
    Frames(1);  // the interface lays itself out on the new screen
    if (from.x < 0.0f) from = ButtonCentre();
    const int steps = GetParam().fps / 2;
    const int64_t start = Next();
    finger.TouchAt(start, 0, from, platform::TouchPhase::Began);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      finger.TouchAt(start + i, 0, from + travel * Shorter() * t, platform::TouchPhase::Moved);
    }
    Frames(steps + 1 + GetParam().fps / 4);
    return Vector2(camera->EulerX(), camera->EulerY());
  }
};

}  // namespace

TEST_P(AimTravelTest, TheSameTravelGivesTheSameAngleInTheFirstPersonView) {
  // 120 degrees per shorter side: a tenth left and a twentieth up.
  const Vector2 angles = Drag(Vector2(-1.0f), Vector2(-0.1f, 0.05f));
  EXPECT_EQ(camera->State(), CameraState::FirstView);
  EXPECT_NEAR(angles.y, -12.0f, 0.02f);
  EXPECT_NEAR(angles.x, -6.0f, 0.02f) << "up the screen looks up";
}

TEST_P(AimTravelTest, TheWholeFirstPersonRangeSpansHalfThePortraitWidth) {
  // Held at the left end of the range, then a quarter of the width to the middle and
  // another quarter to the right end.
  const Vector2 left = Drag(Vector2(-1.0f), Vector2(-0.4f, 0.0f));
  EXPECT_NEAR(left.y, -30.0f, 0.02f);
  const Vector2 at = ButtonCentre() - Vector2(0.4f * Shorter(), 0.0f);
  for (const float end : {0.0f, 30.0f}) {
    const int64_t next = Next();
    const float from = end == 0.0f ? 0.0f : 0.25f;
    for (int i = 1; i <= 10; ++i) {
      const float travel = from + 0.025f * static_cast<float>(i);
      finger.TouchAt(next + i - 1, 0, at + Vector2(travel * Shorter(), 0.0f),
                     platform::TouchPhase::Moved);
    }
    Frames(12);
    EXPECT_NEAR(camera->EulerY(), end, 0.02f);
  }
}

TEST_P(AimTravelTest, TheSameTravelGivesTheSameAngleInTheThirdPersonView) {
  // Off the button, in the middle of the screen: 150 degrees per shorter side.
  const Vector2 middle(0.5f * static_cast<float>(GetParam().width),
                       0.55f * static_cast<float>(GetParam().height));
  const Vector2 angles = Drag(middle, Vector2(0.08f, -0.04f));
  EXPECT_EQ(camera->State(), CameraState::ThirdView);
  EXPECT_NEAR(angles.y, 12.0f, 0.02f);
  EXPECT_NEAR(angles.x, 6.0f, 0.02f);
}

TEST_P(AimTravelTest, TheBorderBandTurnsAtARatePerSecond) {
  // A finger held at the right edge in the third-person view: 0.5 shorter sides a second
  // at 150 degrees each, whatever the frame rate.
  world.input().SetScreenSize(GetParam().width, GetParam().height);
  const Vector2 edge(0.97f * static_cast<float>(GetParam().width),
                     0.55f * static_cast<float>(GetParam().height));
  finger.TouchAt(Next(), 0, edge, platform::TouchPhase::Began);
  Frames(GetParam().fps / 5);  // a fifth of a second
  EXPECT_NEAR(camera->EulerY(), 15.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, AimTravelTest,
                         testing::Values(Screen{540, 960, 30}, Screen{540, 960, 60},
                                         Screen{1080, 1920, 30}, Screen{1080, 1920, 60}),
                         [](const testing::TestParamInfo<Screen>& p) { return Name(p.param); });

TEST_F(AimScene, ThePlayersAimSensitivityScalesBothViews) {
  struct Case {
    const char* stored;  // JSON of the stored value; null: none
    float factor;
    bool logged;
  };
  const Case cases[] = {{nullptr, 1.0f, false}, {"2.0", 2.0f, false}, {"0.5", 0.5f, false},
                        {"7.0", 1.0f, true},    {"-1.0", 1.0f, true}, {"\"fast\"", 1.0f, true},
                        {"0.25", 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    world.prefs().DeleteKey(Settings::AIM_SENSITIVITY);
    if (c.stored) {
      const std::string text = c.stored;
      if (text.front() == '"')
        world.prefs().SetString(Settings::AIM_SENSITIVITY, text.substr(1, text.size() - 2));
      else
        world.prefs().SetFloat(Settings::AIM_SENSITIVITY, std::stof(text));
    }
    platform::LogCapture log;
    camera->SetAimSensitivity(Settings::AimSensitivity());
    EXPECT_EQ(log.Contains("AimSensitivity"), c.logged);
    EXPECT_FLOAT_EQ(camera->AimSensitivity(), c.factor);
    EXPECT_FLOAT_EQ(camera->RotationSensitivity(), 150.0f * c.factor);
  }
  // Whatever a caller hands the camera, it keeps to the control's range.
  camera->SetAimSensitivity(std::nanf(""));
  EXPECT_FLOAT_EQ(camera->AimSensitivity(), 1.0f);
  camera->SetAimSensitivity(9.0f);
  EXPECT_FLOAT_EQ(camera->AimSensitivity(), Settings::kAimSensitivityMax);
  // Twice the factor turns twice as far for the same travel.
  camera->SetAimSensitivity(2.0f);
  PressAndDrag({{-90, 0}}, aim_test::kButton);
  Run(3);
  EXPECT_NEAR(camera->EulerY(), -20.0f, 0.05f);
}

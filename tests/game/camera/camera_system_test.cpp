// The aiming camera driven through the real input path: a scripted finger pressing the aim
// button, dragging and lifting. Covers the four-state cycle and its events, the drag's
// sensitivities and limits, the border band, the lift during the move to first person,
// walking and the end of play taking control away, and the hit shake held back during a
// camera move.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/camera/aim_scene.h"

using testing::ElementsAre;

namespace {

using aim_test::AimScene;
using aim_test::kButton;
using aim_test::kOpenScreen;
using platform::Vector2;
using platform::Vector3;

float Signed(float euler) {
  return euler >= 180.0f ? euler - 360.0f : euler;
}

struct DragCase {
  const char* name;
  Vector2 start;
  std::vector<Vector2> steps;
  float pitch;
  float yaw;
};

std::vector<Vector2> Repeat(Vector2 step, int n) {
  return std::vector<Vector2>(static_cast<size_t>(n), step);
}

class CameraDragTest : public AimScene, public testing::WithParamInterface<DragCase> {};

}  // namespace

// 120 degrees per shorter side (1080 px) while aiming: 9 px of travel turn one degree.
TEST_P(CameraDragTest, TheDragTurnsThePivotWithinItsLimits) {
  const DragCase& c = GetParam();
  std::vector<Vector2> steps = c.steps;
  PressAndDrag(steps, c.start);
  Run(static_cast<int>(steps.size()) + 2);
  EXPECT_NEAR(Signed(Holder().localEulerAngles().x), c.pitch, 0.05f);
  EXPECT_NEAR(Signed(Holder().localEulerAngles().y), c.yaw, 0.05f);
  EXPECT_NEAR(camera->EulerX(), c.pitch, 0.05f);
  EXPECT_NEAR(camera->EulerY(), c.yaw, 0.05f);
  EXPECT_NEAR(Signed(Holder().localEulerAngles().z), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, CameraDragTest,
    testing::Values(
        DragCase{"NinetyPixelsRight", kButton, {{90, 0}}, 0.0f, 10.0f},
        DragCase{"NinetyPixelsUpLooksUp", kButton, {{0, 90}}, -10.0f, 0.0f},
        DragCase{"SpreadOverFramesTurnsAsFar", kButton, Repeat({9, 0}, 10), 0.0f, 10.0f},
        DragCase{"RightUpToTheBorderBand", kButton, Repeat({12, 0}, 10), 0.0f, 13.333f},
        DragCase{"FarLeftStopsAtMinusThirty", kButton, Repeat({-40, 0}, 10), 0.0f, -30.0f},
        DragCase{"FarUp", kButton, Repeat({0, 40}, 10), -30.0f, 0.0f},
        DragCase{"FarDiagonal", kButton, Repeat({-30, 30}, 12), -30.0f, -30.0f},
        // The limit holds the pivot there: the way back turns at once.
        DragCase{"OverTheLimitAndBack",
                 kButton,
                 {{-100, 0}, {-100, 0}, {-100, 0}, {-100, 0}, {90, 0}},
                 0.0f,
                 -20.0f}),
    [](const testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST_F(AimScene, APressOnTheButtonAimsAndTheLiftShootsOnce) {
  const Vector3 third = camera->startPos();
  EXPECT_LT(glm::distance(CameraPosition(), third), 1e-4f) << "the camera starts at thirdView";
  EXPECT_FLOAT_EQ(camera->RotationSensitivity(), 150.0f);

  Press();
  Run(1);
  EXPECT_EQ(camera->State(), CameraState::ToFirstView);
  EXPECT_TRUE(player->IsAiming());
  EXPECT_FLOAT_EQ(camera->RotationSensitivity(), 120.0f);
  EXPECT_THAT(journal, ElementsAre("aim started"));
  EXPECT_TRUE(camera->IsRotating()) << "the press on the button is also the drag";

  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  EXPECT_LT(glm::distance(CameraPosition(), camera->shootPos()), 0.1f + 1e-4f);
  // 3.05 units at 20 units per second, one step per frame (the first inside the press).
  EXPECT_THAT(journal, ElementsAre("aim started"));
  Run(20);
  EXPECT_THAT(journal, ElementsAre("aim started")) << "holding the finger does not shoot";

  Lift();
  Run(1);
  EXPECT_THAT(journal, ElementsAre("aim started", "shoot"));
  EXPECT_FALSE(camera->IsRotating());

  // The stand-in arrow ends its flight after 1.3 s; the bow then sends the camera back.
  ASSERT_TRUE(RunUntil(CameraState::ToThirdView, 120));
  EXPECT_TRUE(player->IsAiming()) << "still aiming while the camera moves back";
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 30));
  EXPECT_THAT(journal, ElementsAre("aim started", "shoot", "aim ended"));
  EXPECT_FALSE(player->IsAiming());
  EXPECT_FLOAT_EQ(camera->RotationSensitivity(), 150.0f);
  EXPECT_LT(glm::distance(CameraPosition(), camera->startPos()), 0.1f + 1e-4f);
}

TEST_F(AimScene, ADragOffTheButtonTurnsTheThirdPersonViewAndNeverShoots) {
  PressAndDrag({{108, 0}, {0, 0}}, kOpenScreen);
  Run(5);
  EXPECT_NEAR(camera->EulerY(), 15.0f, 0.05f) << "150 degrees per shorter side";
  EXPECT_EQ(camera->State(), CameraState::ThirdView);
  EXPECT_TRUE(journal.empty());
}

TEST_F(AimScene, AFingerHeldInTheBorderBandTurnsTheViewTowardThatEdge) {
  struct Case {
    Vector2 at;
    float pitchPerFrame;
    float yawPerFrame;
  };
  // Half a shorter side a second x 150 degrees per shorter side in the third-person view:
  // 75 degrees a second, 1.25 a frame.
  const Case cases[] = {{{50, 1100}, 0, -1.25f},
                        {{1050, 1100}, 0, 1.25f},
                        {{540, 100}, 1.25f, 0},
                        {{540, 1850}, -1.25f, 0},
                        {{60, 60}, 1.25f, -1.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    Holder().SetLocalRotation(platform::math::Identity());
    Press(c.at);
    Run(3);  // the first step runs inside the press frame
    EXPECT_NEAR(camera->EulerX(), 3 * c.pitchPerFrame, 0.05f);
    EXPECT_NEAR(camera->EulerY(), 3 * c.yawPerFrame, 0.05f);
    Run(30);
    EXPECT_NEAR(camera->EulerX(), 24.0f * c.pitchPerFrame, 0.05f) << "stops at its limit";
    EXPECT_NEAR(camera->EulerY(), 24.0f * c.yawPerFrame, 0.05f);
    Lift(c.at);
    Run(1);
  }
  EXPECT_TRUE(journal.empty());
}

TEST_F(AimScene, ALiftDuringTheMoveToFirstPersonShootsOnceItHasArrivedAndWaited) {
  finger.Tap(Next(), kButton, 1);
  Run(2);
  ASSERT_EQ(camera->State(), CameraState::ToFirstView);
  EXPECT_TRUE(camera->NeedToReturnToThirdView());
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  // Shot 0.7 s after arrival, along the pivot as it is then.
  RunSeconds(0.68f);
  EXPECT_THAT(journal, ElementsAre("aim started"));
  EXPECT_FALSE(shoot->IsShot());
  RunSeconds(0.05f);
  EXPECT_THAT(journal, ElementsAre("aim started", "shoot"));
  EXPECT_FALSE(camera->NeedToReturnToThirdView());
  Run(2);
  EXPECT_TRUE(shoot->IsShot()) << "the bow took the shot";
  RunSeconds(1.0f);
  EXPECT_EQ(Count("shoot"), 1);
}

TEST_F(AimScene, WalkingTakesControlAwayAndTurnsThePivotBack) {
  const Vector3 startForward = Holder().forward();
  Press();
  Run(1);
  for (int i = 0; i < 6; ++i) {
    MoveTo(kButton - Vector2(30.0f * static_cast<float>(i + 1), 0.0f));
    Run(1);
  }
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  ASSERT_NEAR(camera->EulerY(), -20.0f, 0.05f);

  // StartAim while walking is ignored entirely.
  player->PrepareForMoving();
  EXPECT_FALSE(camera->CanControl());
  EXPECT_EQ(camera->State(), CameraState::ToThirdView) << "the aim is given up";
  const size_t events = journal.size();
  camera->StartAim(button);
  EXPECT_EQ(journal.size(), events);
  EXPECT_EQ(camera->State(), CameraState::ToThirdView);

  // The held finger and new touches are ignored while the pivot turns back at 1 rad/s:
  // the turn only ever closes in on the start direction, whatever the finger does.
  Lift(kButton - Vector2(180, 0));
  Run(1);
  float previous = platform::math::Angle(Holder().forward(), startForward);
  Press(kOpenScreen);
  int frames = 1;
  for (int i = 0; !camera->CanControl() && frames < 120; ++i) {
    if (i < 8) MoveTo(kOpenScreen + Vector2(4.0f * static_cast<float>(i + 1), 0.0f));
    if (i == 8) Lift(kOpenScreen + Vector2(32.0f, 0.0f));
    Run(1);
    ++frames;
    const float angle = platform::math::Angle(Holder().forward(), startForward);
    EXPECT_LE(angle, previous + 1e-3f);
    EXPECT_GE(angle, previous - 180.0f / 3.14159265f / 60.0f - 1e-2f) << "at most 1 rad/s";
    previous = angle;
  }
  EXPECT_EQ(Count("shoot"), 0);
  EXPECT_TRUE(camera->CanControl());
  EXPECT_LE(platform::math::Angle(Holder().forward(), startForward), 0.1f);
  EXPECT_GE(frames, 20) << "20 degrees at 57 degrees per second";
  EXPECT_EQ(Count("aim ended"), 1);
  EXPECT_EQ(Count("shoot"), 0);

  // Still walking, but touches count again (third-person drag only).
  PressAndDrag({{108, 0}}, kOpenScreen);
  Run(4);
  EXPECT_NEAR(camera->EulerY(), 15.0f, 0.1f);
}

// The start direction belongs to the archer, not to the world: at a wave point that faces
// another way, the walk turns the pivot back to the archer's own forward, so the aim's
// limits stay centred on the way the archer now faces.
TEST_F(AimScene, ThePivotTurnsBackToTheArchersOwnFacingAfterTheArcherHasTurned) {
  PressAndDrag({{-108, 0}}, kOpenScreen);
  Run(4);
  ASSERT_NEAR(camera->EulerY(), -15.0f, 0.1f);

  player->transform().SetRotation(platform::math::Euler(0.0f, 90.0f, 0.0f));
  const Vector3 archerForward = player->transform().forward();
  EXPECT_LE(platform::math::Angle(camera->StartDirection(), archerForward), 0.01f);
  player->PrepareForMoving();
  for (int frames = 0; !camera->CanControl() && frames < 120; ++frames)
    Run(1);
  ASSERT_TRUE(camera->CanControl());
  EXPECT_LE(platform::math::Angle(Holder().forward(), archerForward), 0.1f);
  EXPECT_NEAR(Signed(Holder().localEulerAngles().y), 0.0f, 0.1f);
}

TEST_F(AimScene, AReleaseDuringAMoveThatIsGivenUpShootsByItselfAtTheNextAim) {
  finger.Tap(Next(), kButton, 1);
  Run(3);
  ASSERT_TRUE(camera->NeedToReturnToThirdView());
  player->PrepareForMoving();
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 60));
  player->StopMoving();
  EXPECT_TRUE(camera->NeedToReturnToThirdView()) << "the flag outlives the given-up move";
  EXPECT_EQ(Count("shoot"), 0);
  while (!camera->CanControl())
    Run(1);

  Press();  // and hold: no lift this time
  Run(1);
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  RunSeconds(0.75f);
  EXPECT_EQ(Count("shoot"), 1);
}

TEST_F(AimScene, TheEndOfPlayStopsControlForGood) {
  Press();
  Run(3);
  loop->WinGame();
  EXPECT_TRUE(camera->Finished());
  Lift();
  Run(1);
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 60));
  RunSeconds(1.0f);
  EXPECT_TRUE(camera->CanControl()) << "the pivot is back";
  const float yaw = camera->EulerY();
  PressAndDrag(Repeat({5, 0}, 5), kOpenScreen);
  Run(8);
  EXPECT_FLOAT_EQ(camera->EulerY(), yaw);
  EXPECT_FALSE(camera->IsRotating());
  EXPECT_EQ(Count("shoot"), 0);
}

TEST_F(AimScene, TouchesAreNotTakenDuringTheTutorialOrWhileAnotherElementIsSelected) {
  loop->SetIsTutorial(true);
  PressAndDrag({{108, 0}}, kOpenScreen);
  Run(4);
  EXPECT_FLOAT_EQ(camera->EulerY(), 0.0f);
  loop->SetIsTutorial(false);

  // A press on another button selects it: that touch is the interface's, not the aim's.
  platform::GameObject* canvas = world.CreateGameObject("OtherCanvas");
  canvas->AddComponent<platform::Canvas>();
  platform::GameObject* other = world.CreateGameObject("OtherButton", &canvas->transform());
  auto* rect = other->AddComponent<platform::RectTransform>();
  rect->SetAnchor(Vector2(0.0f));
  rect->anchoredPosition = Vector2(300.0f, 1100.0f);
  rect->sizeDelta = Vector2(200.0f);
  other->AddComponent<platform::Image>("square");
  other->AddComponent<platform::Button>();
  PressAndDrag({{108, 0}, {108, 0}}, Vector2(300.0f, 1100.0f));
  Run(4);
  EXPECT_EQ(world.GetSystem<platform::EventSystem>().currentSelectedGameObject(), other);
  EXPECT_FLOAT_EQ(camera->EulerY(), 0.0f);

  // The aim button's own selection leaves the input free.
  PressAndDrag({{90, 0}}, kButton);
  Run(3);
  EXPECT_EQ(world.GetSystem<platform::EventSystem>().currentSelectedGameObject(), button);
  EXPECT_NEAR(camera->EulerY(), 10.0f, 0.05f);
}

TEST_F(AimScene, AHitDuringACameraMoveShakesOnlyOnceTheMoveIsOver) {
  platform::GameObject* lens = CameraShake::Shaken();
  ASSERT_NE(lens, nullptr);
  EXPECT_EQ(lens->name(), "Lens");
  // At rest: at once.
  player->Hit(1);
  Run(1);
  EXPECT_TRUE(CameraShake::IsShaking());
  EXPECT_GT(glm::length(lens->transform().localPosition()), 0.0f);
  EXPECT_LE(glm::length(lens->transform().localPosition()), 0.1f);

  // An aim stops it and puts the lens back before the camera moves.
  Press();
  Run(1);
  EXPECT_FALSE(CameraShake::IsShaking());
  EXPECT_EQ(lens->transform().localPosition(), Vector3(0.0f));

  // Two hits during the move: nothing until the camera has arrived, then one shake.
  player->Hit(1);
  Run(1);
  player->Hit(1);
  while (camera->State() == CameraState::ToFirstView) {
    EXPECT_FALSE(CameraShake::IsShaking());
    EXPECT_EQ(lens->transform().localPosition(), Vector3(0.0f));
    Run(1);
  }
  Run(1);
  EXPECT_TRUE(CameraShake::IsShaking());
  RunSeconds(0.5f);
  EXPECT_FALSE(CameraShake::IsShaking());
  EXPECT_EQ(lens->transform().localPosition(), Vector3(0.0f)) << "ends at its resting point";
  Lift();
  Run(1);
}

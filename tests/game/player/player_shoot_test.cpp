// The bow through the real input path (press the aim button, drag, lift): nocking and the
// draw with its clip events, the bow frozen at full draw, the launch one physics step
// after the release along the aim ray cast then, the camera sent back when the arrow's
// flight is over and the body returned to rest; and the edge cases of an aim given up, a
// second release and a release with nothing on the string.

#include <gmock/gmock.h>

#include "content/prefabs/bow_pose.h"
#include "game/player/bow_animation_callback.h"
#include "game/player/player_animation_callback.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/services/haptics.h"
#include "tests/game/camera/aim_scene.h"

using testing::ElementsAre;

namespace {

using aim_test::AimScene;
using aim_test::kButton;
using aim_test::kOpenScreen;
using platform::Vector2;
using platform::Vector3;
namespace math = platform::math;

class FixedStepCounter : public platform::Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

platform::GameObject* BuildOtherArrow(platform::World& world) {
  platform::GameObject* go = aim_test::BuildStandInArrow(world);
  go->SetName("OtherArrow");
  return go;
}

struct BowScene : AimScene {
  FixedStepCounter* fixed = nullptr;
  std::vector<std::string> relays;

  void SetUp() override {
    AimScene::SetUp();
    fixed = world.CreateGameObject("FixedSteps")->AddComponent<FixedStepCounter>();
    player->gameObject()
        .GetComponentInChildren<PlayerAnimationCallback>()
        ->OnStartPulling.Subscribe([this] { relays.push_back("start pulling"); });
    player->gameObject().GetComponentInChildren<PlayerAnimationCallback>()->OnShoot.Subscribe(
        [this] { relays.push_back("shot clip"); });
    shoot->Bow()->GetComponent<BowAnimationCallback>()->OnMaxTension.Subscribe(
        [this] { relays.push_back("max tension"); });
  }

  platform::Animator& Archer() const { return *player->Animator(); }
  platform::Animator& BowAnimator() const { return *shoot->BowAnimator(); }
  float Draw() const { return shoot->Bow()->GetComponent<content::BowPose>()->Draw(); }
  bool OnTheBow(const Arrow* a) const {
    return a && a->transform().parent() == &shoot->BulletSpawn()->transform();
  }
  size_t Haptics() { return world.GetSystem<platform::Haptics>().recording()->played().size(); }
  // Where the aim ray from the camera meets something now.
  Vector3 AimPoint() const {
    const platform::Transform& cam = camera->Camera()->transform();
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(cam.position(), cam.forward(), hit, 35.0f)) return hit.point;
    return cam.position() + cam.forward() * 35.0f;
  }
};

}  // namespace

TEST_F(BowScene, AnAimNocksAnArrowDrawsTheBowAndTurnsTheBodyToTheAim) {
  EXPECT_EQ(shoot->CurrentArrow().name, "StandInArrow");
  EXPECT_EQ(shoot->FiredArrow(), nullptr);
  // The body stands at the pivot; the figure stays on the ground under it.
  EXPECT_LT(glm::distance(Body().position(), Holder().position()), 1e-4f);
  EXPECT_EQ(Body().parent(), &player->transform());
  const Vector3 fromThirdView = AimPoint();

  const size_t haptics = Haptics();
  Press();
  Run(1);
  Arrow* nocked = shoot->FiredArrow();
  ASSERT_NE(nocked, nullptr);
  EXPECT_TRUE(OnTheBow(nocked));
  EXPECT_EQ(nocked->gameObject().name(), "StandInArrow");
  EXPECT_EQ(Body().parent(), &Holder()) << "the body now turns with the aim";
  // Aimed from where the camera was when the aim started: the third-person place.
  const Vector3 look = math::SafeNormalize(fromThirdView - camera->startPos());
  EXPECT_GT(glm::dot(Body().forward(), look), 0.99999f);
  EXPECT_TRUE(Archer().GetBool("ShootState"));
  EXPECT_EQ(Haptics(), haptics + 1);

  // The draw clip reaches for the string, the bow pulls to full draw and freezes there.
  RunSeconds(0.2f);
  EXPECT_EQ(Archer().currentStateName(), "Pull");
  EXPECT_THAT(relays, ElementsAre("start pulling"));
  EXPECT_EQ(BowAnimator().currentStateName(), "Pull");
  RunSeconds(0.6f);
  EXPECT_THAT(relays, ElementsAre("start pulling", "max tension"));
  EXPECT_FALSE(BowAnimator().enabled()) << "held at full draw while the player aims";
  EXPECT_GT(Draw(), 0.99f);
  EXPECT_NEAR(shoot->BulletSpawn()->transform().parent()->localPosition().z,
              -(content::BowPose::kBraceDepth + content::BowPose::kDrawLength), 1e-3f)
      << "the string is drawn back, the arrow with it";
  EXPECT_EQ(Archer().currentStateName(), "Hold");
  RunSeconds(1.0f);
  EXPECT_THAT(relays, ElementsAre("start pulling", "max tension"));
  EXPECT_TRUE(OnTheBow(nocked));
}

TEST_F(BowScene, TheArrowLeavesOnePhysicsStepAfterTheReleaseAlongTheRayCastThen) {
  Press();
  Run(1);
  // Up past the pitch limit and right into the border band, which turns on to the limit.
  for (int i = 1; i <= 6; ++i) {
    MoveTo(kButton + Vector2(30.0f * static_cast<float>(i), 60.0f * static_cast<float>(i)));
    Run(1);
  }
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  RunSeconds(1.0f);
  Arrow* arrow = shoot->FiredArrow();
  ASSERT_TRUE(OnTheBow(arrow));
  const size_t haptics = Haptics();

  Lift(kButton + Vector2(180, 360));
  Run(1);
  EXPECT_EQ(journal.back(), "shoot");
  EXPECT_TRUE(Archer().IsTriggerSet("Shoot") || Archer().GetNextAnimatorStateInfo().IsName("Shot"));
  EXPECT_TRUE(OnTheBow(arrow)) << "not before the next physics step";
  EXPECT_FALSE(shoot->IsShot());
  int frames = 0;
  while (OnTheBow(arrow) && frames < 5) {
    const int steps = fixed->steps;
    Run(1);
    ++frames;
    EXPECT_EQ(OnTheBow(arrow), fixed->steps == steps) << "launched in the frame of the step";
  }
  ASSERT_FALSE(OnTheBow(arrow));
  EXPECT_EQ(shoot->FiredArrow(), arrow);
  EXPECT_TRUE(shoot->IsShot());
  EXPECT_EQ(arrow->transform().parent(), nullptr);
  // Cast from the first-person place after the drag: the pivot turned up and right.
  const Vector3 target = AimPoint();
  EXPECT_NEAR(target.z, aim_test::kWallDistance - 0.5f, 1e-3f);
  EXPECT_GT(target.x, 5.0f);
  EXPECT_GT(target.y, 5.0f);
  EXPECT_GT(glm::dot(arrow->transform().forward(),
                     math::SafeNormalize(target - arrow->transform().position())),
            0.99999f);
  EXPECT_EQ(Haptics(), haptics + 1);
  // The bow plays its release: unfrozen, the pull finishes and the string snaps back.
  EXPECT_TRUE(BowAnimator().enabled());
  EXPECT_FALSE(BowAnimator().IsTriggerSet("Pulling"));
  RunSeconds(0.3f);
  EXPECT_EQ(BowAnimator().currentStateName(), "Rest");
  EXPECT_FLOAT_EQ(Draw(), 0.0f);
  EXPECT_THAT(relays, ElementsAre("start pulling", "max tension", "shot clip"));
}

TEST_F(BowScene, WhenTheFlightIsOverTheCameraGoesBackAndTheBodyReturnsToRest) {
  Press();
  Run(1);
  // 180 pixels to the left: 20 degrees at 9 pixels a degree.
  for (int i = 1; i <= 6; ++i) {
    MoveTo(kButton - Vector2(30.0f * static_cast<float>(i), 0.0f));
    Run(1);
  }
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  Lift(kButton - Vector2(180, 0));
  Run(3);
  Arrow* arrow = shoot->FiredArrow();
  ASSERT_NE(arrow, nullptr);
  platform::Ref<Arrow> flying(arrow);
  // The stand-in ends its flight 1.3 s after the launch.
  RunSeconds(1.2f);
  EXPECT_EQ(camera->State(), CameraState::FirstView);
  RunSeconds(0.15f);
  EXPECT_EQ(shoot->FiredArrow(), nullptr);
  EXPECT_EQ(camera->State(), CameraState::ToThirdView);
  EXPECT_EQ(Body().parent(), &Holder()) << "the body waits for the camera";
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 30));
  EXPECT_FALSE(flying) << "the arrow removed itself";
  EXPECT_EQ(Count("aim ended"), 1);
  EXPECT_EQ(Body().parent(), &player->transform());
  const Vector3 euler = Body().eulerAngles();
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 340.0f, 0.05f) << "facing where it aimed";
  EXPECT_FALSE(Archer().GetBool("ShootState"));
  EXPECT_TRUE(BowAnimator().enabled());
  RunSeconds(0.5f);
  EXPECT_EQ(Archer().currentStateName(), "Idle");
}

TEST_F(BowScene, FullTensionAfterAnEarlyReleaseDoesNotFreezeTheBow) {
  Press();
  Run(1);
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  Lift();  // 0.17 s into the aim; the bow reaches full draw at about 0.57 s
  Run(3);
  ASSERT_TRUE(shoot->IsShot());
  EXPECT_TRUE(relays.empty() || relays.back() != "max tension");
  RunSeconds(0.6f);
  EXPECT_NE(std::find(relays.begin(), relays.end(), "max tension"), relays.end());
  EXPECT_TRUE(BowAnimator().enabled());
  EXPECT_EQ(BowAnimator().currentStateName(), "Rest");
}

TEST_F(BowScene, AnAimGivenUpKeepsItsArrowForTheNextAimEvenAfterANewTemplate) {
  Press();
  Run(1);
  RunSeconds(1.0f);
  Arrow* held = shoot->FiredArrow();
  ASSERT_NE(held, nullptr);
  player->PrepareForMoving();
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 60));
  EXPECT_EQ(shoot->FiredArrow(), held);
  EXPECT_TRUE(OnTheBow(held));
  EXPECT_EQ(Body().parent(), &player->transform());
  EXPECT_TRUE(BowAnimator().enabled()) << "no longer frozen once the camera is back";
  Lift();
  Run(1);
  player->StopMoving();
  while (!camera->CanControl())
    Run(1);

  const platform::Prefab other{"OtherArrow", BuildOtherArrow};
  shoot->GiveArrow(other);
  EXPECT_EQ(shoot->CurrentArrow().name, "OtherArrow");
  Press();
  Run(1);
  EXPECT_EQ(shoot->FiredArrow(), held) << "the held arrow is reused";
  EXPECT_EQ(world.Find("OtherArrow"), nullptr);
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  Lift();
  Run(3);
  EXPECT_EQ(held->transform().parent(), nullptr);
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));

  // From now on the new template is nocked, shot after shot.
  for (int shot = 0; shot < 2; ++shot) {
    Press();
    Run(1);
    ASSERT_NE(shoot->FiredArrow(), nullptr);
    EXPECT_EQ(shoot->FiredArrow()->gameObject().name(), "OtherArrow");
    ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
    Lift();
    Run(3);
    ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));
  }
}

TEST_F(BowScene, ASecondReleaseDuringTheFlightRelaunchesTheSameArrow) {
  Press();
  Run(1);
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  Lift();
  Run(3);
  Arrow* arrow = shoot->FiredArrow();
  ASSERT_NE(arrow, nullptr);
  const Vector3 firstHeading = arrow->transform().forward();
  const size_t listeners = arrow->OnEndFly.count();

  // Another touch while the arrow flies: a drag, then a release in the first-person view.
  PressAndDrag(std::vector<Vector2>(6, Vector2(30, 0)), kOpenScreen);
  Run(10);
  EXPECT_EQ(Count("shoot"), 2);
  EXPECT_EQ(shoot->FiredArrow(), arrow) << "no new arrow";
  EXPECT_EQ(arrow->OnEndFly.count(), listeners + 1) << "subscribed a second time";
  EXPECT_LT(glm::dot(arrow->transform().forward(), firstHeading), 0.99f)
      << "re-aimed at the new point";
  EXPECT_GT(glm::dot(arrow->transform().forward(),
                     math::SafeNormalize(AimPoint() - arrow->transform().position())),
            0.98f)
      << "heading for the point aimed at last (the earlier impulse bends it a little)";
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));
  EXPECT_EQ(Count("aim ended"), 1);
  EXPECT_EQ(shoot->FiredArrow(), nullptr);
}

TEST_F(BowScene, AReleaseWithNothingOnTheStringOnlyPlaysTheShot) {
  shoot->TryShoot();
  EXPECT_TRUE(Archer().IsTriggerSet("Shoot"));
  Run(5);
  EXPECT_FALSE(shoot->IsShot());
  EXPECT_EQ(shoot->FiredArrow(), nullptr);
  EXPECT_EQ(world.Find("StandInArrow"), nullptr);
}

TEST_F(BowScene, AHiddenBowStaysHiddenWhenItsAnimatorIsEnabledAgain) {
  Press();
  Run(1);
  RunSeconds(1.0f);
  shoot->HideWeapon();
  EXPECT_FALSE(shoot->Bow()->activeInHierarchy());
  shoot->EndShaking();
  EXPECT_TRUE(BowAnimator().enabled());
  EXPECT_FALSE(shoot->Bow()->activeInHierarchy());
  EXPECT_FALSE(BowAnimator().isActiveAndEnabled());
}

namespace {

struct RayCase {
  const char* name;
  float layer2WallAt;  // 0: none
  float wallAt;        // 0: none
  float hitZ;          // where the aimed point lies; 0: 35 units ahead of the camera
};

class AimRayTest : public AimScene, public testing::WithParamInterface<RayCase> {
  void BuildExtras(platform::World& w) override {
    const RayCase& c = GetParam();
    wall->SetActive(false);
    auto add = [&w](float z, int layer) {
      platform::GameObject* go = w.CreateGameObject("Target");
      go->SetLayer(layer);
      go->transform().SetPosition(Vector3(0.0f, 2.0f, z));
      go->AddComponent<platform::BoxCollider>()->SetSize(Vector3(60.0f, 30.0f, 1.0f));
    };
    if (c.layer2WallAt > 0.0f) add(c.layer2WallAt, platform::Physics::kIgnoreRaycastLayer);
    if (c.wallAt > 0.0f) add(c.wallAt, 0);
  }
};

}  // namespace

TEST_P(AimRayTest, TheAimRayReaches35UnitsAndLooksThroughLayerTwo) {
  const RayCase& c = GetParam();
  Run(2);  // colliders made in the scene are in the physics world after a step
  const platform::Transform& cam = camera->Camera()->transform();
  const Vector3 t = shoot->GetTargetPosition();
  if (c.hitZ > 0.0f) {
    EXPECT_NEAR(t.z, c.hitZ, 1e-3f);
  } else {
    EXPECT_NEAR(t.z - cam.position().z, 35.0f, 1e-3f);
  }
  EXPECT_NEAR(t.x, cam.position().x, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rays, AimRayTest,
                         testing::Values(RayCase{"WallAhead", 0.0f, 20.0f, 19.5f},
                                         RayCase{"LayerTwoInFront", 5.0f, 20.0f, 19.5f},
                                         RayCase{"OnlyLayerTwo", 5.0f, 0.0f, 0.0f},
                                         RayCase{"WallBeyondReach", 0.0f, 40.0f, 0.0f},
                                         RayCase{"Nothing", 0.0f, 0.0f, 0.0f}),
                         [](const testing::TestParamInfo<RayCase>& p) {
                           return std::string(p.param.name);
                         });

namespace {

// Where a point lands on the lens: x, y in 0..1 across the view, z its distance ahead.
Vector3 OnLens(const AimScene& scene, const Vector3& point) {
  auto* lens = scene.camera->Camera()->GetComponentInChildren<platform::Camera>();
  return lens->WorldToViewportPoint(point);
}

bool InView(const Vector3& v, float nearPlane) {
  return v.z > nearPlane && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

}  // namespace

// What the player sees: the archer from behind in the third-person view, and in the
// first-person view the drawn bow with its arrow in front of the camera, pointing ahead.
TEST_F(BowScene, TheFirstPersonViewShowsTheDrawnBowAndItsArrow) {
  auto* lens = camera->Camera()->GetComponentInChildren<platform::Camera>();
  ASSERT_NE(lens, nullptr);
  platform::Transform* head = player->transform().Find("HeadMesh");
  platform::Transform* grip = player->transform().Find("Grip");
  ASSERT_TRUE(head && grip);
  EXPECT_TRUE(InView(OnLens(*this, head->position()), lens->nearClipPlane))
      << "the archer stands in the third-person view";

  Press();
  Run(1);
  ASSERT_TRUE(RunUntil(CameraState::FirstView, 30));
  RunSeconds(1.0f);
  const Vector3 bow = OnLens(*this, grip->position());
  EXPECT_TRUE(InView(bow, lens->nearClipPlane)) << bow.x << " " << bow.y << " " << bow.z;
  EXPECT_LT(bow.x, 0.5f) << "the bow hand is left of the middle";
  // The arrow's tip sits just ahead of the bow, in view, and the shaft points ahead.
  const Arrow* nocked = shoot->FiredArrow();
  ASSERT_NE(nocked, nullptr);
  EXPECT_TRUE(InView(OnLens(*this, nocked->transform().position()), lens->nearClipPlane));
  EXPECT_GT(glm::dot(nocked->transform().forward(), camera->Camera()->transform().forward()),
            0.98f);
  EXPECT_GT(glm::dot(nocked->transform().position() - grip->position(),
                     camera->Camera()->transform().forward()),
            0.0f)
      << "the tip is past the bow";
  // The head does not get in the way: the camera is inside it, where nothing is drawn.
  EXPECT_LT(glm::distance(head->position(), camera->Camera()->transform().position()), 0.14f);
}

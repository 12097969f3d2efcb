/*
 * Builds small worlds of game objects, collects them and checks the two results: a frame with
 * camera, meshes, particles and trails, and a flat list of interface items in pixels. Mesh and
 * item indexes follow the order in which the tests create the objects. Changes to a world show
 * only after another Collect, which replaces the earlier results. One test loads a full demo scene
 * instead and checks that it holds something of each kind.
 */
#include "platform/frame/scene_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "content/scene_catalog.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

// A headless world at the phone reference size; the collector needs no GL.
class SceneCollectorTest : public ::testing::Test {
 protected:
  // Options is static because it is called here, before the fixture's members exist.
  SceneCollectorTest() : world_(Options()) {}
  static WorldOptions Options() {
    WorldOptions o;
    o.screenWidth = 540;
    o.screenHeight = 960;
    return o;
  }
  // The pixel size repeats the world's screen size, so layout and output agree. The same frame and
  // list are passed each time, so a second call also shows that old entries are dropped.
  void Collect() { collector_.Collect(world_, 540, 960, frame_, ui_); }

  World world_;
  SceneCollector collector_;
  RenderFrame frame_;
  UiDrawList ui_;
};

TEST_F(SceneCollectorTest, MeshesCarryShapeSizeMaterialAndShadowFlags) {
  GameObject* cam = world_.CreateGameObject("Cam");
  // The tag marks the camera whose position and field of view the frame takes over.
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vector3(1, 2, 3));
  cam->AddComponent<Camera>()->fieldOfView = 40.0f;

  GameObject* a = world_.CreateGameObject("Capsule");
  a->transform().SetPosition(Vector3(0, 1, 0));
  // The alpha of 0.3 is there to be ignored: the material keeps its default shader, which does not
  // blend.
  a->AddComponent<MeshRenderer>(PrimitiveShape::Capsule, Vector3(0.5f, 3.0f, 0.5f),
                                Material::Create("m", Color(0.2f, 0.4f, 0.6f, 0.3f)));
  GameObject* ground = world_.CreateGameObject("Ground");
  auto* plane = ground->AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vector3(20, 1, 30));
  GameObject* hit = world_.CreateGameObject("Hit");
  auto* flashing = hit->AddComponent<MeshRenderer>(PrimitiveShape::Box, Vector3(1.0f));
  // The emission's alpha acts as its strength: 1 times 0.5 arrives as 0.5 in the frame.
  flashing->material().SetEmission(Color(1, 1, 1, 0.5f));
  GameObject* glass = world_.CreateGameObject("Glass");
  auto* seeThrough = glass->AddComponent<MeshRenderer>(PrimitiveShape::Sphere, Vector3(2.0f));
  // With this shader the colour's alpha counts, so 0.4 must come through unchanged.
  seeThrough->material().SetShader("transparent");
  seeThrough->material().SetColor(Color(1, 1, 1, 0.4f));
  (void)plane;

  Collect();
  EXPECT_NEAR(frame_.camera.position.y, 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(frame_.camera.fieldOfView, 40.0f);
  ASSERT_EQ(frame_.meshes.size(), 4u);

  const MeshDraw& capsule = frame_.meshes[0];
  EXPECT_EQ(capsule.shape, MeshShape::Capsule);
  // The unit capsule is 2 high and 1 across: scaled to 3 high and 0.5 across.
  EXPECT_NEAR(glm::length(Vector3(capsule.model[1])), 1.5f, 1e-5f);
  // The length of a matrix column is the scale along that axis: 0.5 / 1 across, and 3 / 2 = 1.5
  // for the height. Column 3 holds the position.
  EXPECT_NEAR(glm::length(Vector3(capsule.model[0])), 0.5f, 1e-5f);
  EXPECT_NEAR(capsule.model[3].y, 1.0f, 1e-5f);
  // A lit material is opaque whatever its alpha says.
  EXPECT_FLOAT_EQ(capsule.color.a, 1.0f);
  EXPECT_NEAR(capsule.color.b, 0.6f, 1e-6f);
  EXPECT_TRUE(capsule.castShadow);

  const MeshDraw& planeDraw = frame_.meshes[1];
  EXPECT_EQ(planeDraw.shape, MeshShape::Plane);
  EXPECT_FALSE(planeDraw.castShadow);  // the ground receives shadows
  // The unit plane is 1 by 1, so its scale along z is the requested depth itself.
  EXPECT_NEAR(planeDraw.model[2].z, 30.0f, 1e-5f);

  EXPECT_NEAR(frame_.meshes[2].emission.r, 0.5f, 1e-6f);  // the flash shows
  EXPECT_NEAR(frame_.meshes[3].color.a, 0.4f, 1e-6f);

  // Disabled renderers and inactive objects are not drawn.
  flashing->SetEnabled(false);
  // Two ways to drop out: the box's renderer is switched off, while the sphere's whole object is
  // inactive. That leaves 4 - 2 = 2 meshes.
  glass->SetActive(false);
  Collect();
  EXPECT_EQ(frame_.meshes.size(), 2u);
}

TEST_F(SceneCollectorTest, InterfaceIsInDrawingOrderWithTopLeftPixelRectsAndGroupAlpha) {
  GameObject* canvasObject = world_.CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* top = world_.CreateGameObject("Bar", &canvasObject->transform());
  auto* bar = top->AddComponent<Image>("panel", Color(0, 0, 0, 0.5f));
  auto* rt = top->GetComponent<RectTransform>();
  // In layout space y grows upward, so anchor and pivot at (0.5, 1) hang the bar from the middle
  // of the top edge. In the collected pixels the top is y 0.
  rt->SetAnchor(Vector2(0.5f, 1.0f));
  rt->pivot = Vector2(0.5f, 1.0f);
  rt->sizeDelta = Vector2(1080, 200);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  // For a horizontal fill, origin 1 is the right side; the collector reports it as filling from
  // the end.
  bar->fillOrigin = 1;
  bar->SetFillAmount(0.25f);

  GameObject* labelObject = world_.CreateGameObject("Label", &top->transform());
  // The group sits on the label, below the bar, so it fades the text and leaves the bar's own
  // alpha alone.
  labelObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* text = labelObject->AddComponent<Text>("LEVEL 3", 60.0f);
  text->alignment = TextAlignment::UpperLeft;
  // Makes the label fill its parent, so it has the bar's rect without a size of its own.
  labelObject->GetComponent<RectTransform>()->Stretch();

  GameObject* hidden = world_.CreateGameObject("Hidden", &canvasObject->transform());
  // Alpha 0 would paint nothing, so the collector should leave it out of the list rather than pass
  // it on.
  hidden->AddComponent<Image>("", Color(1, 1, 1, 0.0f));

  Collect();
  ASSERT_EQ(ui_.items.size(), 2u);  // the invisible image is skipped
  const UiQuad& quad = ui_.items[0].quad;
  EXPECT_FALSE(ui_.items[0].isText);
  // 540 wide is half the reference: the bar is 540 x 100 at the very top.
  EXPECT_NEAR(quad.rect.min.x, 0.0f, 0.01f);
  EXPECT_NEAR(quad.rect.min.y, 0.0f, 0.01f);
  EXPECT_NEAR(quad.rect.max.x, 540.0f, 0.01f);
  EXPECT_NEAR(quad.rect.max.y, 100.0f, 0.01f);
  EXPECT_FLOAT_EQ(quad.fillAmount, 0.25f);
  EXPECT_TRUE(quad.fillFromEnd);
  // The corners come from the sprite name "panel", as no picture is loaded here.
  EXPECT_GT(quad.cornerRadius, 0.0f);

  ASSERT_TRUE(ui_.items[1].isText);
  const UiLabel& label = ui_.items[1].label;
  EXPECT_EQ(label.text, "LEVEL 3");
  // Font sizes shrink with the layout: 60 at half scale is 30 pixels.
  EXPECT_NEAR(label.fontSize, 30.0f, 0.01f);
  EXPECT_NEAR(label.color.a, 0.5f, 1e-5f);
  // One text alignment is split into a horizontal and a vertical part; upper left is the start of
  // both.
  EXPECT_EQ(label.alignX, UiAlign::Start);
  EXPECT_EQ(label.alignY, UiAlign::Start);
}

TEST_F(SceneCollectorTest, TurnedElementsTurnTheirChildrenAboutTheirPivot) {
  GameObject* canvasObject = world_.CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* badge = world_.CreateGameObject("Badge", &canvasObject->transform());
  badge->AddComponent<Image>("pill");
  // At half scale this is 100 x 50 pixels around the screen centre (270, 480), so the middle of
  // its right edge is at (320, 480).
  badge->GetComponent<RectTransform>()->sizeDelta = Vector2(200, 100);
  badge->transform().SetLocalEulerAngles(Vector3(0, 0, 90));
  GameObject* label = world_.CreateGameObject("Label", &badge->transform());
  label->AddComponent<Text>("NEW");
  label->GetComponent<RectTransform>()->Stretch();

  Collect();
  ASSERT_EQ(ui_.items.size(), 2u);
  for (const UiItem& item : ui_.items) {
    // The label has no rotation of its own; it is turned because its parent is.
    ASSERT_TRUE(item.turned);
    // The centre stays; the middle of the right edge swings up (y is down on screen).
    const glm::vec3 centre = item.placement * glm::vec3(270, 480, 1);
    // The edge point lies 50 pixels right of the pivot. A quarter turn counter-clockwise puts it
    // 50 pixels above, at 480 - 50 = 430. A turn the wrong way would give 530.
    const glm::vec3 right = item.placement * glm::vec3(320, 480, 1);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(right.x, 270.0f, 1e-3f);
    EXPECT_NEAR(right.y, 430.0f, 1e-3f);
  }
  badge->transform().SetLocalEulerAngles(Vector3(0.0f));
  Collect();
  // Back at zero the flag must clear on both items, not just on the element that was turned.
  EXPECT_FALSE(ui_.items[0].turned);
  EXPECT_FALSE(ui_.items[1].turned);
}

TEST_F(SceneCollectorTest, TheRendererDemoHasEverythingTheRendererDraws) {
  // Scenes are loaded by name, so they have to be registered first.
  content::RegisterAllScenes(world_);
  ASSERT_TRUE(world_.LoadSceneImmediate("renderer"));
  // Particles and trail points build up as time passes, so the scene runs for a while before it is
  // collected.
  world_.RunFrames(30);
  Collect();
  EXPECT_GE(frame_.meshes.size(), 10u);
  EXPECT_GT(frame_.particles.size(), 10u);
  EXPECT_EQ(frame_.trails.size(), 1u);
  EXPECT_GE(frame_.trails[0].points.size(), 3u);
  const auto texts =
      std::count_if(ui_.items.begin(), ui_.items.end(), [](const UiItem& i) { return i.isText; });
  // Lower bounds, not exact counts, let the demo grow without breaking the test.
  EXPECT_GE(texts, 3);
  EXPECT_TRUE(std::any_of(ui_.items.begin(), ui_.items.end(),
                          [](const UiItem& i) { return i.isText && i.label.text == "PLAY"; }));
  // Shapes of every kind are in it.
  for (MeshShape s : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                      MeshShape::Plane}) {
    EXPECT_TRUE(std::any_of(frame_.meshes.begin(), frame_.meshes.end(),
                            [s](const MeshDraw& m) { return m.shape == s; }));
  }
}

TEST_F(SceneCollectorTest, AnEmptyWorldGivesTheDefaultViewAndNothingToDraw) {
  Collect();
  EXPECT_TRUE(frame_.meshes.empty());
  EXPECT_TRUE(frame_.particles.empty());
  EXPECT_TRUE(ui_.items.empty());
  // Without a camera the default view must still have a usable depth range, or no projection could
  // be built from it.
  EXPECT_GT(frame_.camera.farPlane, frame_.camera.nearPlane);
}

// A marker with the "overlay" shader is handed over to be drawn over the whole scene: flagged,
// unlit and without a shadow; everything else is not flagged.
TEST_F(SceneCollectorTest, AnOverlayMaterialMarksItsMeshForDrawingOverTheScene) {
  GameObject* cam = world_.CreateGameObject("Cam");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* mark = world_.CreateGameObject("Mark");
  mark->transform().SetPosition(Vector3(0, 1, 5));
  auto marker = Material::Create("mark", Color(1, 0.25f, 0.2f, 1));
  marker->SetShader("overlay");
  mark->AddComponent<MeshRenderer>(PrimitiveShape::Box, Vector3(0.2f), marker);
  GameObject* wall = world_.CreateGameObject("Wall");
  // The wall covers z 2 to 4, nearer than the mark at z 5, yet both meshes are handed over: the
  // collector does not drop what is hidden behind something else.
  wall->transform().SetPosition(Vector3(0, 1, 3));
  wall->AddComponent<MeshRenderer>(PrimitiveShape::Box, Vector3(2.0f));

  Collect();
  ASSERT_EQ(frame_.meshes.size(), 2u);
  EXPECT_TRUE(frame_.meshes[0].overlay);
  EXPECT_FALSE(frame_.meshes[0].castShadow);
  // Full emission strength lets the marker show its own colour whatever the light, unlike the
  // half-strength flash of a mesh that was hit.
  EXPECT_FLOAT_EQ(frame_.meshes[0].emission.a, 1.0f) << "unlit";
  EXPECT_FALSE(frame_.meshes[1].overlay);
}

}  // namespace
}  // namespace platform

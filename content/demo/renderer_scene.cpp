/*
 * Builds two demo worlds from primitives, particle bursts, lights and canvas widgets, one a small
 * composed view and the other a crowded grid that loads the renderer. Each builder places the
 * camera, sun and ground first, then its props, and calls AddHud last with a flag that decides how
 * crowded the interface is. The helpers hand nothing back: they put objects straight into the
 * world passed to them. Movement comes from OrbitMotion components whose fields are filled in
 * here, so nothing in this code runs per frame.
 */
#include "content/demo/renderer_scene.h"

#include "content/demo/demo_kit.h"
#include "content/demo/orbit_motion.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {

using namespace platform;
using namespace content::demo;

namespace {

const Color kGrass{0.47f, 0.73f, 0.36f};
const Color kSky{0.30f, 0.56f, 0.93f};
const Color kWood{0.62f, 0.42f, 0.26f};

void AddGround(World& world) {
  GameObject* ground = AddPrimitive(world, "Ground", PrimitiveShape::Plane, Vector3(0.0f),
                                    Vector3(220.0f, 1.0f, 220.0f), kGrass);
  // The ground is the lowest surface in both scenes, so a shadow cast by it would fall on nothing
  // visible.
  ground->GetComponent<Renderer>()->SetCastShadows(false);
}

// `at` is the foot of the tree. The trunk is 1.2 * scale tall and centred 0.6 * scale above that
// point, so its base stays on the ground at every scale.
void AddTree(World& world, const Vector3& at, float scale) {
  GameObject* trunk =
      AddPrimitive(world, "Trunk", PrimitiveShape::Cylinder, at + Vector3(0, 0.6f * scale, 0),
                   Vector3(0.35f, 1.2f, 0.35f) * scale, kWood);
  // The leaves are parented to the trunk, so they follow it; `scale` is not applied to their own
  // offset and size.
  AddPrimitive(world, "Leaves", PrimitiveShape::Sphere, Vector3(0, 1.15f, 0), Vector3(1.6f),
               Color(0.27f, 0.58f, 0.30f), &trunk->transform());
}

// `at` is the middle of the rings, not the foot of the stand. The posts are 2.2 tall and centred
// 1.0 lower, so they end 2.1 below `at`: a target placed at height 2.1 stands exactly on ground at
// height 0.
void AddTarget(World& world, const Vector3& at) {
  AddPrimitive(world, "Stand Left", PrimitiveShape::Box, at + Vector3(-0.8f, -1.0f, 0.35f),
               Vector3(0.18f, 2.2f, 0.18f), kWood);
  AddPrimitive(world, "Stand Right", PrimitiveShape::Box, at + Vector3(0.8f, -1.0f, 0.35f),
               Vector3(0.18f, 2.2f, 0.18f), kWood);
  const Color rings[] = {
      {0.97f, 0.96f, 0.92f}, {0.90f, 0.22f, 0.20f}, {0.97f, 0.96f, 0.92f}, {0.99f, 0.80f, 0.16f}};
  for (int i = 0; i < 4; ++i) {
    // Diameters run 2.4, 1.8, 1.2, 0.6. Each smaller disc also sits 0.03 further towards negative
    // z, where the camera is, so its face stands proud of the larger one instead of flickering in
    // the same plane.
    const float d = 2.4f - 0.6f * static_cast<float>(i);
    GameObject* ring = AddPrimitive(world, "Ring", PrimitiveShape::Cylinder,
                                    at + Vector3(0, 0, -0.03f * static_cast<float>(i)),
                                    Vector3(d, 0.2f, d), rings[i]);
    // A cylinder's flat ends face up and down; the quarter turn about x points them at the viewer.
    ring->transform().SetRotation(math::Euler(90.0f, 0.0f, 0.0f));
    // The smaller rings lie inside the outline of the largest, whose shadow already covers theirs.
    if (i > 0) ring->GetComponent<Renderer>()->SetCastShadows(false);
  }
}

void AddArrowWithTrail(World& world, const Vector3& center) {
  GameObject* arrow = AddPrimitive(world, "Arrow", PrimitiveShape::Box, center,
                                   Vector3(0.08f, 0.08f, 0.9f), Color(0.95f, 0.93f, 0.88f));
  auto* motion = arrow->AddComponent<OrbitMotion>();
  motion->center = center;
  motion->radius = 2.2f;
  motion->degreesPerSecond = 150.0f;
  motion->bobHeight = 0.25f;
  auto* trail = arrow->AddComponent<TrailRenderer>();
  // At 150 degrees per second, 0.45 seconds of trail covers 67.5 degrees of the circle, an arc of
  // about 2.6 units at radius 2.2.
  trail->time = 0.45f;
  trail->minVertexDistance = 0.08f;
  trail->startWidth = 0.16f;
  // Width and alpha both run down to zero, so the tail tapers away without a hard end.
  trail->endWidth = 0.0f;
  trail->startColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
  trail->endColor = Color(0.6f, 0.85f, 1.0f, 0.0f);
}

// `full` changes the title and adds the button grid and gauges; everything before the early return
// appears in both scenes.
void AddHud(World& world, bool full) {
  GameObject* canvas = AddCanvas(world);
  Image* bar = AddImage(world, *canvas, "Top Bar", Vector2(0.5f, 1.0f), Vector2(0, -48),
                        Vector2(1000, 160), Color(0.08f, 0.10f, 0.20f, 0.55f), "panel");
  GameObject& barObject = bar->gameObject();
  AddImage(world, barObject, "Coin", Vector2(0.0f, 0.5f), Vector2(36, 0), Vector2(92, 92),
           Color(1.0f, 0.80f, 0.18f), "circle");
  Text* coins = AddText(world, barObject, "1250", Vector2(0.0f, 0.5f), Vector2(146, 0),
                        Vector2(300, 100), 62.0f);
  coins->alignment = TextAlignment::MiddleLeft;
  Text* level = AddText(world, barObject, "LEVEL 3", Vector2(1.0f, 0.5f), Vector2(-40, 0),
                        Vector2(360, 100), 58.0f);
  level->alignment = TextAlignment::MiddleRight;

  // Health: a dark track with a filled bar on top.
  AddImage(world, *canvas, "Health Track", Vector2(0.5f, 1.0f), Vector2(0, -236), Vector2(620, 46),
           Color(0.1f, 0.1f, 0.14f, 0.6f), "bar");
  // At 608 by 34 inside a 620 by 46 track, the bar leaves a 6 unit border on each side. The offset
  // is 6 lower for the same reason, so change both images together.
  Image* health = AddImage(world, *canvas, "Health", Vector2(0.5f, 1.0f), Vector2(0, -242),
                           Vector2(608, 34), Color(0.38f, 0.86f, 0.38f), "bar");
  health->type = ImageType::Filled;
  health->fillMethod = FillMethod::Horizontal;
  health->SetFillAmount(0.72f);

  Text* title = AddText(world, *canvas, full ? "Busy screen\n200 things" : "Renderer",
                        Vector2(0.5f, 1.0f), Vector2(0, -300), Vector2(900, 130), 84.0f);
  title->color = Color(1.0f, 1.0f, 1.0f);

  // A hint faded by its group, as the game fades whole screens.
  GameObject* hint = world.CreateGameObject("Hint", &canvas->transform());
  // The group's alpha multiplies that of its children, so the 0.55 backing shows at about 0.47.
  // The image and the text must stay under this object to fade together.
  hint->AddComponent<CanvasGroup>()->alpha = 0.85f;
  AddImage(world, *hint, "Hint Back", Vector2(0.5f, 0.0f), Vector2(0, 400), Vector2(720, 96),
           Color(0.08f, 0.10f, 0.20f, 0.55f), "pill");
  AddText(world, *hint, "Drag to aim, release to shoot", Vector2(0.5f, 0.0f), Vector2(0, 400),
          Vector2(720, 96), 42.0f, Color(1, 1, 1), false);

  AddButton(world, *canvas, "PLAY", Vector2(0.5f, 0.0f), Vector2(0, 170), Vector2(560, 190),
            Color(1.0f, 0.60f, 0.16f));
  // A tilted badge on the corner of the button.
  Image* badge = AddImage(world, *canvas, "Badge", Vector2(0.5f, 0.0f), Vector2(250, 330),
                          Vector2(170, 70), Color(0.92f, 0.22f, 0.30f), "pill");
  badge->transform().SetLocalEulerAngles(Vector3(0, 0, 14));
  // As a child of the badge, the label tilts with it and needs no rotation of its own.
  AddText(world, badge->gameObject(), "NEW", Vector2(0.5f), Vector2(0.0f), Vector2(170, 70), 40.0f)
      ->GetComponent<RectTransform>()
      ->Stretch();
  if (!full) return;
  // The busy screen: rows of buttons, gauges and labels.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Columns are 330 apart for buttons 300 wide, and rows 150 apart for buttons 120 tall, which
      // leaves a gap of 30 both ways.
      const Vector2 pos(-330.0f + 330.0f * static_cast<float>(col),
                        520.0f + 150.0f * static_cast<float>(row));
      AddButton(world, *canvas, "ITEM " + std::to_string(row * 3 + col + 1), Vector2(0.5f, 0.0f),
                pos, Vector2(300, 120),
                Color(0.25f + 0.2f * static_cast<float>(col), 0.55f,
                      0.9f - 0.15f * static_cast<float>(row)));
    }
  }
  for (int i = 0; i < 6; ++i) {
    Image* gauge =
        AddImage(world, *canvas, "Gauge", Vector2(0.0f, 1.0f),
                 Vector2(40.0f + 170.0f * static_cast<float>(i), -480), Vector2(140, 140),
                 Color(0.95f, 0.4f + 0.1f * static_cast<float>(i), 0.3f), "circle");
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Radial360;
    // The six gauges step from 0.15 to 0.90, so each shows a different partial sweep.
    gauge->SetFillAmount(0.15f * static_cast<float>(i + 1));
  }
}

}  // namespace

void BuildRendererScene(World& world, Scene&) {
  AddCamera(world, Vector3(0.0f, 5.0f, -9.0f), Vector3(20.0f, 0.0f, 0.0f), kSky);
  AddSun(world, Vector3(48.0f, -35.0f, 0.0f));
  AddGround(world);
  // The slab is 0.02 thick and centred at 0.01, so its top lies just above the ground plane and
  // the two do not fight for the same depth.
  GameObject* path = AddPrimitive(world, "Path", PrimitiveShape::Box, Vector3(0, 0.01f, 10.0f),
                                  Vector3(3.2f, 0.02f, 40.0f), Color(0.86f, 0.76f, 0.55f));
  path->GetComponent<Renderer>()->SetCastShadows(false);
  AddTarget(world, Vector3(0.0f, 2.1f, 8.0f));

  GameObject* crate = AddPrimitive(world, "Crate", PrimitiveShape::Box, Vector3(-2.7f, 0.55f, 2.0f),
                                   Vector3(1.1f), Color(0.90f, 0.56f, 0.24f));
  auto* spin = crate->AddComponent<OrbitMotion>();
  // Centring the motion on the crate's own position makes it turn on the spot.
  spin->center = crate->transform().position();
  spin->spinDegreesPerSecond = 40.0f;
  GameObject* ball = AddPrimitive(world, "Ball", PrimitiveShape::Sphere, Vector3(2.6f, 0.9f, 2.4f),
                                  Vector3(1.4f), Color(0.30f, 0.58f, 0.96f));
  auto* bob = ball->AddComponent<OrbitMotion>();
  // The centre is 1.0 and the ball's radius 0.7, so a dip of 0.3 just touches the ground; a larger
  // bobHeight needs a higher centre.
  bob->center = Vector3(2.6f, 1.0f, 2.4f);
  bob->bobHeight = 0.3f;
  AddPrimitive(world, "Pillar", PrimitiveShape::Capsule, Vector3(-3.8f, 1.0f, 6.5f),
               Vector3(1.0f, 2.0f, 1.0f), Color(0.72f, 0.42f, 0.86f));
  AddPrimitive(world, "Drum", PrimitiveShape::Cylinder, Vector3(3.9f, 0.5f, 6.8f),
               Vector3(1.3f, 1.0f, 1.3f), Color(0.25f, 0.74f, 0.70f));
  // A frozen-looking crate: ice blue with an emissive glow.
  GameObject* frozen =
      AddPrimitive(world, "Frozen", PrimitiveShape::Box, Vector3(-1.2f, 0.4f, -0.5f), Vector3(0.8f),
                   Color(0.70f, 0.90f, 1.0f));
  frozen->GetComponent<Renderer>()->material().SetEmission(Color(0.04f, 0.10f, 0.18f));

  const Vector3 trees[] = {{-7, 0, 12}, {-9.5f, 0, 18}, {7.5f, 0, 13},
                           {10, 0, 20}, {-5.5f, 0, 24}, {5, 0, 26}};
  for (int i = 0; i < 6; ++i)
    AddTree(world, trees[i], 1.0f + 0.15f * static_cast<float>(i % 3));

  AddArrowWithTrail(world, Vector3(0.0f, 3.2f, 4.0f));
  // Both bursts start slightly in front of the target, whose nearest face is at about z 7.8, so
  // the rings do not hide them.
  AddSparkBurst(world, Vector3(0.0f, 2.1f, 7.6f), Color(1.0f, 0.95f, 0.45f),
                Color(1.0f, 0.35f, 0.12f, 0.0f), 48, 0.8f);
  AddSparkBurst(world, Vector3(0.0f, 2.1f, 7.5f), Color(1.0f, 1.0f, 0.9f),
                Color(1.0f, 0.8f, 0.3f, 0.0f), 26, 0.8f, true);
  // A warm glow where the sparks fly.
  GameObject* glow = world.CreateGameObject("Glow");
  glow->transform().SetPosition(Vector3(0.0f, 2.2f, 6.4f));
  auto* light = glow->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = Color(1.0f, 0.62f, 0.25f);
  light->intensity = 0.7f;
  light->range = 4.0f;
  AddHud(world, false);
}

void BuildRendererStressScene(World& world, Scene&) {
  AddCamera(world, Vector3(0.0f, 14.0f, -16.0f), Vector3(35.0f, 0.0f, 0.0f), kSky);
  AddSun(world, Vector3(48.0f, -35.0f, 0.0f));
  AddGround(world);
  const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere,
                                   PrimitiveShape::Capsule, PrimitiveShape::Cylinder};
  for (int i = 0; i < 200; ++i) {
    // Twenty columns by ten rows: i = 45 gives x = 5, z = 2. Since 20 is a multiple of 4, every
    // column holds a single shape.
    const int x = i % 20, z = i / 20;
    const PrimitiveShape shape = shapes[i % 4];
    // Capsules and cylinders are twice as tall as the rest; placing each thing at h * 0.5 keeps
    // them all standing on the ground.
    const float h =
        shape == PrimitiveShape::Capsule || shape == PrimitiveShape::Cylinder ? 1.6f : 0.8f;
    const Color c(0.3f + 0.035f * static_cast<float>(x), 0.45f + 0.04f * static_cast<float>(z),
                  0.9f - 0.03f * static_cast<float>(x));
    GameObject* go = AddPrimitive(
        world, "Thing", shape,
        Vector3(-9.5f + static_cast<float>(x), h * 0.5f, -2.0f + 1.6f * static_cast<float>(z)),
        Vector3(0.8f, h, 0.8f), c);
    // Every third thing spins, 67 of the 200, at speeds from 30 to 90, so moving and still objects
    // are mixed.
    if (i % 3 == 0) {
      auto* spin = go->AddComponent<OrbitMotion>();
      spin->center = go->transform().position();
      spin->spinDegreesPerSecond = 30.0f + static_cast<float>(i % 7) * 10.0f;
    }
  }
  for (int i = 0; i < 10; ++i) {
    AddSparkBurst(world,
                  Vector3(-9.0f + 2.0f * static_cast<float>(i), 2.0f,
                          2.0f + static_cast<float>(i % 3) * 4.0f),
                  Color(1.0f, 0.9f, 0.4f), Color(1.0f, 0.3f, 0.1f, 0.0f), 60,
                  0.6f + 0.05f * static_cast<float>(i));
  }
  AddHud(world, true);
}

}  // namespace content

/*
 * Small builders that demo scenes share: each creates its objects in the given world, sets them up
 * and returns a pointer for further changes. The scene builders cover camera, sun, primitives,
 * sparks and a meadow with a body under it. The interface builders hang images, texts and buttons
 * below a parent object, such as the one AddCanvas returns, and they all take their layout from
 * Place.
 */
#include "content/demo/demo_kit.h"

#include "content/ground_body.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content::demo {

using namespace platform;

GameObject* AddCamera(World& world, const Vector3& position, const Vector3& euler,
                      const Color& sky) {
  GameObject* go = world.CreateGameObject("Main Camera");
  go->SetTag("MainCamera");
  go->transform().SetPositionAndRotation(position, math::Euler(euler));
  auto* camera = go->AddComponent<Camera>();
  camera->fieldOfView = 52.0f;
  camera->farClipPlane = 250.0f;
  camera->backgroundColor = sky;
  return go;
}

GameObject* AddSun(World& world, const Vector3& euler) {
  GameObject* go = world.CreateGameObject("Sun");
  go->transform().SetRotation(math::Euler(euler));
  auto* light = go->AddComponent<Light>();
  light->color = Color(1.0f, 0.95f, 0.86f);
  light->intensity = 1.0f;
  // Ambient light is carried by the sun's own component, so a scene that skips AddSun gets none
  // from these helpers.
  light->ambient = Color(0.40f, 0.42f, 0.50f);
  return go;
}

GameObject* AddPrimitive(World& world, const std::string& name, PrimitiveShape shape,
                         const Vector3& position, const Vector3& size, const Color& color,
                         Transform* parent) {
  // With a parent given, the position below is local to it.
  GameObject* go = world.CreateGameObject(name, parent);
  go->transform().SetLocalPosition(position);
  // The size goes to the renderer and the transform's scale is left alone, so children keep their
  // own units; AddMeadow relies on this when it hangs the floor under the ground.
  go->AddComponent<MeshRenderer>(shape, size, Material::Create(name, color));
  return go;
}

ParticleSystem* AddSparkBurst(World& world, const Vector3& position, const Color& from,
                              const Color& to, int count, float period, bool streaks) {
  GameObject* go = world.CreateGameObject("Spark Burst");
  go->transform().SetPosition(position);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = period;
  ps->main.loop = true;
  ps->main.startLifetimeMin = 0.7f;
  ps->main.startLifetimeMax = 1.3f;
  ps->main.startSpeedMin = 2.5f;
  ps->main.startSpeedMax = 5.0f;
  ps->main.startSizeMin = 0.18f;
  ps->main.startSizeMax = 0.34f;
  ps->main.gravityModifier = 0.55f;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  // No steady flow: all sparks come from the burst at time 0 of each loop. A count of 30 and a
  // period of 2 give 30 sparks every 2 seconds. A spark lives up to 1.3 seconds, so a shorter
  // period lets bursts overlap.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, count}};
  ps->shape.type = ParticleShapeType::Sphere;
  ps->shape.radius = 0.25f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = from;
  ps->colorOverLifetime.end = to;
  // Sparks shrink as they age: one born at 0.34 ends at a quarter of that, 0.085.
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.start = 1.0f;
  ps->sizeOverLifetime.end = 0.25f;
  // Must follow the settings above, since it overwrites some of them. Streaks are faster but
  // shorter-lived: at most 10 * 0.45 = 4.5 units of travel before gravity, against 5 * 1.3 = 6.5
  // for plain sparks.
  if (streaks) {
    ps->render.mode = ParticleRenderMode::StretchedBillboard;
    ps->main.startLifetimeMin = 0.25f;
    ps->main.startLifetimeMax = 0.45f;
    ps->main.startSpeedMin = 6.0f;
    ps->main.startSpeedMax = 10.0f;
    ps->main.startSizeMin = 0.07f;
    ps->main.startSizeMax = 0.1f;
    ps->main.gravityModifier = 0.2f;
    ps->sizeOverLifetime.end = 0.6f;
  }
  return ps;
}

GameObject* AddCanvas(World& world, int sortingOrder) {
  GameObject* go = world.CreateGameObject("Canvas");
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return go;
}

namespace {

RectTransform* Place(GameObject& go, const Vector2& anchor, const Vector2& position,
                     const Vector2& size) {
  RectTransform* rt = go.GetComponent<RectTransform>();
  // An object that already has a rect keeps it and is only laid out anew.
  if (!rt) rt = go.AddComponent<RectTransform>();
  rt->SetAnchor(anchor);
  // The anchor doubles as the pivot, so positions are measured between matching points of element
  // and parent. Anchor (1, 0.5) with position (-20, 0) puts the right edge 20 units inside the
  // parent's right edge, centred in height.
  rt->pivot = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

}  // namespace

Image* AddImage(World& world, GameObject& parent, const std::string& name, const Vector2& anchor,
                const Vector2& position, const Vector2& size, const Color& color,
                const std::string& sprite) {
  GameObject* go = world.CreateGameObject(name, &parent.transform());
  Place(*go, anchor, position, size);
  auto* image = go->AddComponent<Image>(sprite, color);
  return image;
}

Text* AddText(World& world, GameObject& parent, const std::string& text, const Vector2& anchor,
              const Vector2& position, const Vector2& size, float fontSize, const Color& color,
              bool bold) {
  GameObject* go = world.CreateGameObject("Text", &parent.transform());
  Place(*go, anchor, position, size);
  auto* label = go->AddComponent<Text>(text, fontSize);
  label->color = color;
  label->bold = bold;
  return label;
}

Button* AddButton(World& world, GameObject& parent, const std::string& label, const Vector2& anchor,
                  const Vector2& position, const Vector2& size, const Color& color) {
  Image* background =
      AddImage(world, parent, label + " Button", anchor, position, size, color, "button");
  // The button sits on the background image's own object, and the label becomes that object's
  // child.
  auto* button = background->gameObject().AddComponent<Button>();
  // The font follows the button's height: 50 units high gives a size of 21.
  Text* text = AddText(world, background->gameObject(), label, Vector2(0.5f), Vector2(0.0f), size,
                       size.y * 0.42f);
  // Comes after AddText because Place has just given the label a fixed size; stretching replaces
  // that layout.
  text->GetComponent<RectTransform>()->Stretch();
  return button;
}

platform::GameObject* AddMeadow(platform::World& world) {
  platform::GameObject* ground =
      AddPrimitive(world, "Ground", platform::PrimitiveShape::Plane, Vector3(0.0f),
                   Vector3(80.0f, 1.0f, 80.0f), Color(0.56f, 0.62f, 0.42f));
  platform::GameObject* floor = world.CreateGameObject("Floor", &ground->transform());
  // The slab is 1 thick and centred 0.5 down, so its top lies at y 0, level with the drawn plane.
  // Its 80 by 80 extent repeats the plane's; change both together.
  floor->transform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
  AddGroundBody(*floor, Vector3(80.0f, 1.0f, 80.0f), true);
  return ground;
}

}  // namespace content::demo

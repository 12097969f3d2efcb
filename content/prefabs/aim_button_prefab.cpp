/*
 * Builds the aim button's objects in code and links its press to a camera. The two steps come in
 * order: an instance is made from the prefab, then BindAimButton looks up the button by name in
 * that instance and subscribes to its trigger. Until then a press starts no aim.
 */
#include "content/prefabs/aim_button_prefab.h"

#include "game/camera/camera_system.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/rect_transform.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;

// Reuses a RectTransform the object already has, so placing it again changes the layout instead of
// adding a second one.
platform::RectTransform* Place(GameObject& go, const Vector2& anchor, const Vector2& position,
                               const Vector2& size) {
  auto* rt = go.GetComponent<platform::RectTransform>();
  if (!rt) rt = go.AddComponent<platform::RectTransform>();
  rt->SetAnchor(anchor);
  rt->pivot = Vector2(0.5f);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

GameObject* BuildAimCanvas(platform::World& world) {
  GameObject* root = world.CreateGameObject("AimCanvas");
  root->AddComponent<platform::Canvas>()->sortingOrder = 5;
  GameObject* button = world.CreateGameObject("AimButton", &root->transform());
  Place(*button, Vector2(0.0f), Vector2(kAimButtonX, kAimButtonY), Vector2(kAimButtonSize));
  button->AddComponent<platform::Image>("circle", Color(0.96f, 0.55f, 0.16f, 0.92f));
  button->AddComponent<platform::Button>();
  button->AddComponent<platform::PointerDownTrigger>();
  // A crosshair: the ring's cut-out and two bars.
  GameObject* icon = world.CreateGameObject("AimIcon", &button->transform());
  Place(*icon, Vector2(0.5f), Vector2(0.0f), Vector2(kAimButtonSize * 0.46f));
  auto* ring = icon->AddComponent<platform::Image>("circle", Color(1.0f, 0.95f, 0.85f, 1.0f));
  // The icon's images lie over the button and must not take the pointer press meant for it.
  ring->raycastTarget = false;
  GameObject* dot = world.CreateGameObject("AimDot", &icon->transform());
  Place(*dot, Vector2(0.5f), Vector2(0.0f), Vector2(kAimButtonSize * 0.3f));
  // The button's own orange, but opaque, makes the cream disc look like a ring: 110.4 across less
  // 72 leaves a band of 19.2.
  auto* hole = dot->AddComponent<platform::Image>("circle", Color(0.96f, 0.55f, 0.16f, 1.0f));
  hole->raycastTarget = false;
  for (int i = 0; i < 2; ++i) {
    GameObject* bar = world.CreateGameObject("AimBar", &icon->transform());
    // Each bar is 148.8 long, so it sticks out 19.2 past the ring at both ends.
    const Vector2 size =
        i == 0 ? Vector2(kAimButtonSize * 0.62f, 10.0f) : Vector2(10.0f, kAimButtonSize * 0.62f);
    Place(*bar, Vector2(0.5f), Vector2(0.0f), size);
    bar->AddComponent<platform::Image>("square", Color(1.0f, 0.95f, 0.85f, 1.0f))->raycastTarget =
        false;
  }
  return root;
}

}  // namespace

const platform::Prefab& AimCanvasPrefab() {
  static const platform::Prefab prefab{"AimCanvas", BuildAimCanvas};
  return prefab;
}

bool BindAimButton(GameObject& canvas, CameraSystem& camera) {
  platform::Transform* t = canvas.transform().Find("AimButton");
  auto* trigger = t ? t->gameObject().GetComponent<platform::PointerDownTrigger>() : nullptr;
  if (!trigger) return false;
  GameObject* button = &t->gameObject();
  // The handler may outlive the camera, so it holds a Ref and tests it at each press.
  platform::Ref<CameraSystem> target(&camera);
  trigger->onPointerDown.Subscribe(&camera, [target, button](const platform::PointerEventData&) {
    if (CameraSystem* c = target.get()) c->StartAim(button);
  });
  return true;
}

}  // namespace content

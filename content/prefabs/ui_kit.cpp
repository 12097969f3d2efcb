/*
 * Creates interface objects in one style: each helper makes or takes a game object, adds the
 * platform component it needs, sets its fields and returns it for further work. The placed element
 * is the base, and the pill button is composed from the other helpers here.
 */
#include "content/prefabs/ui_kit.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace content::ui {

platform::GameObject* Canvas(platform::World& world, const std::string& name, int sortingOrder) {
  platform::GameObject* go = world.CreateGameObject(name);
  go->AddComponent<platform::RectTransform>();
  go->AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

platform::GameObject* Element(platform::World& world, const std::string& name,
                              platform::GameObject* parent, Vector2 anchor, Vector2 pivot,
                              Vector2 position, Vector2 size) {
  // A null parent puts the element at the top of the scene; Stretched, in contrast, needs a real
  // parent.
  platform::GameObject* go = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  auto* rt = go->AddComponent<platform::RectTransform>();
  rt->SetAnchor(anchor);
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

platform::GameObject* Element(platform::World& world, const std::string& name,
                              platform::GameObject* parent, Vector2 anchor, Vector2 position,
                              Vector2 size) {
  // The anchor doubles as the pivot, so an element hangs from the matching edge. Anchor (0.5, 1)
  // with position (0, -60) puts its top edge 60 below the parent's top. Adding a pivot argument
  // picks the other overload and shifts the meaning of the vectors after it.
  return Element(world, name, parent, anchor, anchor, position, size);
}

platform::GameObject* Stretched(platform::World& world, const std::string& name,
                                platform::GameObject* parent) {
  platform::GameObject* go = world.CreateGameObject(name, &parent->transform());
  go->AddComponent<platform::RectTransform>()->Stretch();
  return go;
}

platform::Image* AddImage(platform::GameObject* go, const std::string& sprite, Color color,
                          bool raycastTarget) {
  auto* image = go->AddComponent<platform::Image>(sprite, color);
  // Off unless asked for, so decorative images do not catch presses meant for what lies beneath.
  image->raycastTarget = raycastTarget;
  return image;
}

platform::Text* AddText(platform::GameObject* go, const std::string& text, float size, Color color,
                        bool bold) {
  auto* label = go->AddComponent<platform::Text>(text, size);
  label->color = color;
  label->bold = bold;
  return label;
}

platform::GameObject* PillButton(platform::World& world, const std::string& name,
                                 platform::GameObject* parent, Vector2 anchor, Vector2 position,
                                 Vector2 size, Color color, const std::string& caption,
                                 float fontSize) {
  platform::GameObject* go = Element(world, name, parent, anchor, position, size);
  // The pill itself must be a raycast target, or presses would not land on the button.
  AddImage(go, "button_pill", color, true);
  auto* button = go->AddComponent<platform::Button>();
  // The game's buttons show their own state; a press darkens them a little.
  button->colors.pressed = Color(0.85f, 0.85f, 0.85f, 1.0f);
  // The caption is a child that fills the pill, in the default white bold type, so it follows the
  // button's size.
  AddText(Stretched(world, "Caption", go), caption, fontSize);
  return go;
}

}  // namespace content::ui

#pragma once
// Small builders the demo scenes share: camera, sun, primitives, effects and interface
// elements with the look the game uses.

#include <string>

#include "platform/render/color.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace platform {
class World;
class ParticleSystem;
class Image;
class Text;
class Button;
}  // namespace platform

namespace content::demo {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

platform::GameObject* AddCamera(platform::World& world, const Vector3& position,
                                const Vector3& euler, const Color& sky);
platform::GameObject* AddSun(platform::World& world, const Vector3& euler);
// An 80x80 meadow the demo figures stand and fall on (drawn plane, solid walkable floor).
platform::GameObject* AddMeadow(platform::World& world);
platform::GameObject* AddPrimitive(platform::World& world, const std::string& name,
                                   platform::PrimitiveShape shape, const Vector3& position,
                                   const Vector3& size, const Color& color,
                                   platform::Transform* parent = nullptr);
// A looping burst of sparks that fly out, fall, shrink and fade; `streaks` draws them
// stretched along their flight, fast and short-lived.
platform::ParticleSystem* AddSparkBurst(platform::World& world, const Vector3& position,
                                        const Color& from, const Color& to, int count, float period,
                                        bool streaks = false);

// Interface: a full-screen canvas and elements placed by anchor (0..1 of the parent),
// pivot and size in reference pixels.
platform::GameObject* AddCanvas(platform::World& world, int sortingOrder = 0);
platform::Image* AddImage(platform::World& world, platform::GameObject& parent,
                          const std::string& name, const Vector2& anchor, const Vector2& position,
                          const Vector2& size, const Color& color,
                          const std::string& sprite = "rounded");
platform::Text* AddText(platform::World& world, platform::GameObject& parent,
                        const std::string& text, const Vector2& anchor, const Vector2& position,
                        const Vector2& size, float fontSize, const Color& color = Color::White(),
                        bool bold = true);
platform::Button* AddButton(platform::World& world, platform::GameObject& parent,
                            const std::string& label, const Vector2& anchor,
                            const Vector2& position, const Vector2& size, const Color& color);

}  // namespace content::demo

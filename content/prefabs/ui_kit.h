#pragma once
// The building blocks of the game's interface templates: canvases, placed elements,
// images, labels and buttons in one look (dark translucent panels, white bold type,
// coloured pill buttons), all in 1080x1920 reference pixels.

#include <string>

#include "platform/render/color.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content::ui {

using platform::Color;
using platform::Vector2;

namespace palette {
inline const Color kPanel{0.07f, 0.09f, 0.15f, 0.78f};
inline const Color kPanelSolid{0.1f, 0.13f, 0.22f, 0.97f};
inline const Color kBackdrop{0.03f, 0.04f, 0.09f, 0.72f};
// Behind a line of white text over the 3D view.
inline const Color kHintPlate{0.05f, 0.06f, 0.12f, 0.85f};
inline const Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kMutedInk{0.78f, 0.82f, 0.9f, 1.0f};
inline const Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
inline const Color kGreen{0.25f, 0.74f, 0.42f, 1.0f};
inline const Color kOrange{1.0f, 0.55f, 0.16f, 1.0f};
inline const Color kRed{0.95f, 0.36f, 0.38f, 1.0f};
inline const Color kBlue{0.25f, 0.52f, 0.95f, 1.0f};
}  // namespace palette

// A root canvas object (its own rectangle is the screen).
platform::GameObject* Canvas(platform::World& world, const std::string& name, int sortingOrder);
// An element anchored at `anchor` of its parent with the pivot at the same point unless
// given: `position` moves the pivot from the anchor.
platform::GameObject* Element(platform::World& world, const std::string& name,
                              platform::GameObject* parent, Vector2 anchor, Vector2 position,
                              Vector2 size);
platform::GameObject* Element(platform::World& world, const std::string& name,
                              platform::GameObject* parent, Vector2 anchor, Vector2 pivot,
                              Vector2 position, Vector2 size);
// Filling its parent.
platform::GameObject* Stretched(platform::World& world, const std::string& name,
                                platform::GameObject* parent);
platform::Image* AddImage(platform::GameObject* go, const std::string& sprite, Color color,
                          bool raycastTarget = false);
platform::Text* AddText(platform::GameObject* go, const std::string& text, float size,
                        Color color = palette::kInk, bool bold = true);
// A pill button with a centred caption stretched over it; the caller adds its MyButton.
platform::GameObject* PillButton(platform::World& world, const std::string& name,
                                 platform::GameObject* parent, Vector2 anchor, Vector2 position,
                                 Vector2 size, Color color, const std::string& caption,
                                 float fontSize);

}  // namespace content::ui

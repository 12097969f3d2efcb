/*
 * Builds the win and the lose screen from one shared template; the two differ just in the texts,
 * sprite and colours they pass and in the type of their screen component. The template lays out
 * the canvas, puts a MyButton on the pill button, then adds the screen component to the root and
 * hands it the parts it works with. Each accessor returns one static prefab that pairs a name with
 * its builder, so repeated calls give the same object.
 */
#include "content/prefabs/result_screen_prefabs.h"

#include "content/prefabs/sound_cues.h"
#include "content/prefabs/ui_kit.h"
#include "game/ui/lose_screen.h"
#include "game/ui/my_button.h"
#include "game/ui/win_screen.h"
#include "platform/ui/canvas_group.h"

namespace content {
namespace {

using ui::Vector2;
namespace palette = ui::palette;

// Filled by position in BuildWin and BuildLose. Four of the six fields are plain strings, so two
// swapped ones still compile and show up as a wrong text or sprite.
struct Look {
  const char* name;
  const char* headline;
  platform::Color headlineColor;
  const char* face;
  const char* caption;
  platform::Color buttonColor;
};

template <class ScreenT>
platform::GameObject* BuildScreen(platform::World& world, const Look& look) {
  platform::GameObject* root = ui::Canvas(world, look.name, 0);
  // Its buttons click and its coins ring like the level's interface.
  AddInterfaceSounds(*root);
  root->AddComponent<platform::CanvasGroup>();
  // The backdrop takes every press, so nothing of the level underneath reacts.
  ui::AddImage(ui::Stretched(world, "Backdrop", root), "fill", palette::kBackdrop, true);
  // Centred 20 up and 1180 high, the panel reaches from -570 to 610. The headline (385 to 555) and
  // the button (-490 to -310) are its siblings under the root, placed to fall inside it, so
  // resizing or moving the panel means placing them again.
  platform::GameObject* panel =
      ui::Element(world, "Panel", root, Vector2(0.5f), Vector2(0.0f, 20.0f), Vector2(900, 1180));
  ui::AddImage(panel, "panel", palette::kPanelSolid);
  platform::GameObject* label =
      ui::Element(world, "Headline", root, Vector2(0.5f), Vector2(0.0f, 470.0f), Vector2(860, 170));
  ui::AddText(label, look.headline, 118.0f, look.headlineColor);
  platform::GameObject* face =
      ui::Element(world, "Face", root, Vector2(0.5f), Vector2(0.0f, 130.0f), Vector2(430, 430));
  ui::AddImage(face, look.face, platform::Color::White());
  platform::GameObject* number = ui::Element(world, "LevelNumber", root, Vector2(0.5f),
                                             Vector2(0.0f, -190.0f), Vector2(700, 100));
  platform::Text* levelNumber = ui::AddText(number, "LEVEL 1", 68.0f, palette::kMutedInk);
  platform::GameObject* buttonObject =
      ui::PillButton(world, "Button", root, Vector2(0.5f), Vector2(0.0f, -400.0f),
                     Vector2(640, 180), look.buttonColor, look.caption, 70.0f);
  auto* button = buttonObject->AddComponent<MyButton>();
  auto* screen = root->AddComponent<ScreenT>();
  // The headline's transform goes before the face's; both have the same type, so the order is not
  // checked by the compiler.
  screen->SetParts({button, &label->transform(), &face->transform(), levelNumber});
  return root;
}

platform::GameObject* BuildWin(platform::World& world) {
  return BuildScreen<Orvane::View::WinScreen>(
      world, {"WinScreen", "VICTORY!", palette::kGold, "win_face", "CONTINUE", palette::kGreen});
}

platform::GameObject* BuildLose(platform::World& world) {
  return BuildScreen<Orvane::View::LoseScreen>(
      world, {"LoseScreen", "DEFEATED", palette::kRed, "lose_face", "TRY AGAIN", palette::kOrange});
}

}  // namespace

const platform::Prefab& WinScreenPrefab() {
  static const platform::Prefab prefab{"WinScreen", BuildWin};
  return prefab;
}

const platform::Prefab& LoseScreenPrefab() {
  static const platform::Prefab prefab{"LoseScreen", BuildLose};
  return prefab;
}

}  // namespace content

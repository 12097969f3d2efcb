/*
 * Adds the how-to-play card to a level's interface, hidden at first, with a picture, three lines
 * of advice and a button to accept. Two objects go under the root: the overlay that is shown and
 * hidden, and a separate holder that carries the Tutorial component. The component is given the
 * button, the overlay and the HUD to hide once all of them exist.
 */
#include "content/prefabs/tutorial_prefab.h"

#include "content/prefabs/ui_kit.h"
#include "game/ui/my_button.h"
#include "game/ui/tutorial.h"

namespace content {

using platform::Color;
using platform::GameObject;
using ui::Vector2;
namespace palette = ui::palette;

GameObject* AddTutorialOverlay(platform::World& world, GameObject* root, GameObject* hud) {
  GameObject* holder = world.CreateGameObject("Tutorial", &root->transform());
  GameObject* overlay = ui::Stretched(world, "TutorialOverlay", root);
  // The backdrop takes every touch, so nothing under the overlay is pressed by mistake.
  ui::AddImage(overlay, "fill", palette::kBackdrop, true);
  GameObject* card =
      ui::Element(world, "Card", overlay, Vector2(0.5f), Vector2(0, 60), Vector2(900, 1240));
  ui::AddImage(card, "panel", palette::kPanelSolid);
  ui::AddText(
      ui::Element(world, "Title", card, Vector2(0.5f, 1.0f), Vector2(0, -60), Vector2(820, 110)),
      "HOW TO PLAY", 72.0f, palette::kGold);

  GameObject* picture =
      ui::Element(world, "Picture", card, Vector2(0.5f), Vector2(0, 170), Vector2(380, 380));
  ui::AddImage(picture, "circle", Color(1.0f, 0.55f, 0.16f, 0.92f));
  ui::AddImage(ui::Element(world, "Aim", picture, Vector2(0.5f), Vector2(0), Vector2(220, 220)),
               "aim_symbol", Color::White());
  // The pivot is the hand's top centre, so its top edge sits 60 below the circle's middle and 90
  // to the right. With a height of 190 it ends at -250, hanging 60 past the circle's edge at -190.
  ui::AddImage(ui::Element(world, "Hand", picture, Vector2(0.5f), Vector2(0.5f, 1.0f),
                           Vector2(90, -60), Vector2(190, 190)),
               "hand", Color::White());

  const char* lines[] = {"HOLD THE AIM BUTTON", "DRAG TO AIM AT ENEMIES", "LET GO TO SHOOT"};
  for (int i = 0; i < 3; ++i) {
    ui::AddText(ui::Element(world, "Line " + std::to_string(i + 1), card, Vector2(0.5f),
                            Vector2(0, -110.0f - 76.0f * static_cast<float>(i)), Vector2(840, 72)),
                lines[i], 46.0f, i == 2 ? palette::kInk : palette::kMutedInk);
  }
  GameObject* button =
      ui::PillButton(world, kTutorialButtonName, card, Vector2(0.5f, 0.0f), Vector2(0, 90),
                     Vector2(520, 150), palette::kGreen, "GOT IT!", 60.0f);
  auto* accept = button->AddComponent<MyButton>();
  overlay->SetActive(false);

  Tutorial::Parts parts;
  parts.button = accept;
  parts.tutorial = overlay;
  parts.objToHide = {hud};
  // The component lives on the holder because the overlay has just been made inactive; hiding the
  // overlay leaves the holder active.
  holder->AddComponent<Tutorial>()->SetParts(parts);
  return overlay;
}

}  // namespace content

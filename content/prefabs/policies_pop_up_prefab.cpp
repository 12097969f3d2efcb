/*
 * Builds the policies pop-up as a canvas root that carries the controlling component, with
 * everything visible in one content child that starts switched off. The buttons are created first,
 * because the component receives them together with the content once the tree is complete.
 */
#include "content/prefabs/policies_pop_up_prefab.h"

#include "content/prefabs/sound_cues.h"
#include "content/prefabs/ui_kit.h"
#include "game/services/my_policies_pop_up.h"
#include "game/ui/my_button.h"

namespace content {
namespace {

using ui::Vector2;
namespace palette = ui::palette;

platform::GameObject* BuildPoliciesPopUp(platform::World& world) {
  platform::GameObject* root = ui::Canvas(world, "PoliciesPopUp", kPoliciesSortingOrder);
  AddInterfaceSounds(*root);
  platform::GameObject* content = ui::Stretched(world, "Content", root);
  // Only this child is switched off. The root stays active, so the component added to it below is
  // not disabled along with the visuals.
  content->SetActive(false);  // shown by Init
  ui::AddImage(ui::Stretched(world, "Backdrop", content), "fill", palette::kBackdrop, true);
  platform::GameObject* panel =
      ui::Element(world, "Panel", content, Vector2(0.5f), Vector2(0.0f), Vector2(900, 1160));
  ui::AddImage(panel, "panel", palette::kPanelSolid, true);
  ui::AddImage(
      ui::Element(world, "Shield", panel, Vector2(0.5f), Vector2(0, 410), Vector2(210, 210)),
      "shield", platform::Color::White());
  ui::AddText(ui::Element(world, "Title", panel, Vector2(0.5f), Vector2(0, 240), Vector2(820, 90)),
              "BEFORE YOU PLAY", 66.0f);
  platform::Text* body = ui::AddText(
      ui::Element(world, "Body", panel, Vector2(0.5f), Vector2(0, 110), Vector2(800, 130)),
      "Please read and accept our\nPrivacy Policy and Terms of Use.", 42.0f, palette::kMutedInk,
      false);
  body->alignment = platform::TextAlignment::MiddleCenter;

  // Gives both links one size and colour, so they differ only in name, caption and height. Their
  // centres are 150 apart and each is 120 tall, which leaves a gap of 30.
  auto link = [&](const char* name, const char* caption, float y) {
    platform::GameObject* go =
        ui::PillButton(world, name, panel, Vector2(0.5f), Vector2(0, y), Vector2(640, 120),
                       platform::Color(0.2f, 0.26f, 0.4f, 1.0f), caption, 44.0f);
    return go->AddComponent<MyButton>();
  };
  MyButton* privacy = link("PrivacyPolicyButton", "PRIVACY POLICY", -60.0f);
  MyButton* terms = link("TermsOfUseButton", "TERMS OF USE", -210.0f);
  platform::GameObject* accept =
      ui::PillButton(world, "AcceptButton", panel, Vector2(0.5f), Vector2(0, -420),
                     Vector2(640, 170), palette::kGreen, "ACCEPT", 66.0f);
  MyButton* acceptButton = accept->AddComponent<MyButton>();

  auto* popUp = root->AddComponent<Vantorel::Scripts::MyAds::MyPoliciesPopUp>();
  // The order matters: three of the four values are MyButton pointers, so swapping two would still
  // compile and wire the wrong button.
  popUp->SetParts({content, acceptButton, privacy, terms});
  return root;
}

}  // namespace

const platform::Prefab& PoliciesPopUpPrefab() {
  // One shared prefab, made on the first call. The tree itself is built when the builder runs.
  static const platform::Prefab prefab{"PoliciesPopUp", BuildPoliciesPopUp};
  return prefab;
}

}  // namespace content

/*
 * Builds the developer window and adds the developer tools to a scene's interface. The window is a
 * prefab that starts hidden, with a level picker, an FPS option, a hide-all button and a close
 * button. AddDeveloperAids puts the button on screen and gives it that prefab, and adds the
 * frame-rate counter only when developer tools are enabled. Within the window, components are
 * created before the ones that receive pointers to them.
 */
#include "content/prefabs/dev_panel_prefabs.h"

#include "content/prefabs/ui_kit.h"
#include "game/devtools/dev_panel_button.h"
#include "game/devtools/fps_counter.h"
#include "game/devtools/fps_counter_dev_option.h"
#include "game/devtools/hide_all_ui_button.h"
#include "game/devtools/level_drop_down_list.h"
#include "game/devtools/scene_ui.h"
#include "game/ui/dev_load_level_button.h"
#include "game/ui/dev_panel_window.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"

namespace content {

using platform::GameObject;
using ui::Vector2;
namespace palette = ui::palette;

namespace {

// Lays out a card over a full-screen backdrop and wires each control as it is made. The canvas
// group is created first, since it hides the whole tree, and DevPanelWindow receives it at the
// end.
GameObject* BuildDevPanelWindow(platform::World& world) {
  GameObject* window = world.CreateGameObject("DevPanelWindow");
  window->AddComponent<platform::RectTransform>()->Stretch();
  auto* group = window->AddComponent<platform::CanvasGroup>();
  // Starts unseen and inert. Zero alpha alone would leave an invisible window catching presses
  // meant for the interface beneath, so the other two flags go off with it.
  group->alpha = 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
  ui::AddImage(ui::Stretched(world, "Backdrop", window), "fill", palette::kBackdrop, true);
  GameObject* card =
      ui::Element(world, "Card", window, Vector2(0.5f), Vector2(0, 100), Vector2(880, 1000));
  ui::AddImage(card, "panel", palette::kPanelSolid, true);
  ui::AddText(
      ui::Element(world, "Title", card, Vector2(0.5f, 1.0f), Vector2(0, -50), Vector2(800, 90)),
      "DEVELOPER", 60.0f, palette::kGold);

  // Shares a row with the load button. The list spans x -360 to 120 and the button 140 to 400,
  // which leaves a gap of 20 inside the card's half width of 440.
  GameObject* list = ui::Element(world, "LevelList", card, Vector2(0.5f, 1.0f), Vector2(-120, -190),
                                 Vector2(480, 100));
  ui::AddImage(list, "pill", platform::Color(0.95f, 0.95f, 0.95f, 1.0f), true);
  auto* dropdown = list->AddComponent<platform::Dropdown>();
  dropdown->captionText =
      ui::AddText(ui::Stretched(world, "Caption", list), "", 44.0f, platform::Color::Black());
  dropdown->itemHeight = 80.0f;
  GameObject* load =
      ui::PillButton(world, "LoadLevelButton", card, Vector2(0.5f, 1.0f), Vector2(270, -190),
                     Vector2(260, 100), palette::kGreen, "LOAD", 46.0f);
  auto* loadButton = load->AddComponent<DevLoadLevelButton>();
  // Added to the list only now because it needs the load button as well as the dropdown.
  list->AddComponent<LevelDropDownList>()->SetParts(loadButton, dropdown);

  GameObject* fps = ui::PillButton(world, "FpsCounterOption", card, Vector2(0.5f), Vector2(0, 40),
                                   Vector2(700, 110), palette::kBlue, "", 44.0f);
  // Relies on PillButton naming its text child "Caption"; the result is used without a test, so
  // renaming that child breaks this line. The pill is made with an empty label, and its text is
  // handed to FpsCounterDevOption.
  platform::Text* fpsText =
      fps->transform().Find("Caption")->gameObject().GetComponent<platform::Text>();
  auto* fpsButton = fps->AddComponent<MyButton>();
  fps->AddComponent<FpsCounterDevOption>()->SetParts(fpsButton, fpsText);

  GameObject* hide = ui::PillButton(world, "HideAllUIButton", card, Vector2(0.5f), Vector2(0, -110),
                                    Vector2(700, 110), palette::kOrange, "HIDE ALL UI", 44.0f);
  hide->AddComponent<HideAllUIButton>();

  GameObject* close =
      ui::PillButton(world, "DevPanelClose", card, Vector2(0.5f, 0.0f), Vector2(0, 60),
                     Vector2(400, 110), palette::kRed, "CLOSE", 44.0f);
  auto* panel = window->AddComponent<DevPanelWindow>();
  panel->SetCanvasGroup(group);
  // The handler keeps a plain pointer to the panel. The panel sits on the window that also
  // contains the close button, so the two belong to the same tree. Closing goes through
  // Enable(false) and does not destroy anything here.
  close->GetComponent<platform::Button>()->onClick.Subscribe(panel,
                                                             [panel] { panel->Enable(false); });
  return window;
}

}  // namespace

const platform::Prefab& DevPanelWindowPrefab() {
  // Created on the first call and kept for the rest of the program, so its address stays valid for
  // the buttons that store it.
  static const platform::Prefab prefab{"DevPanelWindow", BuildDevPanelWindow};
  return prefab;
}

// `enable` decides here only whether the counter is made. The DEV button is created either way and
// is passed the flag, so how it acts on it is left to DevPanelButton.
void AddDeveloperAids(platform::World& world, GameObject* root, GameObject* hud, bool enable) {
  auto* sceneUi = root->AddComponent<SceneUI>();
  sceneUi->SetExtraObjects({hud});

  // The frame-rate counter belongs to the developer's tools: not there in ordinary play.
  if (enable || DevPanelButton::EnabledForEveryLevel()) {
    // The counter component sits on this outer object and the visible part is a child. The display
    // can therefore be switched off while the counter's own object stays active.
    GameObject* counter = ui::Element(world, "FpsCounter", root, Vector2(0.5f, 1.0f),
                                      Vector2(0, -150), Vector2(220, 70));
    GameObject* display = ui::Stretched(world, "Display", counter);
    ui::AddImage(display, "pill", palette::kPanel);
    platform::Text* text =
        ui::AddText(ui::Stretched(world, "Text", display), "-- FPS", 38.0f, palette::kGreen);
    counter->AddComponent<FpsCounter>()->SetParts(display, text);
  }

  GameObject* button = ui::Element(world, kDevPanelButtonName, root, Vector2(0.0f, 0.0f),
                                   Vector2(30, 30), Vector2(150, 110));
  ui::AddImage(button, "pill", palette::kPanel, true);
  ui::AddText(ui::Stretched(world, "Caption", button), "DEV", 44.0f, palette::kGold);
  button->AddComponent<platform::Button>();
  // Takes the prefab's address, not a window: no window is instantiated in this function.
  button->AddComponent<DevPanelButton>()->SetParts(&DevPanelWindowPrefab(), enable);
}

}  // namespace content

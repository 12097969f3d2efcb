/*
 * Builds the object tree of a level's interface and wires its parts together. BuildLevelInterface
 * makes the canvas and the HUD under it, calls a builder for each region, and gathers the pointers
 * it needs from them into PlayerUI::Parts, which is how separately built buttons reach PlayerUI.
 * The settings panel is laid out from shared row constants, and Corner carries its objects back to
 * the caller. Creation order matters: hit feedback comes after the HUD and the fader last, so each
 * is drawn above what was made before it.
 */
#include "content/prefabs/level_interface_prefab.h"

#include "content/prefabs/hit_feedback_prefab.h"

#include "content/prefabs/dev_panel_prefabs.h"
#include "content/prefabs/money_prefabs.h"
#include "content/prefabs/result_screen_prefabs.h"
#include "content/prefabs/sound_cues.h"
#include "content/prefabs/tutorial_prefab.h"
#include "content/prefabs/ui_kit.h"
#include "game/core/settings.h"
#include "game/ui/aim_sensitivity_button.h"
#include "game/ui/aiming_button_animation.h"
#include "game/ui/level_label.h"
#include "game/ui/player_ui.h"
#include "game/ui/progress_zones_ui.h"
#include "game/ui/restart_button.h"
#include "game/ui/screen_fader.h"
#include "game/ui/screen_presenter.h"
#include "game/ui/setting_button.h"
#include "game/ui/sound_button.h"
#include "game/ui/vibro_button.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/pointer_down_trigger.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using ui::Vector2;
namespace palette = ui::palette;

constexpr int kZoneIcons = 5;
// Anchors run from 0 at the left and bottom to 1 at the right and top, so an offset down from one
// of these top anchors is negative, such as the -56 of the level label.
const Vector2 kTopLeft(0.0f, 1.0f);
const Vector2 kTopRight(1.0f, 1.0f);
const Vector2 kTop(0.5f, 1.0f);

GameObject* BuildLevelLabel(platform::World& world, GameObject* hud) {
  GameObject* go =
      ui::Element(world, "LevelLabel", hud, kTopLeft, Vector2(40, -56), Vector2(300, 112));
  go->AddComponent<platform::CanvasGroup>();
  ui::AddImage(go, "pill", palette::kPanel);
  ui::AddText(ui::Stretched(world, "Text", go), "LEVEL 1", 52.0f);
  go->AddComponent<LevelLabel>();
  return go;
}

void BuildProgressZones(platform::World& world, GameObject* hud) {
  GameObject* row =
      ui::Element(world, "ProgressZones", hud, kTop, Vector2(0, -250), Vector2(520, 96));
  ProgressZonesUI::Parts parts;
  // The sprite names are set before the loop because each icon is created with parts.notStarted.
  parts.notStarted = "zone_not_started";
  parts.current = "zone_current";
  parts.passed = "zone_passed";
  for (int i = 0; i < kZoneIcons; ++i) {
    // Centres the icons on the row: with five of them x runs -200, -100, 0, 100, 200. They are
    // pushed from left to right, so the index in zonesIcon follows the order of the zones.
    const float x = (static_cast<float>(i) - 0.5f * (kZoneIcons - 1)) * 100.0f;
    GameObject* icon = ui::Element(world, "Zone " + std::to_string(i + 1), row, Vector2(0.5f),
                                   Vector2(x, 0), Vector2(76, 76));
    parts.zonesIcon.push_back(ui::AddImage(icon, parts.notStarted, Color::White()));
    icon->SetActive(false);  // the level's waves show theirs
  }
  row->AddComponent<ProgressZonesUI>()->SetParts(parts);
  // However many waves the level has, their icons sit centred under the top bar.
  row->AddComponent<platform::HorizontalLayout>()->spacing = 100.0f;
}

// The settings panel: its top below the wave icons, its rows 130 apart under the title.
constexpr float kPanelTop = 370.0f;
constexpr float kRowPitch = 130.0f;
constexpr float kFirstRowTop = 120.0f;
// Room for four rows: 120 + 4 * 130 + 60 = 700, where the last 60 is the bottom margin. Another
// row needs the 4 raised as well.
constexpr float kPanelHeight = kFirstRowTop + 4.0f * kRowPitch + 60.0f;

// The index is the row's place counted from 0 at the top, whatever the order of the calls. Index 2
// puts the row's top 380 below the panel's top. Rows are 120 tall, so the pitch of 130 leaves 10
// between them.
GameObject* SettingsRow(platform::World& world, GameObject* panel, const std::string& name,
                        int index) {
  return ui::Element(world, name, panel, kTop,
                     Vector2(0, -kFirstRowTop - kRowPitch * static_cast<float>(index)),
                     Vector2(500, 120));
}

// Starts 104 in, which clears the 84 wide icon by 20, and ends at 334. In a row 500 wide that
// stops just short of a 160 wide switch on the right, which begins at 340.
void RowCaption(platform::World& world, GameObject* row, const std::string& text) {
  platform::Text* caption =
      ui::AddText(ui::Element(world, "Caption", row, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                              Vector2(104, 0), Vector2(230, 80)),
                  text, 38.0f);
  caption->alignment = platform::TextAlignment::MiddleLeft;
}

// "AIM" with a smaller and a larger step either side of the factor in use.
void BuildAimSensitivityRow(platform::World& world, GameObject* row,
                            std::vector<GameObject*>& buttons) {
  ui::AddImage(ui::Element(world, "AimIcon", row, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                           Vector2(0, 0), Vector2(84, 84)),
               "aim_symbol", Color::White());
  RowCaption(world, row, "AIM");
  // Placed between the two step buttons: measured from the row's right edge, the plus button takes
  // 0 to 80, this text 84 to 204 and the minus button 204 to 284. Changing one width means moving
  // the others.
  platform::Text* value =
      ui::AddText(ui::Element(world, "Value", row, Vector2(1.0f, 0.5f), Vector2(1.0f, 0.5f),
                              Vector2(-84, 0), Vector2(120, 80)),
                  "1.00x", 36.0f);
  for (const bool up : {false, true}) {
    GameObject* step = ui::PillButton(world, up ? "AimFaster" : "AimSlower", row,
                                      Vector2(1.0f, 0.5f), Vector2(up ? 0.0f : -204.0f, 0.0f),
                                      Vector2(80, 80), palette::kBlue, up ? "+" : "-", 48.0f);
    // Both buttons get the same text object and differ only in the sign of the step.
    step->AddComponent<AimSensitivityButton>()->SetParts(
        {value, up ? Settings::kAimSensitivityStep : -Settings::kAimSensitivityStep});
    // Reported to the caller so that these presses count as inside the settings panel.
    buttons.push_back(step);
  }
}

// Fills the fourth row slot without using SettingsRow. The slot starts at 120 + 3 * 130 = 510, and
// the extra 5 centres the 110 tall button in its 120.
GameObject* BuildRestartRow(platform::World& world, GameObject* panel) {
  GameObject* restart = ui::PillButton(world, "RestartButton", panel, kTop,
                                       Vector2(0, -kFirstRowTop - 3.0f * kRowPitch - 5.0f),
                                       Vector2(460, 110), palette::kOrange, "RESTART LEVEL", 42.0f);
  restart->AddComponent<RestartButton>();
  return restart;
}

// What BuildSettingsCorner hands back for wiring. The pointers refer to objects already placed in
// the HUD tree, and the struct does not delete them.
struct Corner {
  GameObject* heartPanel;
  platform::Text* health;
  GameObject* settingsPanel;
  GameObject* vibroToggle;
  GameObject* soundToggle;
  // The panel's other buttons: a press on one keeps the panel open.
  std::vector<GameObject*> panelButtons;
  GameObject* settingsButton;
  SettingButton* setting;
};

Corner BuildSettingsCorner(platform::World& world, GameObject* hud) {
  Corner c{};
  c.heartPanel =
      ui::Element(world, "HeartPanel", hud, kTopRight, Vector2(-40, -214), Vector2(236, 104));
  ui::AddImage(c.heartPanel, "pill", palette::kPanel);
  ui::AddImage(ui::Element(world, "Heart", c.heartPanel, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                           Vector2(18, 0), Vector2(80, 80)),
               "heart", Color::White());
  GameObject* healthText = ui::Element(world, "Health", c.heartPanel, Vector2(1.0f, 0.5f),
                                       Vector2(1.0f, 0.5f), Vector2(-26, 0), Vector2(110, 90));
  c.health = ui::AddText(healthText, "05", 62.0f);

  // Drops down under the settings button, below the wave icons so that they stay in view.
  c.settingsPanel = ui::Element(world, "SettingsPanel", hud, kTopRight, Vector2(-40, -kPanelTop),
                                Vector2(560, kPanelHeight));
  // The panel stays an active object but starts hidden through its group. Alpha 0 alone would
  // leave it catching presses while unseen, so interaction and raycast blocking are switched off
  // too.
  auto* group = c.settingsPanel->AddComponent<platform::CanvasGroup>();
  group->alpha = 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
  ui::AddImage(c.settingsPanel, "panel", palette::kPanelSolid, true);
  ui::AddText(ui::Element(world, "Title", c.settingsPanel, kTop, Vector2(0, -30), Vector2(500, 80)),
              "SETTINGS", 50.0f);
  // One row per setting, from the top: vibration, the sound switch under it, then the
  // aim sensitivity and the restart button.
  GameObject* row = SettingsRow(world, c.settingsPanel, "VibrationRow", 0);
  ui::AddImage(ui::Element(world, "VibrationIcon", row, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                           Vector2(0, 0), Vector2(84, 84)),
               "icon_vibration", Color::White());
  RowCaption(world, row, "VIBRATION");
  c.vibroToggle = ui::Element(world, "VibrationSwitch", row, Vector2(1.0f, 0.5f),
                              Vector2(1.0f, 0.5f), Vector2(0, 0), Vector2(160, 80));
  platform::Image* toggle = ui::AddImage(c.vibroToggle, "toggle_on", Color::White(), true);
  c.vibroToggle->AddComponent<platform::Button>();
  c.vibroToggle->AddComponent<VibroButton>()->SetParts({toggle, "toggle_on", "toggle_off"});
  // Built before the sound row although it stands below it; the index 2 sets its place, not the
  // call order.
  BuildAimSensitivityRow(world, SettingsRow(world, c.settingsPanel, "AimSensitivityRow", 2),
                         c.panelButtons);
  c.panelButtons.push_back(BuildRestartRow(world, c.settingsPanel));

  GameObject* soundRow = SettingsRow(world, c.settingsPanel, "SoundRow", 1);
  ui::AddImage(ui::Element(world, "SoundIcon", soundRow, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                           Vector2(0, 0), Vector2(84, 84)),
               "icon_sound", Color::White());
  RowCaption(world, soundRow, "SOUND");
  c.soundToggle = ui::Element(world, "SoundSwitch", soundRow, Vector2(1.0f, 0.5f),
                              Vector2(1.0f, 0.5f), Vector2(0, 0), Vector2(160, 80));
  platform::Image* soundImage = ui::AddImage(c.soundToggle, "toggle_on", Color::White(), true);
  c.soundToggle->AddComponent<platform::Button>();
  c.soundToggle->AddComponent<SoundButton>()->SetParts({soundImage, "toggle_on", "toggle_off"});
  // The vibration switch is not in this list because it travels in its own field, vibroToggle, and
  // joins the others in BuildLevelInterface.
  c.panelButtons.push_back(c.soundToggle);

  c.settingsButton =
      ui::Element(world, "SettingsButton", hud, kTopRight, Vector2(-40, -50), Vector2(140, 140));
  ui::AddImage(c.settingsButton, "circle", palette::kPanel, true);
  platform::Image* icon = ui::AddImage(ui::Element(world, "SettingsIcon", c.settingsButton,
                                                   Vector2(0.5f), Vector2(0, 0), Vector2(92, 92)),
                                       "icon_settings", Color::White());
  c.settingsButton->AddComponent<platform::Button>();
  c.setting = c.settingsButton->AddComponent<SettingButton>();
  // The button's icon was created as icon_settings, which matches the panel starting out hidden.
  // The group passed here is the one that hides the panel.
  c.setting->SetParts({group, icon, "icon_close", "icon_settings", c.heartPanel});
  return c;
}

// The aim button and its hint; pressing it starts an aim (bound by PlayerUI).
GameObject* BuildAimButton(platform::World& world, GameObject* hud) {
  // Anchored to the bottom left corner with its pivot in the middle, so the two header constants
  // are the button's centre: 540 is half of the 1080 reference width, and 360 is measured up from
  // the bottom.
  GameObject* button = ui::Element(world, "AimButton", hud, Vector2(0.0f), Vector2(0.5f),
                                   Vector2(kHudAimButtonX, kHudAimButtonY), Vector2(330, 330));
  ui::AddImage(button, "circle", Color(1.0f, 1.0f, 1.0f, 0.22f), true);
  // 60 smaller than the button, so a ring of the translucent circle 30 wide stays visible around
  // it.
  ui::AddImage(ui::Element(world, "Face", button, Vector2(0.5f), Vector2(0), Vector2(270, 270)),
               "circle", Color(1.0f, 0.55f, 0.16f, 0.92f));
  GameObject* aimHolder =
      ui::Element(world, "AimHolder", button, Vector2(0.5f), Vector2(0), Vector2(150, 150));
  platform::Image* aim = ui::AddImage(
      ui::Element(world, "Aim", aimHolder, Vector2(0.5f), Vector2(0), Vector2(150, 150)),
      "aim_symbol", Color::White());
  // The pivot is at the middle of the hand's top edge, so the offset places that point and the
  // picture hangs below it.
  platform::Image* hand =
      ui::AddImage(ui::Element(world, "Hand", button, Vector2(0.5f), Vector2(0.5f, 1.0f),
                               Vector2(70, -30), Vector2(130, 130)),
                   "hand", Color::White());
  // White on its own dark plate: readable over the pale paths and the sky alike.
  GameObject* hint = ui::Element(world, "Hint", button, Vector2(0.5f, 0.0f), Vector2(0.5f, 1.0f),
                                 Vector2(0, -14), Vector2(470, 64));
  // The plate hangs from the button's bottom edge. That edge is at 360 - 165 = 195, so with the
  // gap of 14 the plate covers heights 181 to 117.
  ui::AddImage(hint, "pill", palette::kHintPlate);
  ui::AddText(ui::Stretched(world, "Text", hint), "HOLD & DRAG TO AIM", 36.0f, palette::kInk);
  // Reacts when the finger goes down, not on a finished click, since the aim is held and dragged
  // from that first touch.
  button->AddComponent<platform::PointerDownTrigger>();
  auto* animation = button->AddComponent<AimingButtonAnimation>();
  animation->SetParts(aim, hand);
  animation->distance = 30.0f;
  return button;
}

GameObject* BuildLevelInterface(platform::World& world) {
  GameObject* root = ui::Canvas(world, "LevelInterface", 0);
  GameObject* hud = ui::Stretched(world, "HUD", root);
  BuildLevelLabel(world, hud);
  AddMoneyCounter(world, hud, Vector2(40, -190));
  BuildProgressZones(world, hud);
  const Corner corner = BuildSettingsCorner(world, hud);
  GameObject* aimMark =
      ui::Element(world, "AimMark", hud, Vector2(0.5f), Vector2(0), Vector2(170, 170));
  ui::AddImage(aimMark, "aim_mark", Color::White());
  // Starts switched off; PlayerUI receives it below as aimImage.
  aimMark->SetActive(false);
  GameObject* aimButton = BuildAimButton(world, hud);

  PlayerUI::Parts parts;
  parts.playerHealthCount = corner.health;
  parts.aimImage = aimMark;
  parts.aimButton = aimButton;
  parts.settingsButton = corner.setting;
  // The settings button, the vibration switch and the panel come first, then the four entries of
  // panelButtons, seven in all. A new control in the panel has to be added to panelButtons, or
  // PlayerUI will not know it as part of the settings.
  parts.settingsButtonParts = {corner.settingsButton, corner.vibroToggle, corner.settingsPanel};
  parts.settingsButtonParts.insert(parts.settingsButtonParts.end(), corner.panelButtons.begin(),
                                   corner.panelButtons.end());
  root->AddComponent<PlayerUI>()->SetParts(parts);
  AddHitFeedback(world, *root);

  // Clicks, coins and stingers of everything under the interface.
  AddInterfaceSounds(*root);
  GameObject* presenter = world.CreateGameObject("ScreenPresenter", &root->transform());
  // Takes the two result screens as prefabs, not as built objects. The list after them holds only
  // the HUD, so the hit feedback layer and the fader are not part of it.
  presenter->AddComponent<ScreenPresenter>()->Configure(
      {WinScreenPrefab(), LoseScreenPrefab(), {hud}});

  AddTutorialOverlay(world, root, hud);
  AddDeveloperAids(world, root, hud, /*enable=*/false);

  // Last among the interface's children, so its plate covers the rest.
  GameObject* fader = ui::Stretched(world, "ScreenFader", root);
  // Opaque black from the moment it is created, so the level is covered until ScreenFader changes
  // the plate.
  platform::Image* plate =
      ui::AddImage(ui::Stretched(world, "Plate", fader), "fill", Color(0, 0, 0, 1), true);
  ScreenFader::Setup setup;
  setup.backgroundImage = plate;
  // The header keeps this colour as four plain floats, so it needs no colour type there and is put
  // together here.
  setup.startFadeColor =
      Color(kStartFadeColor[0], kStartFadeColor[1], kStartFadeColor[2], kStartFadeColor[3]);
  fader->AddComponent<ScreenFader>()->Configure(setup);
  return root;
}

}  // namespace

// The prefab is created on the first call and lives until the program ends, so the reference may
// be kept. It stores the builder function; nothing is built by asking for the prefab.
const platform::Prefab& LevelInterfacePrefab() {
  static const platform::Prefab prefab{"LevelInterface", BuildLevelInterface};
  return prefab;
}

}  // namespace content

/*
 * Keeps the HUD in step with the level by listening to it. Start subscribes to the camera, the
 * player, the game loop and the waves; their events switch between three aim states, each with its
 * own visibility for the mark and the button. The wave events only flip inZone, which AimOn and
 * AimOff consult. Update is separate and handles just the settings panel. Scene parts are held as
 * Refs and tested at each use, so a missing one is skipped.
 */
#include "game/ui/player_ui.h"

#include "game/camera/camera_system.h"
#include "game/core/game_loop.h"
#include "game/core/wave.h"
#include "game/core/wave_controller.h"
#include "game/player/player.h"
#include "game/ui/setting_button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/text.h"

void PlayerUI::SetParts(const Parts& parts) {
  playerHealthCount = parts.playerHealthCount;
  _cameraController = parts.cameraController;
  aimImage = parts.aimImage;
  aimButton = parts.aimButton;
  _settingsButton = parts.settingsButton;
  _settingsButtonParts.assign(parts.settingsButtonParts.begin(), parts.settingsButtonParts.end());
}

// 7 becomes "07", 12 stays "12", and 100 keeps its three digits.
std::string PlayerUI::HealthText(int health) {
  const std::string digits = std::to_string(health);
  return health <= 9 ? "0" + digits : digits;
}

void PlayerUI::Start() {
  if (!_cameraController) _cameraController = world().FindObjectOfType<CameraSystem>();
  if (CameraSystem* camera = _cameraController.get()) {
    camera->AimStarted.Subscribe(this, &PlayerUI::AimOn);
    camera->AimEnded.Subscribe(this, &PlayerUI::AimOff);
  }
  Player* player = Player::Instance();
  if (player) {
    player->OnStartMoving.Subscribe(this, &PlayerUI::AimFullOff);
    player->OnEndMoving.Subscribe(this, &PlayerUI::AimOff);
  }
  if (GameLoop* loop = GameLoop::Instance()) loop->OnEndGame.Subscribe(this, &PlayerUI::AimFullOff);
  BindWaves();
  // Fills the counter once at the start, since afterwards it is rewritten only when OnGetDamage
  // fires.
  SetHealth();
  if (player) player->OnGetDamage.Subscribe(this, &PlayerUI::SetHealth);

  // The aim button's press starts the aim; holding and dragging it is the aiming gesture.
  if (platform::GameObject* button = aimButton.get()) {
    platform::PointerDownTrigger* trigger = button->GetComponent<platform::PointerDownTrigger>();
    // A trigger already on the button is reused; otherwise one is added so the press can be heard.
    if (!trigger) trigger = button->AddComponent<platform::PointerDownTrigger>();
    trigger->onPointerDown.Subscribe(this, &PlayerUI::PressAimButton);
  }
}

void PlayerUI::BindWaves() {
  // Found, not made: a scene without waves must not get a controller that would end it.
  const WaveController* controller = world().FindObjectOfType<WaveController>();
  if (!controller) return;
  for (const auto& ref : controller->Waves()) {
    // Empty entries in the wave list are passed over.
    Wave* wave = ref.get();
    if (!wave) continue;
    wave->OnActiveWave.Subscribe(this, &PlayerUI::ZoneStart);
    wave->OnWaveClear.Subscribe(this, &PlayerUI::ZoneEnd);
  }
}

void PlayerUI::PressAimButton(const platform::PointerEventData& /*data*/) {
  if (CameraSystem* camera = _cameraController.get()) camera->StartAim(aimButton.get());
}

bool PlayerUI::ArcherMoving() const {
  Player* player = Player::Instance();
  return player && player->IsMoving();
}

void PlayerUI::SetHealth() {
  Player* player = Player::Instance();
  if (platform::Text* text = playerHealthCount.get(); text && player) {
    text->text = HealthText(player->Health());
  }
}

// Swaps the button for the mark. It is ignored while the archer walks or outside a zone, and
// inZone starts false, so nothing happens before a wave becomes active.
void PlayerUI::AimOn() {
  if (ArcherMoving() || !inZone) return;
  _state = AimUIState::Active;
  if (platform::GameObject* mark = aimImage.get()) mark->SetActive(true);
  if (platform::GameObject* button = aimButton.get()) button->SetActive(false);
}

// Brings the button back after an aim or a walk. If the archer is moving, play is not active or no
// zone is on, the state and both objects stay as they were.
void PlayerUI::AimOff() {
  GameLoop* loop = GameLoop::Instance();
  if (ArcherMoving() || !(loop && loop->IsActivePlay()) || !inZone) return;
  _state = AimUIState::Ready;
  if (platform::GameObject* mark = aimImage.get()) mark->SetActive(false);
  if (platform::GameObject* button = aimButton.get()) button->SetActive(true);
}

// Has no conditions, unlike the other two, because it must hide both objects when a walk starts
// and when the game ends.
void PlayerUI::AimFullOff() {
  _state = AimUIState::FullOff;
  if (platform::GameObject* mark = aimImage.get()) mark->SetActive(false);
  if (platform::GameObject* button = aimButton.get()) button->SetActive(false);
}

// Acts only in the frame a press begins and only while the settings are open.
void PlayerUI::Update() {
  const platform::EventSystem* events = world().FindSystem<platform::EventSystem>();
  if (!events || !events->pointerDownThisFrame()) return;
  SettingButton* settings = _settingsButton.get();
  if (!settings || !settings->IsActivated()) return;
  const platform::GameObject* selected = events->currentSelectedGameObject();
  for (const auto& part : _settingsButtonParts) {
    // The null test on the selection matters: a part that is gone also reads as null and would
    // otherwise match when nothing is selected, keeping the panel open.
    if (selected && part.get() == selected) return;
  }
  settings->CloseSettings();
}

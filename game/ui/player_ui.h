#pragma once
// The in-level HUD's own part: the two-digit health counter, the aim button and aim mark
// following the aiming cycle and the walks between waves, the aim button's press that
// starts an aim, and closing the settings panel on a press anywhere else.

#include <vector>

#include "game/camera/camera_system.h"
#include "game/ui/aim_ui_state.h"
#include "game/ui/setting_button.h"
#include "platform/scene/world.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/text.h"

class PlayerUI : public platform::Component {
 public:
  struct Parts {
    platform::Text* playerHealthCount = nullptr;
    CameraSystem* cameraController = nullptr;  // null: the level's camera, found on the first frame
    platform::GameObject* aimImage = nullptr;
    platform::GameObject* aimButton = nullptr;
    SettingButton* settingsButton = nullptr;
    std::vector<platform::GameObject*> settingsButtonParts;
  };
  void SetParts(const Parts& parts);

  void AimOn();
  void AimOff();
  void AimFullOff();
  void SetHealth();
  void ZoneStart() { inZone = true; }
  void ZoneEnd() { inZone = false; }

  AimUIState State() const { return _state; }
  bool InZone() const { return inZone; }
  // The health counter's text for a health value: two digits, "0" in front up to 9.
  static std::string HealthText(int health);

 protected:
  void Start() override;
  void Update() override;

 private:
  void BindWaves();
  void PressAimButton(const platform::PointerEventData& data);
  bool ArcherMoving() const;

  AimUIState _state = AimUIState::Ready;
  platform::Ref<platform::Text> playerHealthCount;
  platform::Ref<CameraSystem> _cameraController;
  platform::Ref<platform::GameObject> aimImage;
  platform::Ref<platform::GameObject> aimButton;
  platform::Ref<SettingButton> _settingsButton;
  std::vector<platform::Ref<platform::GameObject>> _settingsButtonParts;
  bool inZone = false;
};

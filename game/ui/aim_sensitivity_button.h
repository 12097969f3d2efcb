#pragma once
// One of the settings panel's two aim-sensitivity steps: a press moves the stored factor
// by `step` within its range, hands it to the level's camera at once, and shows the new
// value on the row's label.

#include "game/ui/my_button.h"
#include "platform/ui/text.h"

class AimSensitivityButton : public MyButton {
 public:
  struct Parts {
    platform::Text* valueLabel = nullptr;
    float step = 0.25f;
  };
  void SetParts(const Parts& parts);

  void ClickButton() override;
  // The label's text for a factor: "1.25x".
  static std::string ValueText(float factor);

 protected:
  void Start() override;

 private:
  void ShowValue();

  platform::Ref<platform::Text> _valueLabel;
  float _step = 0.25f;
};

#pragma once
// The coin counter: shows the stored balance and pulses its coin icon on every change.
// Only reads the money store.

#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

class MoneyView : public platform::Component {
 public:
  // Scene references, set by the template before creation.
  void SetParts(platform::Text* text, platform::GameObject* icon) {
    viewMoneyText = text;
    coinIcon = icon;
  }

  int Shown() const { return _currentMoneyView; }
  void RefreshMoneyView(int value);
  void RefreshText();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Ref<platform::Text> viewMoneyText;
  platform::Ref<platform::GameObject> coinIcon;
  int _currentMoneyView = 0;
  platform::Sequence _addCoinSequence;
};

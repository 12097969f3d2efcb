#pragma once
// The window of a won level: "LEVEL n COMPLETED", shown after an optional delay, and
// listening to rewarded availability while it is enabled.

#include "game/ui/canvas_group_based.h"
#include "game/ui/my_button.h"
#include "platform/ui/text.h"

namespace UI {

class VictoryWindow : public CanvasGroupBased {
 public:
  void SetParts(MyButton* continueButtonRef, platform::Text* completedText, float delay) {
    continueButton = continueButtonRef;
    completedLevelNumberText = completedText;
    showDelay = delay;
  }
  MyButton* ContinueButton() const { return continueButton.get(); }
  float ShowDelay() const { return showDelay; }

  using CanvasGroupBased::Enable;
  void Enable(bool enabled) override;
  void UpdateLevelText();
  void RewardedLoaded(bool flag);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine ShowAfterDelay();

  platform::Ref<MyButton> continueButton;
  platform::Ref<platform::Text> completedLevelNumberText;
  float showDelay = 0.0f;
  // The wait made once on the first frame (the routine's own length).
  float showDelayWPS = 0.0f;
  bool hasWait = false;
  platform::RoutineHandle showRoutine;
};

}  // namespace UI

#pragma once
// The "LEVEL n" label of a level scene, which can fade itself away.

#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class LevelLabel : public platform::Component {
 public:
  void UpdateLevelNumberText();
  void HideLevelLabel();
  platform::Text* LevelNumberText() const { return levelNumberText.get(); }

 protected:
  void Awake() override;

 private:
  platform::Ref<platform::CanvasGroup> _canvasGroup;
  platform::Ref<platform::Text> levelNumberText;
};

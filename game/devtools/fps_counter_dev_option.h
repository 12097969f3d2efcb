/*
 * Ties a button and its label to the scene's frame-rate counter. SetParts has to run before Awake,
 * because Init subscribes to the button only once.
 */
#pragma once
// The developer panel's switch for the frame-rate counter.

#include "game/devtools/dev_option.h"
#include "game/devtools/fps_counter.h"
#include "game/ui/my_button.h"
#include "platform/ui/text.h"

class FpsCounterDevOption : public DevOption {
 public:
  void SetParts(MyButton* button, platform::Text* text) {
    switchButton = button;
    toggleText = text;
  }
  bool VisibleFpsCounter() const { return _isVisibleFpsCounter; }
  void RefreshToggleText();
  void ToggleVisibility();

 protected:
  void Init() override;

 private:
  platform::Ref<MyButton> switchButton;
  platform::Ref<platform::Text> toggleText;
  platform::Ref<FpsCounter> _fpsCounter;
  // Stays false when Init finds no counter, so the label then reads "Show FPS counter".
  bool _isVisibleFpsCounter = false;
};

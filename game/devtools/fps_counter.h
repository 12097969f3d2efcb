#pragma once
// The frame-rate counter display; whether it shows is stored and taken again at the next
// start.

#include "platform/scene/world.h"
#include "platform/ui/text.h"

class FpsCounter : public platform::Component {
 public:
  static constexpr const char* ShowFpsCounterKey = "showFpsCounterKey";

  void SetParts(platform::GameObject* display, platform::Text* text) {
    _fpsCounter = display;
    label = text;
  }
  bool IsShow() const { return _isShow; }
  void SetActiveFpsCounter(bool value);

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Ref<platform::GameObject> _fpsCounter;
  platform::Ref<platform::Text> label;
  bool _isShow = true;
  float elapsed = 0.0f;
  double lastRealtime = -1.0;
  int frames = 0;
};

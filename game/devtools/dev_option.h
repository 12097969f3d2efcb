/*
 * Gives panel options a fixed start, running Init and then UpdateFields on waking. Changes are
 * announced with the option itself, so one handler can serve several.
 */
#pragma once
// Base of the developer panel's options.

#include "platform/events/event.h"
#include "platform/scene/world.h"

class DevOption : public platform::Component {
 public:
  platform::Event<DevOption*> OnPropertyChanged;

  bool NeedToHideDevPanel() const { return needToHideDevPanel; }
  void SetNeedToHideDevPanel(bool value) { needToHideDevPanel = value; }
  void ChangeProperty() { OnPropertyChanged.Raise(this); }

 protected:
  // An override must call this, or neither hook runs.
  void Awake() override {
    Init();
    UpdateFields();
  }
  virtual void Init() {}
  virtual void UpdateFields() {}

  bool needToHideDevPanel = false;
};

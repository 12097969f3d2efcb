#pragma once
// Base of the interface's windows: shows, hides or fades one canvas group and tells
// listeners about the new shown and interactable states.

#include "platform/events/event.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"

class CanvasGroupBased : public platform::Component {
 public:
  platform::Event<bool> OnEnableAll;
  platform::Event<bool> OnEnableInteractable;

  void SetCanvasGroup(platform::CanvasGroup* group) { canvasGroup = group; }
  platform::CanvasGroup* Group() const { return canvasGroup.get(); }
  bool IsShown() const { return isShown; }
  void SetIsShown(bool shown) { isShown = shown; }

  virtual void Enable(bool enabled);
  virtual void Enable(bool enabled, float duration);
  virtual void EnableInteractable(bool enabled);
  void DoEnable(bool value) { OnEnableAll.Raise(value); }

 protected:
  // The first-frame and per-frame hooks windows may fill in.
  void Start() override {}
  void Update() override {}

  platform::Ref<platform::CanvasGroup> canvasGroup;
  bool isShown = false;

 private:
  void SetFlags(bool enabled);
};

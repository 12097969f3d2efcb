#pragma once
// Base of the elements a press can select (buttons, drop-downs): the interactable switch,
// the graphic it tints while pressed or disabled, and the pressed state.

#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

struct SelectableColors {
  Color normal = Color::White();
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable itself and inside groups that allow interaction.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  // The graphic tinted by state; defaults to a Graphic on the same object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
  SelectableColors colors;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateTint();

 private:
  Ref<Graphic> target_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace platform

/*
 * Keeps a selectable's interactable and pressed flags and shows them as a tint on its target
 * graphic; the methods that change a flag call UpdateTint afterwards. A click on a button goes
 * through Press, which checks the state before raising onClick.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace platform {

void Selectable::Awake() {
  if (!target_) target_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UpdateTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateTint();
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_ = false;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::Effective(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (!interactable_) {
    g->SetTint(colors.disabled);
  } else {
    g->SetTint(pressed_ ? colors.pressed : colors.normal);
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Cleared without asking IsInteractable, so an element whose group was switched off during the
  // press does not stay pressed.
  pressed_ = false;
  UpdateTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

void Button::Press() {
  // Checked here rather than in OnPointerClick, so direct calls obey the same conditions.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

}  // namespace platform

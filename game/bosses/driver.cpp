/*
 * Passes hits and death on to the shared body's display, and freezes the driver by swapping the
 * material and halting the animator, which a timed routine later undoes, clearing the freeze flag
 * first.
 */
#include "game/bosses/driver.h"

#include "platform/animation/animator.h"

void Driver::GetHit() {
  ShowHit();
}

void Driver::Dead() {
  DeadDemonstration();
}

void Driver::Freeze(float time) {
  _freeze = true;
  _material = _freezeMaterial;
  ShowMaterial(_renderers, _freezeMaterial);
  if (platform::Animator* animator = _animator.get()) animator->SetEnabled(false);
  if (gameObject().activeInHierarchy()) _freezeCor = StartRoutine(FreezeOff(time));
}

platform::Routine Driver::FreezeOff(float time) {
  co_await platform::WaitForSeconds(time);
  _freeze = false;
  if (platform::Animator* animator = _animator.get()) animator->SetEnabled(true);
  _material = _normalMaterial;
  ShowMaterial(_renderers, _normalMaterial);
}

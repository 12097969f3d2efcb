/*
 * Keeps the fight state and raises its events; Dead sets its flag before raising OnDead, so a
 * repeated or nested call does nothing.
 */
#include "game/enemies/aggressor.h"

#include "platform/core/random.h"

void Aggressor::DeactiveAggressor() {
  _isActive = false;
}

void Aggressor::StartAggro() {
  if (!_isDead) OnStartAggro.Raise();
}

void Aggressor::Dead() {
  if (_isDead) return;
  _isDead = true;
  OnDead.Raise(this);
}

void Aggressor::GetDamage() {
  _isAttacked = true;
  OnGetDamage.Raise();
}

void Aggressor::WaitAndStartAggro(float time) {
  StartFight();
  StartRoutine(WaitForStartAggro(time));
}

platform::Routine Aggressor::WaitForStartAggro(float time) {
  // A negative time counts as zero. Death during the wait is caught by StartAggro.
  co_await platform::WaitForSeconds(
      platform::Random::Shared().Range(0.0f, time < 0.0f ? 0.0f : time));
  StartAggro();
}

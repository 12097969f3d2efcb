/*
 * Runs a countdown in _left, from which Apply derives both the glint's visibility and its size, so
 * a change to _left is followed by Apply.
 */
#include "game/enemies/shot_telegraph.h"

#include <algorithm>

void ShotTelegraph::SetGlint(platform::GameObject* glint) {
  _glint = glint;
  Apply();
}

void ShotTelegraph::Warn() {
  _left = glintTime;
  Apply();
}

void ShotTelegraph::Fired() {
  _left = 0.0f;
  Apply();
}

void ShotTelegraph::OnDisable() {
  _left = 0.0f;
  Apply();
}

void ShotTelegraph::Apply() {
  platform::GameObject* glint = _glint.get();
  if (!glint) return;
  glint->SetActive(Warning());
  if (!Warning() || glintTime <= 0.0f) return;
  // With the defaults, 0.25 s left of 0.5 gives k = 0.5 and a scale of 0.8.
  const float k = std::clamp(1.0f - _left / glintTime, 0.0f, 1.0f);
  glint->transform().SetLocalScale(platform::Vector3(startScale + (endScale - startScale) * k));
}

void ShotTelegraph::Update() {
  if (!Warning()) return;
  _left = std::max(0.0f, _left - world().clock().deltaTime);
  Apply();
}

#pragma once
// Makes a coming shot readable: when a shooter sets its shot going, a glint lights at its
// muzzle or bow and swells until the shot leaves (the shot frame of the shooting clip, a
// fixed time later), then goes out. A shot that never comes (the shooter frozen, killed
// or disarmed) lets the glint go out after `glintTime`.

#include "platform/scene/world.h"

class ShotTelegraph : public platform::Component {
 public:
  void SetGlint(platform::GameObject* glint);
  platform::GameObject* Glint() const { return _glint.get(); }

  // The shot is on its way: light the glint.
  void Warn();
  // The shot left: put it out.
  void Fired();
  bool Warning() const { return _left > 0.0f; }

  float glintTime = 0.5f;
  float startScale = 0.4f;
  float endScale = 1.2f;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Apply();

  platform::Ref<platform::GameObject> _glint;
  float _left = 0.0f;
};

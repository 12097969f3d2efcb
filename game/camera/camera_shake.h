#pragma once
// Jitters one scene object's local position with a random offset that decays to nothing
// over the shake. The state is static: the whole program shakes one object at a time, the
// one carrying the last CameraShake that has run its first frame.

#include "platform/scene/component.h"

class CameraShake : public platform::Component {
 public:
  enum class ShakeMode : int { OnlyX = 0, OnlyY = 1, OnlyZ = 2, XY = 3, XZ = 4, XYZ = 5 };

  static void Shake(float duration, float power);
  static void Shake(float duration, float power, ShakeMode mode);
  static void StopShake();

  static platform::GameObject* Shaken() { return tr.get(); }
  static float PercentComplete() { return percentComplete; }
  static bool IsShaking() { return elapsed < i_Duration; }
  static const platform::Vector3& OriginalPosition() { return originalPos; }

 protected:
  void Start() override;
  void Update() override;

 private:
  static inline platform::Ref<platform::GameObject> tr;
  static inline float elapsed = 0.0f;
  static inline float i_Duration = 0.0f;
  static inline float i_Power = 0.0f;
  static inline float percentComplete = 1.0f;
  static inline ShakeMode i_Mode = ShakeMode::XYZ;
  static inline platform::Vector3 originalPos{0.0f};
};

#pragma once
// The player's settings in the preference store.

class Settings {
 public:
  static constexpr const char* VIBRATION = "Vibration";
  // On unless the stored value says otherwise (only a stored 1 reads as on).
  static bool VibrationEnabled();
  static void SetVibrationEnabled(bool enabled);

  // A factor on the aim's turn per finger travel; 1 is the camera rig's own tuning.
  static constexpr const char* AIM_SENSITIVITY = "AimSensitivity";
  static constexpr float kAimSensitivityDefault = 1.0f;
  static constexpr float kAimSensitivityMin = 0.5f;
  static constexpr float kAimSensitivityMax = 2.0f;
  static constexpr float kAimSensitivityStep = 0.25f;
  // The stored factor; a stored value that is not a number in [min, max] is logged and
  // read as the default.
  static float AimSensitivity();
  // Stores `factor` brought into [min, max] (a value that is not a number stores the
  // default).
  static void SetAimSensitivity(float factor);
  // `factor` as the camera may use it: within [min, max], the default if not a number.
  static float UsableAimSensitivity(float factor);

  static constexpr const char* SOUND = "Sound";
  // On unless the stored value says otherwise (only a stored 1 reads as on).
  static bool SoundEnabled();
  // Stores the switch and silences (or brings back) every sound at once.
  static void SetSoundEnabled(bool enabled);
  // Brings the running world's mixer in line with the stored switch (at start-up).
  static void ApplySound();
};

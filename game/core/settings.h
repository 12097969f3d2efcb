#pragma once
// The player's settings in the preference store.

class Settings {
 public:
  static constexpr const char* VIBRATION = "Vibration";
  // On unless the stored value says otherwise (only a stored 1 reads as on).
  static bool VibrationEnabled();
  static void SetVibrationEnabled(bool enabled);

  static constexpr const char* SOUND = "Sound";
  // On unless the stored value says otherwise (only a stored 1 reads as on).
  static bool SoundEnabled();
  // Stores the switch and silences (or brings back) every sound at once.
  static void SetSoundEnabled(bool enabled);
  // Brings the running world's mixer in line with the stored switch (at start-up).
  static void ApplySound();
};

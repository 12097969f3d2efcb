#pragma once
// The player's settings in the preference store.

class Settings {
 public:
  static constexpr const char* VIBRATION = "Vibration";
  // On unless the stored value says otherwise (only a stored 1 reads as on).
  static bool VibrationEnabled();
  static void SetVibrationEnabled(bool enabled);
};

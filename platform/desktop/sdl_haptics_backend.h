#pragma once
// Plays haptic patterns on the device's own vibrator as SDL reports it (a phone's motor),
// never on a game controller or a pointing device; without one it logs what it would have
// played.

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/services/haptics.h"

namespace platform::desktop {

struct Rumble {
  float strength = 0.0f;  // 0..1
  int milliseconds = 0;
};

// What SDL tells about one of its haptic devices.
struct HapticDeviceInfo {
  std::string name;
  bool gameController = false;  // the haptic of a joystick or game controller
  bool pointer = false;         // the haptic of a mouse
  bool canRumble = false;
};

class SdlHapticsBackend final : public HapticsBackend {
 public:
  SdlHapticsBackend();
  ~SdlHapticsBackend() override;
  SdlHapticsBackend(const SdlHapticsBackend&) = delete;
  SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

  void Play(HapticPattern pattern, float seconds) override;
  bool hasDevice() const { return device_ != nullptr; }

  // The rumble a pattern is played as: a tap, a tick, a long heavy buzz, or a full-strength
  // vibration of `seconds` (clamped to 2 s; bad values play nothing).
  static Rumble RumbleFor(HapticPattern pattern, float seconds);
  // The device vibrator among SDL's haptic devices: the first that can rumble and belongs
  // to neither a game controller nor a mouse; -1 when there is none.
  static int PickDeviceVibrator(const std::vector<HapticDeviceInfo>& devices);

 private:
  static std::vector<HapticDeviceInfo> DescribeDevices();

  SDL_Haptic* device_ = nullptr;
  bool ownsSubsystem_ = false;
  bool ownsJoysticks_ = false;
};

}  // namespace platform::desktop

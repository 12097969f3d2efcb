/*
 * Startup surveys SDL's haptic devices, marks those that belong to joysticks or the mouse, and
 * keeps the first remaining one that can rumble open for the object's lifetime. Playing turns a
 * pattern into a strength and duration, then either sends that to the open device or logs it. A
 * null device_ is the one sign of log-only mode, so every failed step of the setup simply leaves
 * it null.
 */
#include "platform/desktop/sdl_haptics_backend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug_log.h"

namespace platform::desktop {

Rumble SdlHapticsBackend::RumbleFor(HapticPattern pattern, float seconds) {
  switch (pattern) {
    case HapticPattern::LightImpact:
      return {0.35f, 25};
    case HapticPattern::Selection:
      return {0.2f, 12};
    case HapticPattern::Failure:
      return {0.8f, 160};
    case HapticPattern::Vibration:
      // The negated test matters: NaN fails every comparison, so `seconds <= 0` would let it
      // through.
      if (!(seconds > 0.0f)) return {0.0f, 0};  // also NaN
      // Clamping before the conversion keeps huge or infinite values within int range: 0.5 gives
      // 500 ms, 10 gives 2000 ms.
      return {1.0f, static_cast<int>(std::lround(std::min(seconds, 2.0f) * 1000.0f))};
  }
  // A value outside the enum gives a zero-length rumble, which Play drops.
  return {};
}

// The result is used as an SDL device index, so the list must stay in SDL's order with no entry
// left out.
int SdlHapticsBackend::PickDeviceVibrator(const std::vector<HapticDeviceInfo>& devices) {
  for (size_t i = 0; i < devices.size(); ++i) {
    const HapticDeviceInfo& d = devices[i];
    if (d.canRumble && !d.gameController && !d.pointer) return static_cast<int>(i);
  }
  return -1;
}

std::vector<HapticDeviceInfo> SdlHapticsBackend::DescribeDevices() {
  // SDL reports an error as a negative count, which would turn into an enormous vector size.
  std::vector<HapticDeviceInfo> devices(static_cast<size_t>(std::max(SDL_NumHaptics(), 0)));
  for (size_t i = 0; i < devices.size(); ++i) {
    const char* name = SDL_HapticName(static_cast<int>(i));
    devices[i].name = name ? name : "a haptic device";
    // A device that cannot be opened keeps canRumble false and so is never picked.
    if (SDL_Haptic* h = SDL_HapticOpen(static_cast<int>(i))) {
      devices[i].canRumble = SDL_HapticRumbleSupported(h) == SDL_TRUE;
      SDL_HapticClose(h);
    }
  }
  // SDL lists controller motors among its haptic devices; ask each joystick which is its.
  for (int j = 0; j < SDL_NumJoysticks(); ++j) {
    SDL_Joystick* joystick = SDL_JoystickOpen(j);
    if (!joystick) continue;
    if (SDL_JoystickIsHaptic(joystick) == SDL_TRUE) {
      if (SDL_Haptic* h = SDL_HapticOpenFromJoystick(joystick)) {
        const int index = SDL_HapticIndex(h);
        if (index >= 0 && static_cast<size_t>(index) < devices.size())
          devices[static_cast<size_t>(index)].gameController = true;
        // The haptic handle is closed before the joystick it was opened from.
        SDL_HapticClose(h);
      }
    }
    SDL_JoystickClose(joystick);
  }
  if (SDL_MouseIsHaptic() == SDL_TRUE) {
    if (SDL_Haptic* h = SDL_HapticOpenFromMouse()) {
      const int index = SDL_HapticIndex(h);
      if (index >= 0 && static_cast<size_t>(index) < devices.size())
        devices[static_cast<size_t>(index)].pointer = true;
      SDL_HapticClose(h);
    }
  }
  return devices;
}

SdlHapticsBackend::SdlHapticsBackend() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    DebugLog::Log(std::string("haptics: no haptic support (") + SDL_GetError() +
                  "), logging instead");
    return;
  }
  // Set only after a successful start, so the destructor's quit calls balance the init calls.
  ownsSubsystem_ = true;
  // Joysticks are only opened to tell their motors apart from the device's vibrator.
  ownsJoysticks_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  const std::vector<HapticDeviceInfo> devices = DescribeDevices();
  const int pick = PickDeviceVibrator(devices);
  if (pick >= 0) {
    SDL_Haptic* h = SDL_HapticOpen(pick);
    // SDL requires this setup before SDL_HapticRumblePlay; a device that refuses it is closed
    // again.
    if (h && SDL_HapticRumbleInit(h) == 0) {
      device_ = h;
      DebugLog::Log("haptics: vibrating with " + devices[static_cast<size_t>(pick)].name);
    } else if (h) {
      SDL_HapticClose(h);
    }
  }
  if (!device_) DebugLog::Log("haptics: no device vibrator, logging instead");
}

SdlHapticsBackend::~SdlHapticsBackend() {
  // The device has to be closed while the haptic subsystem is still running.
  if (device_) SDL_HapticClose(device_);
  if (ownsJoysticks_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHapticsBackend::Play(HapticPattern pattern, float seconds) {
  const Rumble rumble = RumbleFor(pattern, seconds);
  // Also catches very short vibrations: 0.0001 s rounds to 0 ms.
  if (rumble.milliseconds <= 0) return;
  if (!device_) {
    DebugLog::Log(std::string("haptics: ") + HapticPatternName(pattern) + " (strength " +
                  std::to_string(static_cast<int>(std::lround(rumble.strength * 100.0f))) + "%, " +
                  std::to_string(rumble.milliseconds) + " ms)");
    return;
  }
  // The call starts the effect and returns without waiting for it to end. A failure is only
  // logged, and the device stays in use for later patterns.
  if (SDL_HapticRumblePlay(device_, rumble.strength, static_cast<Uint32>(rumble.milliseconds)) !=
      0) {
    DebugLog::LogWarning(std::string("haptics: rumble failed: ") + SDL_GetError());
  }
}

}  // namespace platform::desktop

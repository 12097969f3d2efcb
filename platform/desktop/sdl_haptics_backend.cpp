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
      if (!(seconds > 0.0f)) return {0.0f, 0};  // also NaN
      return {1.0f, static_cast<int>(std::lround(std::min(seconds, 2.0f) * 1000.0f))};
  }
  return {};
}

SdlHapticsBackend::SdlHapticsBackend() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    DebugLog::Log(std::string("haptics: no haptic support (") + SDL_GetError() +
                  "), logging instead");
    return;
  }
  ownsSubsystem_ = true;
  for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      device_ = h;
      const char* name = SDL_HapticName(i);
      DebugLog::Log(std::string("haptics: rumble on ") + (name ? name : "a haptic device"));
    } else {
      SDL_HapticClose(h);
    }
  }
  if (!device_) DebugLog::Log("haptics: no rumble device, logging instead");
}

SdlHapticsBackend::~SdlHapticsBackend() {
  if (device_) SDL_HapticClose(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHapticsBackend::Play(HapticPattern pattern, float seconds) {
  const Rumble rumble = RumbleFor(pattern, seconds);
  if (rumble.milliseconds <= 0) return;
  if (!device_) {
    DebugLog::Log(std::string("haptics: ") + HapticPatternName(pattern) + " (strength " +
                  std::to_string(static_cast<int>(std::lround(rumble.strength * 100.0f))) + "%, " +
                  std::to_string(rumble.milliseconds) + " ms)");
    return;
  }
  if (SDL_HapticRumblePlay(device_, rumble.strength, static_cast<Uint32>(rumble.milliseconds)) !=
      0) {
    DebugLog::LogWarning(std::string("haptics: rumble failed: ") + SDL_GetError());
  }
}

}  // namespace platform::desktop

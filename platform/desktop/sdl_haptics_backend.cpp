#include "platform/desktop/sdl_haptics_backend.h"

#include <string>

#include "platform/core/debug_log.h"

namespace platform::desktop {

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
      DebugLog::Log(std::string("haptics: rumble on ") +
                    (SDL_HapticName(i) ? SDL_HapticName(i) : "device"));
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

void SdlHapticsBackend::Play(const HapticEvent& event) {
  if (!device_) {
    fallback_.Play(event);
    return;
  }
  if (SDL_HapticRumblePlay(device_, event.strength, static_cast<Uint32>(event.durationMs)) != 0) {
    DebugLog::LogWarning(std::string("haptics: rumble failed: ") + SDL_GetError());
  }
}

}  // namespace platform::desktop

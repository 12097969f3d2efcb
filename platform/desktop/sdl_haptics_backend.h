#pragma once
// Plays haptic feedback as rumble on the first SDL haptic device; without one it logs
// what it would have played.

#include <SDL2/SDL.h>

#include "platform/services/haptics.h"

namespace platform::desktop {

class SdlHapticsBackend final : public HapticsBackend {
 public:
  SdlHapticsBackend();
  ~SdlHapticsBackend() override;
  SdlHapticsBackend(const SdlHapticsBackend&) = delete;
  SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

  void Play(const HapticEvent& event) override;
  bool hasDevice() const { return device_ != nullptr; }

 private:
  SDL_Haptic* device_ = nullptr;
  bool ownsSubsystem_ = false;
  LoggingHapticsBackend fallback_;
};

}  // namespace platform::desktop

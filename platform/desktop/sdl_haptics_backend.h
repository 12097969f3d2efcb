#pragma once
// Plays haptic patterns as rumble on the first SDL haptic device that can rumble; without
// one it logs what it would have played.

#include <SDL2/SDL.h>

#include "platform/services/haptics.h"

namespace platform::desktop {

struct Rumble {
  float strength = 0.0f;  // 0..1
  int milliseconds = 0;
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

 private:
  SDL_Haptic* device_ = nullptr;
  bool ownsSubsystem_ = false;
};

}  // namespace platform::desktop

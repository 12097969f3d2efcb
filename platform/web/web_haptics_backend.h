#pragma once
// Plays haptic patterns through the browser's vibration call (phones' browsers that have
// one); elsewhere nothing is felt and the first pattern is logged once.

#include "platform/services/haptics.h"

namespace platform::web {

class WebHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticPattern pattern, float seconds) override;

 private:
  bool warned_ = false;
};

}  // namespace platform::web

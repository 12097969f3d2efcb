/*
 * Passes each pattern to the installed backend, which starts as a recording one and can be
 * swapped; backend_ stays non-null, and recording_ points to it without owning it.
 */
#include "platform/services/haptics.h"

#include "platform/scene/world.h"

namespace platform {

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::LightImpact:
      return "LightImpact";
    case HapticPattern::Selection:
      return "Selection";
    case HapticPattern::Failure:
      return "Failure";
    case HapticPattern::Vibration:
      return "Vibration";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

void RecordingHapticsBackend::Play(HapticPattern pattern, float seconds) {
  played_.push_back({pattern, seconds, Time::frameCount()});
}

Haptics::Haptics(World& /*world*/) {
  auto recording = std::make_unique<RecordingHapticsBackend>();
  recording_ = recording.get();
  backend_ = std::move(recording);
}

void Haptics::Play(HapticPattern pattern, float seconds) {
  backend_->Play(pattern, seconds);
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  // Play calls the backend unchecked, so a null one is ignored and the present one stays.
  if (!backend) return;
  backend_ = std::move(backend);
  recording_ = dynamic_cast<RecordingHapticsBackend*>(backend_.get());
}

}  // namespace platform

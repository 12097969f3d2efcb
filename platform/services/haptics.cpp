#include "platform/services/haptics.h"

#include <algorithm>
#include <string>

#include "platform/core/debug_log.h"

namespace platform {

namespace {

struct HapticsState {
  RecordingHapticsBackend recorder;
  HapticsBackend* backend = nullptr;
  bool enabled = true;
};

HapticsState& State() {
  static HapticsState state;
  return state;
}

}  // namespace

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "light impact";
    case HapticKind::Selection:
      return "selection";
    case HapticKind::Failure:
      return "failure";
    case HapticKind::Vibration:
      return "vibration";
  }
  return "unknown";
}

void RecordingHapticsBackend::Play(const HapticEvent& event) {
  ++total_;
  if (capacity_ == 0) return;
  if (events_.size() == capacity_) events_.pop_front();
  events_.push_back(event);
}

void RecordingHapticsBackend::Clear() {
  events_.clear();
  total_ = 0;
}

void LoggingHapticsBackend::Play(const HapticEvent& event) {
  DebugLog::Log("haptics: " + std::string(HapticKindName(event.kind)) + " (strength " +
                std::to_string(static_cast<int>(event.strength * 100.0f + 0.5f)) + "%, " +
                std::to_string(event.durationMs) + " ms)");
}

HapticEvent Haptics::Describe(HapticKind kind, int durationMs) {
  switch (kind) {
    case HapticKind::LightImpact:
      return {kind, 0.35f, 25};
    case HapticKind::Selection:
      return {kind, 0.2f, 12};
    case HapticKind::Failure:
      return {kind, 0.8f, 160};
    case HapticKind::Vibration:
      return {kind, 1.0f, std::clamp(durationMs, 1, 2000)};
  }
  return {kind, 0.0f, 0};
}

void Haptics::LightImpact() {
  Play(Describe(HapticKind::LightImpact));
}
void Haptics::Selection() {
  Play(Describe(HapticKind::Selection));
}
void Haptics::Failure() {
  Play(Describe(HapticKind::Failure));
}
void Haptics::Vibrate(int milliseconds) {
  Play(Describe(HapticKind::Vibration, milliseconds));
}

void Haptics::Play(const HapticEvent& event) {
  HapticsState& state = State();
  if (!state.enabled) return;
  HapticEvent safe = event;
  // NaN fails both comparisons and ends up silent rather than at full strength.
  safe.strength = safe.strength >= 0.0f ? std::min(safe.strength, 1.0f) : 0.0f;
  safe.durationMs = std::clamp(safe.durationMs, 0, 2000);
  backend().Play(safe);
}

void Haptics::SetEnabled(bool enabled) {
  State().enabled = enabled;
}
bool Haptics::enabled() {
  return State().enabled;
}
void Haptics::SetBackend(HapticsBackend* backend) {
  State().backend = backend;
}

HapticsBackend& Haptics::backend() {
  HapticsState& state = State();
  return state.backend ? *state.backend : state.recorder;
}

RecordingHapticsBackend& Haptics::recorder() {
  return State().recorder;
}

}  // namespace platform

#pragma once
// Haptic feedback the game asks for (a light tap, a selection tick, a failure buzz or a
// timed vibration), independent of the device that plays it. The vibration setting is
// applied here, so a backend only ever sees feedback the player wants.

#include <cstddef>
#include <deque>
#include <vector>

namespace platform {

enum class HapticKind { LightImpact, Selection, Failure, Vibration };

struct HapticEvent {
  HapticKind kind = HapticKind::LightImpact;
  // Strength in [0, 1] and length in milliseconds the device should aim for.
  float strength = 0.0f;
  int durationMs = 0;
};

const char* HapticKindName(HapticKind kind);

// Something that can play haptic feedback: a rumble device, a log, or a recorder.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(const HapticEvent& event) = 0;
};

// Keeps what would have been played (headless runs and tests); holds the latest
// `capacity` events so a long run does not grow without bound.
class RecordingHapticsBackend final : public HapticsBackend {
 public:
  explicit RecordingHapticsBackend(size_t capacity = 256) : capacity_(capacity) {}
  void Play(const HapticEvent& event) override;
  const std::deque<HapticEvent>& events() const { return events_; }
  // Every event ever played, including those no longer held.
  size_t totalPlayed() const { return total_; }
  void Clear();

 private:
  size_t capacity_;
  std::deque<HapticEvent> events_;
  size_t total_ = 0;
};

// Writes one log line per event (a desktop without a haptic device).
class LoggingHapticsBackend final : public HapticsBackend {
 public:
  void Play(const HapticEvent& event) override;
};

// The process-wide haptics service. Without an installed backend, events go to a
// built-in recorder.
class Haptics {
 public:
  static void LightImpact();
  static void Selection();
  static void Failure();
  // A plain vibration of `milliseconds` (clamped to 1..2000) at full strength.
  static void Vibrate(int milliseconds);
  static void Play(const HapticEvent& event);

  // The player's vibration setting; when off nothing reaches the backend.
  static void SetEnabled(bool enabled);
  static bool enabled();

  // Installs a backend (not owned; pass null to return to the built-in recorder).
  static void SetBackend(HapticsBackend* backend);
  static HapticsBackend& backend();
  static RecordingHapticsBackend& recorder();

  // The strength and length each kind is played with.
  static HapticEvent Describe(HapticKind kind, int durationMs = 0);
};

}  // namespace platform

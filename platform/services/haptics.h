#pragma once
// The device's haptic feedback: three short patterns and a timed vibration. The game
// plays them through the world's `Haptics` system, which hands them to a backend: the
// desktop front end installs one that rumbles a haptic device; headless runs and tests
// keep the recording backend, which remembers what was played.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/world_system.h"

namespace platform {

class World;

enum class HapticPattern { LightImpact, Selection, Failure, Vibration };

const char* HapticPatternName(HapticPattern pattern);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // `seconds` is the length of a timed vibration (0 for the short patterns).
  virtual void Play(HapticPattern pattern, float seconds) = 0;
};

// Remembers every pattern played, with the frame it was played in.
class RecordingHapticsBackend : public HapticsBackend {
 public:
  struct Played {
    HapticPattern pattern;
    float seconds;
    int64_t frame;
  };
  void Play(HapticPattern pattern, float seconds) override;
  const std::vector<Played>& played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<Played> played_;
};

class Haptics : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kHaptics; }
  explicit Haptics(World& world);

  void Play(HapticPattern pattern, float seconds = 0.0f);
  // Replaces the backend (the desktop front end does this at start-up).
  void SetBackend(std::unique_ptr<HapticsBackend> backend);
  HapticsBackend& backend() { return *backend_; }
  // The recording backend when it is the one installed, otherwise null.
  RecordingHapticsBackend* recording() { return recording_; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
  RecordingHapticsBackend* recording_ = nullptr;
};

}  // namespace platform

#pragma once
// Frame clock of the running world. Game code reads it through the static accessors.

#include <cstdint>

namespace platform {

struct Clock {
  float deltaTime = 0.0f;  // scaled time of this frame (fixed delta inside a fixed step)
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  double time = 0.0;  // scaled game time at the start of this frame
  double unscaledTime = 0.0;
  // Seconds of wall-clock time as the front end measures it, uncapped and unscaled. A
  // headless run, which has no wall clock of its own, counts the frame times it is given.
  double realtimeSinceStartup = 0.0;
  double fixedTime = 0.0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

// Static view of the current world's clock (defined with the world, which owns it).
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static double realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
};

}  // namespace platform

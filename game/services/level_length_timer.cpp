/*
 * Counts level time in steps of one between the start and finish events of MyAnalyticsManager. The
 * count sits in RunState, not in the component, so the static Value needs no timer object and
 * still gives the final time after a finish.
 */
#include "game/services/level_length_timer.h"

#include "game/core/per_run.h"
#include "game/core/waiters.h"
#include "game/services/my_analytics_manager.h"

namespace Vantorel::Scripts::MyAnalytics {
namespace {
struct TimerState {
  float value = 0.0f;
};
}  // namespace

float LevelLengthTimer::Value() {
  return RunState<TimerState>().value;
}

void LevelLengthTimer::OnEnable() {
  MyAnalyticsManager::OnLevelStart().Subscribe(this, &LevelLengthTimer::HandleLevelStart);
  MyAnalyticsManager::OnLevelFinish().Subscribe(this, &LevelLengthTimer::HandleLevelFinish);
}

void LevelLengthTimer::OnDisable() {
  MyAnalyticsManager::OnLevelStart().Unsubscribe(this, &LevelLengthTimer::HandleLevelStart);
  MyAnalyticsManager::OnLevelFinish().Unsubscribe(this, &LevelLengthTimer::HandleLevelFinish);
}

void LevelLengthTimer::HandleLevelStart() {
  // A restart without a finish would otherwise leave two counters adding to the same value.
  StopRoutine(_routine);
  RunState<TimerState>().value = 0.0f;
  _routine = StartRoutine(Count());
}

void LevelLengthTimer::HandleLevelFinish() {
  StopRoutine(_routine);
}

platform::Routine LevelLengthTimer::Count() {
  while (true) {
    // The step is added after the wait, so a finish during the third wait leaves 2.
    co_await Utils::Waiters::second;
    RunState<TimerState>().value += 1.0f;
  }
}

}  // namespace Vantorel::Scripts::MyAnalytics

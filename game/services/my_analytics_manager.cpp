/*
 * Turns the game's level reports into stored counters, debug-log lines, events and publisher
 * calls. All of it works on one AnalyticsState per run, which State() fills from the preference
 * store on first use. LevelStart updates the counters, then logs, raises OnLevelStart and calls
 * the publisher. LevelWin and LevelFailed only read those counters, so they describe the level
 * last started and need LevelStart to have come first. LevelRestart sets a flag that the next
 * LevelStart clears.
 */
#include "game/services/my_analytics_manager.h"

#include <limits>

#include "game/core/per_run.h"
#include "game/services/analytics_publisher.h"
#include "game/services/level_length_timer.h"
#include "platform/core/debug_log.h"
#include "platform/core/float_text.h"
#include "platform/storage/preference_store.h"

namespace Vantorel::Scripts::MyAnalytics {
namespace {

// The four fields that State() loads outlive the run in the preference store; the others start
// again from these defaults.
struct AnalyticsState {
  platform::Event<> OnLevelStart;
  platform::Event<> OnLevelFinish;
  int _totalLevelStartCounter = 0;
  // The largest int stands for no known limit: until SetUniqueLevelsCount is called, LevelStart
  // computes loop 1 and not random for any level number below it.
  int _totalUniqueLevelsCount = std::numeric_limits<int>::max();
  int _levelIncrementalNumber = 0;
  std::string _levelOriginalNumber;
  std::string _levelDifficulty;
  std::string _levelType;
  bool _levelRandomizer = true;
  std::string _levelPreviousNumber;
  int _levelLoop = 0;
  bool _levelRandom = false;
  bool _isRestart = false;
  int _sessionCounter = 0;
  bool _isGameStarted = false;
  bool managerCreated = false;
  bool countersLoaded = false;
};

platform::PreferenceStore& Prefs() {
  return platform::PreferenceStore::Shared();
}

// The stored counters, read once per run (by the manager's creation, or by the first
// report when a scene runs without a manager).
AnalyticsState& State() {
  AnalyticsState& s = RunState<AnalyticsState>();
  // After the first call these fields are the working copy, so a counter changed directly in the
  // store is not picked up by later calls.
  if (!s.countersLoaded) {
    s.countersLoaded = true;
    s._levelIncrementalNumber = Prefs().GetInt(MyAnalyticsManager::kLevelIncrementalNumberKey, 0);
    s._totalLevelStartCounter = Prefs().GetInt(MyAnalyticsManager::kTotalLevelStartCounterKey, 0);
    s._levelPreviousNumber = Prefs().GetString(MyAnalyticsManager::kLevelPreviousNumberKey, "");
    s._sessionCounter = Prefs().GetInt(MyAnalyticsManager::kSessionCounterKey, 0);
  }
  return s;
}

// Counters stop at the top of the int range (as the money balance does) instead of
// wrapping negative and running backwards.
int Incremented(int counter) {
  return counter < std::numeric_limits<int>::max() ? counter + 1 : counter;
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

// Shortest text that reads back as the same float ("3" for 3.0, "0.5" for 0.5).
std::string FloatText(float value) {
  return platform::ShortestFloatText(value);
}

// Shared by the start, win and fail lines so they name a level alike: currentLevel is the running
// count of level changes, levelName the text given to LevelStart.
std::string CountersText(const AnalyticsState& s) {
  return "currentLevel: " + std::to_string(s._levelIncrementalNumber) +
         " levelName: " + s._levelOriginalNumber +
         " totalLevelsPlayed: " + std::to_string(s._totalLevelStartCounter);
}

}  // namespace

// Goes to RunState directly rather than through State(), so subscribing does not read the
// preference store.
platform::Event<>& MyAnalyticsManager::OnLevelStart() {
  return RunState<AnalyticsState>().OnLevelStart;
}
platform::Event<>& MyAnalyticsManager::OnLevelFinish() {
  return RunState<AnalyticsState>().OnLevelFinish;
}

void MyAnalyticsManager::Awake() {
  AnalyticsState& s = State();
  if (s.managerCreated) return;  // the first manager of the run keeps the counters
  s.managerCreated = true;
  // Counts one session per run, however many managers are made: a stored 4 becomes 5, and is saved
  // at once so that a run cut short still counts.
  s._sessionCounter = Incremented(Prefs().GetInt(kSessionCounterKey, 0));
  Prefs().SetInt(kSessionCounterKey, s._sessionCounter);
  Prefs().Save();
}

void MyAnalyticsManager::Start() {
  State()._isGameStarted = true;
}

void MyAnalyticsManager::LevelStart(const std::string& levelRealNumber,
                                    const std::string& levelType, const std::string& levelDiff) {
  AnalyticsState& s = State();
  s._levelOriginalNumber = levelRealNumber;
  s._levelType = levelType;
  s._levelDifficulty = levelDiff;

  // Counts every start, replays included, whereas the incremental number below moves only when the
  // level differs from the previous one.
  s._totalLevelStartCounter = Incremented(s._totalLevelStartCounter);
  Prefs().SetInt(kTotalLevelStartCounterKey, s._totalLevelStartCounter);
  // The previous level is stored too, so a replay is recognised even across runs. After some other
  // level, starts of "4", "4" and "5" add 3 to the total and 2 to the incremental number.
  if (levelRealNumber != s._levelPreviousNumber) {
    s._levelPreviousNumber = levelRealNumber;
    Prefs().SetString(kLevelPreviousNumberKey, s._levelPreviousNumber);
    s._levelIncrementalNumber = Incremented(s._levelIncrementalNumber);
    Prefs().SetInt(kLevelIncrementalNumberKey, s._levelIncrementalNumber);
  }
  // Keeps the division below from dividing by zero when the count was set to 0 or less.
  const int unique = s._totalUniqueLevelsCount > 0 ? s._totalUniqueLevelsCount : 1;
  // Loops count from 1. With 10 unique levels and incremental number 23, 23 / 10 gives 2, so the
  // loop is 3, and the level is random if the randomizer is on.
  s._levelLoop = Incremented(s._levelIncrementalNumber / unique);
  s._levelRandom = s._levelRandomizer && s._levelIncrementalNumber > s._totalUniqueLevelsCount;

  platform::DebugLog::Log(
      "Analytics - LevelStart: " + CountersText(s) + " levelLoop: " + std::to_string(s._levelLoop) +
      " levelDiff: " + s._levelDifficulty + " levelRandom: " + BoolText(s._levelRandom));
  // Raised after the counters are updated, so subscribers that read them see the values of the
  // level now starting.
  s.OnLevelStart.Raise();
  AnalyticsPublisher::LevelStart(std::to_string(s._levelIncrementalNumber), false);
  // Cleared only after the event and the publisher call, so subscribers still see IsRestart() as
  // true. From here on LevelRandom() reads false for a restarted level, though the log line and
  // the event saw the computed value.
  if (s._isRestart) {
    s._isRestart = false;
    s._levelRandom = false;
  }
}

void MyAnalyticsManager::LevelRestart() {
  State()._isRestart = true;
}

void MyAnalyticsManager::LevelWin(int score) {
  AnalyticsState& s = State();
  // Read before OnLevelFinish is raised, so nothing a subscriber does to the timer changes the
  // reported time. The log keeps the fraction and the publisher gets whole seconds, cut and not
  // rounded: 12.5 is sent as 12.
  const float time = LevelLengthTimer::Value();
  platform::DebugLog::Log("Analytics - LevelWin: " + CountersText(s) +
                          " score: " + std::to_string(score) + " time: " + FloatText(time) +
                          " progress: 100 levelDiff: " + s._levelDifficulty);
  s.OnLevelFinish.Raise();
  AnalyticsPublisher::LevelFinish(std::to_string(s._levelIncrementalNumber),
                                  LevelFinishedResult::win, static_cast<int>(time));
}

void MyAnalyticsManager::LevelFailed(int progress, int score) {
  AnalyticsState& s = State();
  const float time = LevelLengthTimer::Value();
  // The flag is only read here and stays set for the next LevelStart. It changes the log text
  // alone; the publisher is told lose in both cases.
  const char* result = s._isRestart ? "restart" : "lose";
  platform::DebugLog::Log("Analytics - LevelFailed: " + CountersText(s) +
                          " score: " + std::to_string(score) + " time: " + FloatText(time) +
                          " progress: " + std::to_string(progress) +
                          " levelDiff: " + s._levelDifficulty + " Result: " + result);
  s.OnLevelFinish.Raise();
  AnalyticsPublisher::LevelFinish(std::to_string(s._levelIncrementalNumber),
                                  LevelFinishedResult::lose, static_cast<int>(time));
}

void MyAnalyticsManager::LevelUp(int newLevel) {
  platform::DebugLog::Log("Analytics - LevelUp: newLevel: " + std::to_string(newLevel));
}

void MyAnalyticsManager::Tutorial(const std::string& currentStepName) {
  platform::DebugLog::Log("Analytics - Tutorial: step: " + currentStepName);
}

void MyAnalyticsManager::Log(const std::string& name, const std::string& param1) {
  platform::DebugLog::Log("Analytics - " + name + ": " + param1);
}

void MyAnalyticsManager::LogItemUpgrade(const std::string& itemName, int level) {
  platform::DebugLog::Log("Analytics - ItemUpgrade: item: " + itemName +
                          " level: " + std::to_string(level));
}

void MyAnalyticsManager::SkinUnlockEvent(const std::string& skinName) {
  platform::DebugLog::Log("Analytics - SkinUnlock: skin: " + skinName);
}

// Takes effect at the next LevelStart; the loop and random values of the current level are not
// recomputed.
void MyAnalyticsManager::SetUniqueLevelsCount(int count) {
  State()._totalUniqueLevelsCount = count;
}

void MyAnalyticsManager::SetLevelsRandomizer(bool randomizer) {
  State()._levelRandomizer = randomizer;
}

void MyAnalyticsManager::AdsEvent(const std::string& name, const std::string& adType,
                                  const std::string& placement, const std::string& /*result*/,
                                  bool connection) {
  platform::DebugLog::Log("Ads Event: " + name + " " + adType + " " + placement + " " +
                          BoolText(connection));
}

void MyAnalyticsManager::InterstitialShow(const std::string& /*placement*/) {}
void MyAnalyticsManager::InterstitialClosed(const std::string& /*placement*/) {}
void MyAnalyticsManager::RewardedShow(const std::string& /*placement*/) {}
void MyAnalyticsManager::RewardedClosed(const std::string& /*placement*/, bool /*gotReward*/) {}
void MyAnalyticsManager::BannerShow() {}
void MyAnalyticsManager::BannerClosed() {}

// Like the other views, reads through State(), so the stored counters are loaded even if no
// manager or report came before.
int MyAnalyticsManager::SessionCounter() {
  return State()._sessionCounter;
}
int MyAnalyticsManager::TotalLevelStartCounter() {
  return State()._totalLevelStartCounter;
}
int MyAnalyticsManager::LevelIncrementalNumber() {
  return State()._levelIncrementalNumber;
}
// Not stored: 0 until the first LevelStart of the run.
int MyAnalyticsManager::LevelLoop() {
  return State()._levelLoop;
}
bool MyAnalyticsManager::LevelRandom() {
  return State()._levelRandom;
}
bool MyAnalyticsManager::IsRestart() {
  return State()._isRestart;
}
bool MyAnalyticsManager::IsGameStarted() {
  return State()._isGameStarted;
}
// Refers to the live state, so the text changes with the next new level; copy it to keep the old
// one.
const std::string& MyAnalyticsManager::LevelPreviousNumber() {
  return State()._levelPreviousNumber;
}

}  // namespace Vantorel::Scripts::MyAnalytics

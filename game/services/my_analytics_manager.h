#pragma once
// The analytics facade: persistent play counters, one debug-log line per level event,
// the level start and finish events, and the hand-over of level starts and finishes to
// the publisher integration. The component counts the application start when it is made;
// everything else is static and lasts for the run.

#include <string>

#include "platform/events/event.h"
#include "platform/scene/world.h"

namespace Vantorel::Scripts::MyAnalytics {

class MyAnalyticsManager : public platform::Component {
 public:
  static constexpr const char* kSessionCounterKey = "Analytics_SessionCounter";
  static constexpr const char* kTotalLevelStartCounterKey = "Analytics_TotalLevelStartCounter";
  static constexpr const char* kLevelIncrementalNumberKey = "Analytics_LevelIncrementalNumber";
  static constexpr const char* kLevelPreviousNumberKey = "Analytics_LevelPreviousNumber";

  static platform::Event<>& OnLevelStart();
  static platform::Event<>& OnLevelFinish();

  static void LevelStart(const std::string& levelRealNumber, const std::string& levelType,
                         const std::string& levelDiff);
  static void LevelRestart();
  static void LevelWin(int score);
  static void LevelFailed(int progress, int score);
  static void LevelUp(int newLevel);
  static void Tutorial(const std::string& currentStepName);
  static void Log(const std::string& name, const std::string& param1);
  static void LogItemUpgrade(const std::string& itemName, int level);
  static void SkinUnlockEvent(const std::string& skinName);
  static void SetUniqueLevelsCount(int count);
  static void SetLevelsRandomizer(bool randomizer);

  // Reports from the ads facade.
  static void AdsEvent(const std::string& name, const std::string& adType,
                       const std::string& placement, const std::string& result, bool connection);
  static void InterstitialShow(const std::string& placement);
  static void InterstitialClosed(const std::string& placement);
  static void RewardedShow(const std::string& placement);
  static void RewardedClosed(const std::string& placement, bool gotReward);
  static void BannerShow();
  static void BannerClosed();

  // Read-only views of the counters.
  static int SessionCounter();
  static int TotalLevelStartCounter();
  static int LevelIncrementalNumber();
  static int LevelLoop();
  static bool LevelRandom();
  static bool IsRestart();
  static bool IsGameStarted();
  static const std::string& LevelPreviousNumber();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Vantorel::Scripts::MyAnalytics

#include "game/core/load_system.h"

#include <algorithm>
#include <limits>

#include "game/services/my_analytics_manager.h"
#include "platform/core/debug_log.h"

using Vantorel::Scripts::MyAnalytics::MyAnalyticsManager;

void LoadSystem::Awake() {
  // One per run: a start-up scene loaded a second time must not start a second flow.
  for (LoadSystem* other : world().FindObjectsOfType<LoadSystem>(true)) {
    if (other != this && other->gameObject().scene() == &world().persistentScene()) {
      platform::DebugLog::LogWarning("LoadSystem: one is already running; the new one is removed");
      duplicate = true;
      world().Destroy(&gameObject());
      return;
    }
  }
  world().DontDestroyOnLoad(&gameObject());
  sceneLoadedToken = world().sceneLoaded.Subscribe(
      this, [this](platform::Scene& scene) { HandleSceneLoaded(scene); });
  InitiazileData();
  MyAnalyticsManager::SetUniqueLevelsCount(levelCount);
  MyAnalyticsManager::SetLevelsRandomizer(true);
  // The pool spans the first twelve levels, or all of them when the list is shorter.
  _randomNoRepeate.Init(std::min(kRandomPoolSize, std::max(levelCount, 0)));
  if (levelCount == 0) return;  // already reported; nothing to load
  OnSceneStartLoad.Raise();
  LoadRegularLevel();
}

void LoadSystem::OnDestroy() {
  if (!duplicate) world().sceneLoaded.Unsubscribe(sceneLoadedToken);
}

int LoadSystem::FirstIndex() const {
  return levelCount > 0 ? std::clamp(startLevelIndex, 0, levelCount - 1) : 0;
}

void LoadSystem::InitiazileData() {
  auto& prefs = world().prefs();
  levelCount = levelContainer ? static_cast<int>(levelContainer->LevelDatas().size()) : 0;
  level = prefs.HasKey(levelKey) ? prefs.GetInt(levelKey, 1) : 1;
  levelId = prefs.HasKey(levelIdKey) ? prefs.GetInt(levelIdKey, startLevelIndex) : startLevelIndex;
  if (levelCount == 0) {
    platform::DebugLog::LogError("LoadSystem: the level list is empty; there is no level to load");
    return;
  }
  // Damaged progress starts again from the first level rather than indexing out of range.
  if (level < 1) {
    platform::DebugLog::LogWarning("LoadSystem: saved level number " + std::to_string(level) +
                                   " is not valid; starting from level 1 at index " +
                                   std::to_string(FirstIndex()));
    level = 1;
    levelId = FirstIndex();
  }
  if (levelId < 0 || levelId >= levelCount) {
    platform::DebugLog::LogWarning("LoadSystem: level index " + std::to_string(levelId) +
                                   " is outside the level list of " + std::to_string(levelCount) +
                                   "; playing index " + std::to_string(FirstIndex()));
    levelId = FirstIndex();
  }
}

void LoadSystem::CalculateNextLevel() {
  if (levelCount <= 0) {
    platform::DebugLog::LogError("LoadSystem: the level list is empty; there is no next level");
    return;
  }
  OnStartCalculateNextLevel.Raise();
  int next;
  if (level < levelCount) {
    next = levelId + 1;
    if (next >= levelCount) next = 0;
  } else {
    next = _randomNoRepeate.GetAvailable();
    if (next < 0 || next >= levelCount) next = FirstIndex();
  }
  const int previousId = levelId;
  const int previousLevel = level;
  if (level < std::numeric_limits<int>::max()) ++level;  // a saved count at the top stays there
  levelId = next;
  OnEndCalculateNextLevel.Raise();
  MyAnalyticsManager::LevelRestart();
  OnSceneStartLoad.Raise();
  if (!LoadRegularLevel()) {
    // Nothing loads: the progress stays as it was.
    level = previousLevel;
    levelId = previousId;
    return;
  }
  // Only the level just finished would load: it is played again under its own number.
  if (levelId == previousId && next != previousId) level = previousLevel;
  auto& prefs = world().prefs();
  prefs.SetInt(levelKey, level);
  prefs.SetInt(levelIdKey, levelId);
}

void LoadSystem::ForceReloadScene() {
  MyAnalyticsManager::LevelRestart();
  OnSceneStartLoad.Raise();
  LoadRegularLevel();
}

void LoadSystem::LoadByIndex(int index) {
  if (index < 0 || index >= levelCount) {
    platform::DebugLog::LogError("LoadSystem: LoadByIndex(" + std::to_string(index) +
                                 ") is outside the level list of " + std::to_string(levelCount) +
                                 "; nothing is loaded");
    return;
  }
  OnStartCalculateNextLevel.Raise();
  const int previousId = levelId;
  levelId = index;
  OnEndCalculateNextLevel.Raise();
  OnSceneStartLoad.Raise();
  if (LoadRegularLevel()) {
    world().prefs().SetInt(levelIdKey, levelId);
  } else {
    levelId = previousId;
  }
}

void LoadSystem::LevelIncrease() {
  if (level < std::numeric_limits<int>::max()) ++level;  // a saved count at the top stays there
  world().prefs().SetInt(levelKey, level);
}

void LoadSystem::LoadScene() {
  LoadRegularLevel();
}

bool LoadSystem::LoadRegularLevel() {
  if (levelId < 0 || levelId >= levelCount) {
    platform::DebugLog::LogError("LoadSystem: no level at index " + std::to_string(levelId));
    return false;
  }
  const int wanted = levelId;
  for (int step = 0; step < levelCount; ++step) {
    const int index = (wanted + step) % levelCount;
    if (!TryLoadIndex(index)) continue;
    if (index != wanted) {
      platform::DebugLog::LogWarning("LoadSystem: level index " + std::to_string(wanted) +
                                     " could not be loaded; playing index " +
                                     std::to_string(index) + " instead");
    }
    levelId = index;
    // The saved progress must point at a level that loads.
    if (index != wanted) world().prefs().SetInt(levelIdKey, levelId);
    return true;
  }
  platform::DebugLog::LogError(
      "LoadSystem: no level of the list could be loaded; play stays "
      "where it is");
  return false;
}

bool LoadSystem::TryLoadIndex(int index) {
  const LevelData& data = levelContainer->LevelDatas()[static_cast<size_t>(index)];
  // The world checks the whole file before accepting the load (and reports what is wrong).
  if (!world().LoadScene(data.Scene())) return false;
  _currentLevelData = data;
  hasCurrent = true;
  pendingScene = data.Scene();
  return true;
}

void LoadSystem::HandleSceneLoaded(platform::Scene& scene) {
  if (pendingScene.empty() || scene.path() != pendingScene) return;
  pendingScene.clear();
  OnSceneLoaded.Raise();
}

#pragma once
// Decides which level scene is played and loads it. Made once per run in the start-up
// scene and kept across every later load. The player sees an ever-growing level number;
// behind it the level list is played in order once, then levels are dealt at random from
// the first twelve without repeats. The level number and the list index persist.

#include <memory>
#include <string>

#include "game/core/level_container.h"
#include "game/core/random_no_repeate.h"
#include "game/core/singleton.h"
#include "platform/events/event.h"

class LoadSystem : public Singleton<LoadSystem> {
 public:
  static constexpr int kRandomPoolSize = 12;

  platform::Event<> OnStartCalculateNextLevel;
  platform::Event<> OnEndCalculateNextLevel;
  platform::Event<> OnSceneStartLoad;
  platform::Event<> OnSceneLoaded;

  // Configured by the start-up scene before creation.
  void SetLevelContainer(std::shared_ptr<const LevelContainer> container) {
    levelContainer = std::move(container);
  }
  void SetStartLevelIndex(int index) { startLevelIndex = index; }

  int Level() const { return level; }
  int LevelId() const { return levelId; }
  int LevelCount() const { return levelCount; }
  const LevelData* CurrentLevelData() const { return hasCurrent ? &_currentLevelData : nullptr; }
  const LevelContainer* Container() const { return levelContainer.get(); }
  bool TutorialShowed() const { return tutorialShowed; }
  void SetTutorialShowed(bool showed) { tutorialShowed = showed; }
  const RandomNoRepeate& RandomPool() const { return _randomNoRepeate; }

  void CalculateNextLevel();
  void ForceReloadScene();
  void LoadByIndex(int index);
  void LevelIncrease();
  void LoadScene();
  void InitiazileData();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Loads the level at levelId. When its file cannot be loaded, the next entries in list
  // order are tried (wrapping round), so play never stays in a finished scene; levelId ends
  // on the level that loads and is saved. False when none loads.
  bool LoadRegularLevel();
  bool TryLoadIndex(int index);
  void HandleSceneLoaded(platform::Scene& scene);
  int FirstIndex() const;

  std::shared_ptr<const LevelContainer> levelContainer;
  int level = 1;
  int levelId = 1;
  int levelCount = -1;
  int startLevelIndex = 0;
  std::string levelIdKey = "levelIdKey";
  std::string levelKey = "levelKey";
  LevelData _currentLevelData;
  bool hasCurrent = false;
  bool tutorialShowed = false;
  RandomNoRepeate _randomNoRepeate;
  // The level scene whose load is under way, so OnSceneLoaded is raised once per load.
  std::string pendingScene;
  platform::EventToken sceneLoadedToken = 0;
  bool duplicate = false;
};

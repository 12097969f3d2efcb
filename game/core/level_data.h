#pragma once
// One playable level of the level list: its scene (a level file path) and bonus flag.

#include "game/core/scene_reference.h"

class LevelData {
 public:
  LevelData() = default;
  LevelData(SceneReference scene, bool isBonusLevel)
      : scene(std::move(scene)), isBonusLevel(isBonusLevel) {}
  const SceneReference& Scene() const { return scene; }
  bool IsBonusLevel() const { return isBonusLevel; }

 private:
  SceneReference scene;
  bool isBonusLevel = false;
};

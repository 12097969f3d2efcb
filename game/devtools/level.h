#pragma once
// The template sample level: one object to press for a win and one for a loss, with the
// events a level reports. No level of the game is built on it.

#include <optional>

#include "game/core/level_progress.h"
#include "game/devtools/sample_level_object.h"
#include "platform/events/event.h"
#include "platform/scene/world.h"

class Level : public platform::Component {
 public:
  platform::Event<> OnLevelLoaded;
  platform::Event<> OnLevelCompleted;
  platform::Event<> OnLevelLosing;
  platform::Event<LevelProgress> OnProgressUpdated;

  void SetParts(SampleLevelObject* win, SampleLevelObject* lose) {
    winSampleObject = win;
    loseSampleObject = lose;
  }
  const std::optional<LevelProgress>& Progress() const { return levelProgress; }
  void WinSampleObject_OnClick();
  void LoseSampleObject_OnClick();

 protected:
  void Start() override;

 private:
  void UnsubscribeSamples();

  platform::Ref<SampleLevelObject> winSampleObject;
  platform::Ref<SampleLevelObject> loseSampleObject;
  std::optional<LevelProgress> levelProgress;
};

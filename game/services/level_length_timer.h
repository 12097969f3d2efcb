#pragma once
// Counts the whole seconds since the last level start; stops at the level's finish.

#include "platform/scene/world.h"

namespace Vantorel::Scripts::MyAnalytics {

class LevelLengthTimer : public platform::Component {
 public:
  static float Value();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleLevelStart();
  void HandleLevelFinish();
  platform::Routine Count();

  platform::RoutineHandle _routine;
};

}  // namespace Vantorel::Scripts::MyAnalytics

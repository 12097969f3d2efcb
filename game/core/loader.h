#pragma once
// In the boot scene: hands over to the start-up scene (build index 1) on the first frame.

#include "platform/scene/world.h"

class Loader : public platform::Component {
 public:
  static constexpr int kStartupSceneIndex = 1;

 protected:
  void Start() override;
};

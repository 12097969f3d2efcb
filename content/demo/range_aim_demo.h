#pragma once
// Demo helper of `range-aim`: on the first frame it starts an aim with the scene's aim
// button, and over the next half second turns the pivot a little toward a mark, so the
// view shows the archer mid-aim in first person with the bow drawn.

#include "platform/scene/component.h"

class CameraSystem;

namespace content::demo {

class RangeAimDemo : public platform::Component {
 public:
  RangeAimDemo(CameraSystem* camera, platform::GameObject* button, platform::Vector3 euler)
      : camera_(camera), button_(button), euler_(euler) {}

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Ref<CameraSystem> camera_;
  platform::Ref<platform::GameObject> button_;
  platform::Vector3 euler_;
  float elapsed_ = 0.0f;
};

}  // namespace content::demo

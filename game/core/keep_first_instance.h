#pragma once
// Keeps the first object that carries it across scene loads and destroys any later one,
// so an object of a scene that is loaded again is not duplicated.

#include "platform/scene/world.h"

namespace Vantorel::Scripts {

class KeepFirstInstance : public platform::Component {
 public:
  static KeepFirstInstance* instance();

 protected:
  void Awake() override;
};

}  // namespace Vantorel::Scripts

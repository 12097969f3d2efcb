#pragma once
// One icon per wave of the level along the top of the HUD, showing which waves are still
// ahead, which is being fought and which are passed. A level with more waves than icons is
// a scene error: it is logged and the extra waves go unshown.

#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/ui/image.h"

class ProgressZonesUI : public platform::Component {
 public:
  struct Parts {
    std::vector<platform::Image*> zonesIcon;
    std::string notStarted;
    std::string current;
    std::string passed;
  };
  void SetParts(const Parts& parts);

  void UpdateWaveStatesUI();
  const std::vector<platform::Ref<platform::Image>>& ZonesIcon() const { return _zonesIcon; }

 protected:
  void Start() override;

 private:
  std::vector<platform::Ref<platform::Image>> _zonesIcon;
  std::string _notStarted;
  std::string _current;
  std::string _passed;
};

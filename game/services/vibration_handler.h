#pragma once
// Gathers the haptic requests of a frame and, after the frame's updates, plays only the
// strongest of them through the platform's haptics. One handler per run, kept across
// scene loads. The play step runs after every LateUpdate of the frame (a world hook, not
// the handler's own LateUpdate), so requests made anywhere in the frame's updates, even by
// the call that made the handler, play in that same frame.

#include <array>
#include <map>
#include <vector>

#include "game/services/my_haptic_types.h"
#include "platform/scene/world.h"
#include "platform/services/haptics.h"

namespace Vantorel {

class VibrationHandler : public platform::Component {
 public:
  static constexpr const char* kObjectName = "[Vibration Handler]";
  // Seconds of the timed vibration that stands for a selection.
  static constexpr float kSelectionVibrationSeconds = 0.03f;

  // Null only when no world is running.
  static VibrationHandler* Instance();

  void AddVibration(MyHapticTypes hapticTypes);
  MyHapticTypes CalculateVibrationTypeByOrder() const;
  const std::vector<MyHapticTypes>& pending() const { return _addedVibrationPerFrame; }

 private:
  friend class VibrationFlush;
  void TryPlayVibration();
  void PlayVibration(MyHapticTypes hapticType);

  std::vector<MyHapticTypes> _addedVibrationPerFrame;
  bool _isCanPlayVibro = false;
  std::map<int, platform::HapticPattern> _overrideHapticsType = {
      {static_cast<int>(MyHapticTypes::LightImpact), platform::HapticPattern::LightImpact},
      {static_cast<int>(MyHapticTypes::Selection), platform::HapticPattern::Selection},
      {static_cast<int>(MyHapticTypes::Failure), platform::HapticPattern::Failure},
  };
  std::array<MyHapticTypes, 3> _orderHaptic = {MyHapticTypes::LightImpact, MyHapticTypes::Selection,
                                               MyHapticTypes::Failure};
};

}  // namespace Vantorel

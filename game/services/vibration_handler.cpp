/*
 * Collects haptic requests and plays one per frame. Instance() finds or makes the handler,
 * AddVibration queues a request and raises a flag, and VibrationFlush calls TryPlayVibration,
 * which picks the highest-ranked request, plays it and empties the queue.
 */
#include "game/services/vibration_handler.h"

#include "game/core/per_run.h"

namespace Vantorel {
namespace {
struct HandlerState {
  platform::Ref<VibrationHandler> _instance;
};
}  // namespace

// Runs the handler's play step once per frame, after all of the frame's late updates.
class VibrationFlush final : public platform::WorldSystem {
 public:
  platform::SystemPriority priority() const override {
    return platform::SystemPriority::kHapticsFlush;
  }
  explicit VibrationFlush(platform::World& /*world*/) {}
  void OnAfterLateUpdate() override {
    if (VibrationHandler* handler = RunState<HandlerState>()._instance.get())
      handler->TryPlayVibration();
  }
};

VibrationHandler* VibrationHandler::Instance() {
  platform::World* world = platform::World::TryCurrent();
  if (!world) return nullptr;
  HandlerState& state = RunState<HandlerState>();
  VibrationHandler* handler = state._instance.get();
  // A handler already marked for destruction counts as gone, since requests queued on it could be
  // lost.
  if (!handler || handler->gameObject().destroyRequested()) {
    handler = world->FindObjectOfType<VibrationHandler>();
    if (!handler) {
      platform::GameObject* go = world->CreateGameObject(kObjectName);
      world->DontDestroyOnLoad(go);
      handler = go->AddComponent<VibrationHandler>();
    }
    state._instance = handler;
    // The result is not needed, but the system must exist: its hook is what calls
    // TryPlayVibration.
    world->GetSystem<VibrationFlush>();
  }
  return handler;
}

void VibrationHandler::AddVibration(MyHapticTypes hapticTypes) {
  _addedVibrationPerFrame.push_back(hapticTypes);
  _isCanPlayVibro = true;
}

void VibrationHandler::TryPlayVibration() {
  if (!_isCanPlayVibro) return;
  _isCanPlayVibro = false;
  PlayVibration(CalculateVibrationTypeByOrder());
}

MyHapticTypes VibrationHandler::CalculateVibrationTypeByOrder() const {
  // Holds the highest index found in _orderHaptic. Requests of Selection (1) and then LightImpact
  // (0) keep 1, so Selection plays, whatever the order of arrival.
  int kept = -1;
  for (MyHapticTypes requested : _addedVibrationPerFrame) {
    for (size_t i = 0; i < _orderHaptic.size(); ++i) {
      if (_orderHaptic[i] == requested && static_cast<int>(i) > kept) kept = static_cast<int>(i);
    }
  }
  // With nothing requested the weakest kind stands in (never played: see TryPlayVibration).
  return _orderHaptic[static_cast<size_t>(kept < 0 ? 0 : kept)];
}

void VibrationHandler::PlayVibration(MyHapticTypes hapticType) {
  platform::Haptics& haptics = world().GetSystem<platform::Haptics>();
  // Handled before the map lookup, so the map's Selection entry is not used here.
  if (hapticType == MyHapticTypes::Selection) {
    haptics.Play(platform::HapticPattern::Vibration, kSelectionVibrationSeconds);
  } else if (auto it = _overrideHapticsType.find(static_cast<int>(hapticType));
             it != _overrideHapticsType.end()) {
    haptics.Play(it->second);
  }
  // Without this, requests already played would compete again in later frames.
  _addedVibrationPerFrame.clear();
}

}  // namespace Vantorel

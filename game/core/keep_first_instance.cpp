/*
 * Lets one object per run survive scene loads: the first Awake claims the shared slot, and later
 * ones destroy their own object.
 */
#include "game/core/keep_first_instance.h"

#include "game/core/per_run.h"

namespace Vantorel::Scripts {
namespace {
struct KeepFirstState {
  platform::Ref<KeepFirstInstance> _instance;
};
}  // namespace

KeepFirstInstance* KeepFirstInstance::instance() {
  return RunState<KeepFirstState>()._instance.get();
}

void KeepFirstInstance::Awake() {
  auto& state = RunState<KeepFirstState>();
  KeepFirstInstance* first = state._instance.get();
  // A holder already marked for destruction does not count, so a newcomer can take the slot.
  if (first && first != this && !first->gameObject().destroyRequested()) {
    world().Destroy(&gameObject());
    return;
  }
  state._instance = this;
  world().DontDestroyOnLoad(&gameObject());
}

}  // namespace Vantorel::Scripts

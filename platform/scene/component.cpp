/*
 * Ties a component to its object and world: pooled storage, shortcuts to both, the enabled flag,
 * and routines. SetEnabled records the flag first, then passes the enable or disable step to the
 * world only if the component's state calls for one. Routines go to the world's scheduler with
 * this component as their owner, which lets them be stopped as a group.
 */
#include "platform/scene/component.h"

#include <algorithm>

#include "platform/core/debug_log.h"
#include "platform/core/small_object_pool.h"
#include "platform/scene/world.h"

namespace platform {

void* Component::operator new(std::size_t size) {
  return SmallObjectPool::Allocate(size);
}

// Because the destructor is virtual, size is that of the concrete class even when deleting through
// a Component pointer.
void Component::operator delete(void* p, std::size_t size) noexcept {
  SmallObjectPool::Free(p, size);
}

Component::Component() = default;
Component::~Component() {
  // Normally already done when the component was destroyed; never leave a routine behind.
  if (ownsRoutines() && gameObject_) world().routines().StopAllOwnedBy(this);
}

const std::string& Component::name() const {
  return gameObject_ ? gameObject_->name() : Object::name();
}

Transform& Component::transform() const {
  return gameObject_->transform();
}

World& Component::world() const {
  return gameObject_->world();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroyed_ || destroyRequested_ || !gameObject_) return;
  World& w = world();
  if (enabled) {
    // Otherwise only the flag changes, and AwakeAndEnableComponents reads it when the object is
    // activated or its creation steps run.
    if (awoken_ && !live_ && gameObject_->activeInHierarchy() && !w.creationDeferred()) {
      w.EnableComponent(this);
    }
  } else if (live_) {
    w.DisableComponent(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    DebugLog::LogWarning("Routine couldn't be started because the object '" +
                         (gameObject_ ? gameObject_->name() : std::string("?")) +
                         "' is inactive or destroyed");
    return {};
  }
  return world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
  handle.Reset();
}

void Component::StopAllRoutines() {
  if (!gameObject_) return;
  world().routines().StopAllOwnedBy(this);
}

}  // namespace platform

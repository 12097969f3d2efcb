#include "platform/render/render_registry.h"

#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace platform {

RenderRegistry::RenderRegistry(World& world) : world_(world), random_(0x5eedf00dULL) {}

void RenderRegistry::OnAfterLateUpdate() {
  const float dt = world_.clock().deltaTime;
  // A system that stops by itself may disable or destroy its object, which changes the list.
  scratch_.assign(particles_.begin(), particles_.end());
  for (ParticleSystem* p : scratch_) {
    if (p->isActiveAndEnabled()) p->Simulate(dt, particleMotion_);
  }
  const double now = world_.clock().time;
  for (size_t i = 0; i < trails_.size(); ++i)
    trails_[i]->Tick(now);
}

}  // namespace platform

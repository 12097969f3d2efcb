#include "platform/render/render_registry.h"

#include <algorithm>

#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace platform {

RenderRegistry::RenderRegistry(World& world) : world_(world), random_(0x5eedf00dULL) {}

void RenderRegistry::Add(Renderer* r) {
  if (r->listedAs_ != 0) return;
  r->listedAs_ = ++renderersListed_;
  renderers_.push_back(r);
}

void RenderRegistry::Remove(Renderer* r) {
  if (r->listedAs_ == 0) return;
  // The list is in listing order, so the renderer's place is found by its number.
  const auto at =
      std::lower_bound(renderers_.begin(), renderers_.end(), r->listedAs_,
                       [](const Renderer* x, uint64_t listed) { return x->listedAs_ < listed; });
  r->listedAs_ = 0;
  if (at != renderers_.end() && *at == r) renderers_.erase(at);
}

void RenderRegistry::OnAfterLateUpdate() {
  const float dt = world_.clock().deltaTime;
  // A system that stops by itself may disable or destroy its object, which changes the list.
  scratch_.assign(particles_.begin(), particles_.end());
  for (ParticleSystem* p : scratch_) {
    // Stopped systems have nothing to simulate (Simulate would return at once).
    if (p->isPlaying() && p->isActiveAndEnabled()) p->Simulate(dt, particleMotion_);
  }
  const double now = world_.clock().time;
  for (size_t i = 0; i < trails_.size(); ++i)
    trails_[i]->Tick(now);
}

}  // namespace platform

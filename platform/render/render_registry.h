#pragma once
// Lists what a front end draws, and advances particles and trails once per frame after
// LateUpdate (so effects see the frame's final poses).
//
// Renderer note: get it with `world.GetSystem<RenderRegistry>()` (or FindSystem, which is
// null until the first renderer appeared). Every list holds enabled components on active
// objects only, in the order they were enabled; nothing in them is owned by the registry.

#include <cstdint>
#include <vector>

#include "platform/core/random.h"
#include "platform/scene/world_system.h"

namespace platform {

class World;
class Renderer;
class ParticleSystem;
class TrailRenderer;
class Camera;
class Light;

class RenderRegistry : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kRenderRegistry; }
  explicit RenderRegistry(World& world);

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }

  // Random source of effect emission, separate from the game's so effects never change
  // game outcomes.
  Random& effectsRandom() { return random_; }

  // Off in runs that draw nothing (headless): particles are still emitted, aged and ended on
  // the same frames with the same random draws, so effects finish (and pooled ones go back)
  // exactly when they would, but they no longer move, spin, land, fade or resize. Only each
  // particle's age and lifetime are kept then: particles() lists them at the effect's
  // centre, and switched back on, what is left goes on from there.
  void SetParticleMotion(bool on) { particleMotion_ = on; }
  bool particleMotion() const { return particleMotion_; }

  // Off in runs whose frames are never drawn (headless): work that only changes what a
  // camera would show, and that nothing else reads, may be skipped then.
  void SetFramesDrawn(bool on) { framesDrawn_ = on; }
  bool framesDrawn() const { return framesDrawn_; }

  void OnAfterLateUpdate() override;

  // Called by the components themselves when they are enabled and disabled.
  // Renderers come and go with every pooled object: each knows whether and when it was
  // listed, so neither needs a walk of the list.
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(ParticleSystem* p) { AddUnique(particles_, p); }
  void Remove(ParticleSystem* p) { RemoveOne(particles_, p); }
  void Add(TrailRenderer* t) { AddUnique(trails_, t); }
  void Remove(TrailRenderer* t) { RemoveOne(trails_, t); }
  void Add(Camera* c) { AddUnique(cameras_, c); }
  void Remove(Camera* c) { RemoveOne(cameras_, c); }
  void Add(Light* l) { AddUnique(lights_, l); }
  void Remove(Light* l) { RemoveOne(lights_, l); }

 private:
  template <class T>
  static void AddUnique(std::vector<T*>& list, T* item) {
    for (T* existing : list) {
      if (existing == item) return;
    }
    list.push_back(item);
  }
  template <class T>
  static void RemoveOne(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  World& world_;
  std::vector<Renderer*> renderers_;  // in the order they were listed
  uint64_t renderersListed_ = 0;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> scratch_;
  Random random_;
  bool particleMotion_ = true;
  bool framesDrawn_ = true;
};

}  // namespace platform

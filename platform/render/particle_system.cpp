#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
constexpr float kGravity = -9.81f;

// Calls `emitAt(time)` for every particle the emission owes over the loop-time span
// [from, to): its bursts, then its rate over time, which carries the fraction of a
// particle it still owes in `carry` (how far the next one lies past `from`).
template <class EmitAt>
void ForEachEmission(const ParticleEmissionModule& emission, float from, float to, float& carry,
                     EmitAt&& emitAt) {
  for (const ParticleBurst& burst : emission.bursts) {
    if (burst.time >= from && burst.time < to) {
      for (int i = 0; i < burst.count; ++i)
        emitAt(burst.time);
    }
  }
  const float rate = emission.rateOverTime;
  if (rate <= 0.0f) return;
  const float interval = 1.0f / rate;
  float next = from + carry;
  while (next < to) {
    emitAt(next);
    next += interval;
  }
  carry = next - to;
}

}  // namespace

void ParticleSystem::OnEnable() {
  world().GetSystem<RenderRegistry>().Add(this);
  if (main.playOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
  world().GetSystem<RenderRegistry>().Remove(this);
  // A deactivated effect comes back fresh (pooled effects are re-enabled to replay).
  ClearParticles();
  state_ = State::Stopped;
  emitting_ = false;
}

void ParticleSystem::Play(bool withChildren) {
  if (state_ == State::Paused) {
    state_ = State::Playing;
  } else if (!(state_ == State::Playing && emitting_)) {
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    delayLeft_ = std::max(main.startDelay, 0.0f);
    emitCarry_ = 0.0f;
  }
  if (withChildren) {
    for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>()) {
      if (child != this) child->Play(false);
    }
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  if (withChildren) {
    for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true)) {
      if (child != this) child->Stop(false, behavior);
    }
  }
  if (state_ == State::Stopped) {
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ClearParticles();
    return;
  }
  emitting_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) ClearParticles();
  if (state_ == State::Paused) state_ = State::Playing;
  if (empty()) Finish();
}

void ParticleSystem::Pause(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true)) {
      if (child != this) child->Pause(false);
    }
  }
  if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true)) {
      if (child != this) child->Clear(false);
    }
  }
  ClearParticles();
}

void ParticleSystem::ClearParticles() {
  particles_.clear();
  ages_.clear();
  lifetimes_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i)
    EmitOne();
}

void ParticleSystem::DrawShape(Random& random, Vector3& pos, Vector3& dir, bool& worldPoint) {
  if (!shape.enabled) return;
  switch (shape.type) {
    case ParticleShapeType::Point:
      dir = random.OnUnitSphere();
      break;
    case ParticleShapeType::Sphere: {
      dir = random.OnUnitSphere();
      const float r = std::abs(shape.radius);
      pos = dir * (shape.emitFromShell ? r : r * std::cbrt(random.Value()));
      break;
    }
    case ParticleShapeType::SkinnedMeshSurface:
      if (Renderer* body = shape.skinnedMeshRenderer.get()) {
        pos = body->RandomSurfacePoint(random, &dir);
        worldPoint = true;
      } else {
        dir = random.OnUnitSphere();
      }
      break;
  }
}

void ParticleSystem::EmitOne() {
  if (particleCount() >= std::max(main.maxParticles, 0)) return;
  RenderRegistry& registry = world().GetSystem<RenderRegistry>();
  Random& random = registry.effectsRandom();
  UseMotion(registry.particleMotion());
  if (still_) {
    EmitLife(random);
    return;
  }
  Transform& t = transform();
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;

  Vector3 pos(0.0f);  // in local space unless `worldPoint`
  Vector3 dir = math::kForward;
  bool worldPoint = false;
  DrawShape(random, pos, dir, worldPoint);

  Particle p;
  const float speed =
      random.Range(main.startSpeedMin, std::max(main.startSpeedMin, main.startSpeedMax));
  if (worldPoint) {
    p.position = local ? t.InverseTransformPoint(pos) : pos;
    p.velocity = (local ? t.InverseTransformDirection(dir) : dir) * speed;
  } else {
    p.position = local ? pos : t.TransformPoint(pos);
    p.velocity = (local ? dir : t.TransformDirection(dir)) * speed;
  }
  p.lifetime =
      random.Range(main.startLifetimeMin, std::max(main.startLifetimeMin, main.startLifetimeMax));
  p.startSize = random.Range(main.startSizeMin, std::max(main.startSizeMin, main.startSizeMax));
  p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.start : 1.0f);
  p.startColor = main.startColor;
  p.color = colorOverLifetime.enabled ? main.startColor * colorOverLifetime.start : main.startColor;
  if (main.startSpinMax > 0.0f) {
    // The starting turn draws its axis before its angle; the spin draws its speed before
    // its direction. (The order the desktop build has always drawn them in.)
    const Vector3 axis = random.OnUnitSphere();
    const float angle = random.Range(0.0f, 6.2831853f);
    p.rotation = glm::angleAxis(angle, axis);
    const float spinSpeed = random.Range(0.0f, main.startSpinMax);
    p.angularVelocity = random.OnUnitSphere() * spinSpeed;
  }
  particles_.push_back(p);
}

void ParticleSystem::EmitLife(Random& random) {
  // Float draws that are not kept take one number each from the source.
  Vector3 pos(0.0f);
  Vector3 dir = math::kForward;
  bool worldPoint = false;
  if (shape.enabled && shape.type == ParticleShapeType::Sphere) {
    random.OnUnitSphere();
    if (!shape.emitFromShell) random.NextU64();
  } else {
    DrawShape(random, pos, dir, worldPoint);
  }
  random.NextU64();  // speed
  const float lifetime =
      random.Range(main.startLifetimeMin, std::max(main.startLifetimeMin, main.startLifetimeMax));
  random.NextU64();  // size
  if (main.startSpinMax > 0.0f) {
    random.OnUnitSphere();  // turn: axis, then angle
    random.NextU64();
    random.NextU64();  // spin: speed, then direction
    random.OnUnitSphere();
  }
  ages_.push_back(0.0f);
  lifetimes_.push_back(lifetime);
}

void ParticleSystem::UseMotion(bool motion) {
  if (still_ != motion) return;
  if (motion) {
    // Back from a run without motion: what is left shows at the effect's centre.
    const Vector3 centre = ShownCentre();
    particles_.clear();
    particles_.reserve(ages_.size());
    for (size_t i = 0; i < ages_.size(); ++i)
      particles_.push_back(Shown(i, centre));
    ages_.clear();
    lifetimes_.clear();
  } else {
    ages_.clear();
    lifetimes_.clear();
    for (const Particle& p : particles_) {
      ages_.push_back(p.age);
      lifetimes_.push_back(p.lifetime);
    }
    particles_.clear();
  }
  still_ = !motion;
}

const std::vector<Particle>& ParticleSystem::particles() const {
  if (!still_) return particles_;
  const Vector3 centre = ShownCentre();
  listed_.clear();
  for (size_t i = 0; i < ages_.size(); ++i)
    listed_.push_back(Shown(i, centre));
  return listed_;
}

Vector3 ParticleSystem::ShownCentre() const {
  return main.simulationSpace == ParticleSimulationSpace::World ? transform().position()
                                                                : Vector3(0.0f);
}

Particle ParticleSystem::Shown(size_t life, const Vector3& centre) const {
  Particle p;
  p.position = centre;
  p.age = ages_[life];
  p.lifetime = lifetimes_[life];
  p.startSize = main.startSizeMin;
  p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.start : 1.0f);
  p.startColor = main.startColor;
  p.color = colorOverLifetime.enabled ? main.startColor * colorOverLifetime.start : main.startColor;
  return p;
}

// Emits what the emission module owes for the loop-time span [from, to). Particles made at
// time `at` are advanced by `to - at`, so a big step still spreads them out.
void ParticleSystem::RunEmission(float from, float to) {
  if (!emission.enabled || to <= from) return;
  if (still_) {
    RunLives(from, to);
    return;
  }
  auto emitAt = [this, to](float at) {
    const int before = particleCount();
    EmitOne();
    if (particleCount() == before) return;
    if (still_) {
      ages_.back() = to - at;
    } else {
      Particle& p = particles_.back();
      p.age = to - at;
      p.position += p.velocity * p.age;
    }
  };
  ForEachEmission(emission, from, to, emitCarry_, emitAt);
}

// RunEmission without motion: the same particles at the same times as EmitOne would make
// them, with the registry's source looked up once (most spans emit nothing).
void ParticleSystem::RunLives(float from, float to) {
  Random* random = nullptr;
  const size_t cap = static_cast<size_t>(std::max(main.maxParticles, 0));
  auto emitAt = [&](float at) {
    if (ages_.size() >= cap) return;
    if (!random) random = &world().GetSystem<RenderRegistry>().effectsRandom();
    EmitLife(*random);
    ages_.back() = to - at;
  };
  ForEachEmission(emission, from, to, emitCarry_, emitAt);
}

void ParticleSystem::Simulate(float seconds) {
  Simulate(seconds, world().GetSystem<RenderRegistry>().particleMotion());
}

void ParticleSystem::Simulate(float seconds, bool motion) {
  if (state_ != State::Playing || !(seconds > 0.0f)) return;
  const float dt = seconds * std::max(main.simulationSpeed, 0.0f);
  UseMotion(motion);
  if (motion) {
    Advance(dt);
  } else {
    Age(dt);
  }

  if (emitting_) {
    float left = dt;
    if (delayLeft_ > 0.0f) {
      const float used = std::min(delayLeft_, left);
      delayLeft_ -= used;
      left -= used;
    }
    const float duration = std::max(main.duration, 0.0001f);
    while (left > 0.0f && emitting_) {
      const float span = std::min(left, duration - time_);
      RunEmission(time_, time_ + span);
      time_ += span;
      left -= span;
      if (time_ >= duration) {
        if (main.loop) {
          time_ = 0.0f;
        } else {
          time_ = duration;
          emitting_ = false;
        }
      }
    }
  }
  if (!emitting_ && empty()) Finish();
}

// Ages, moves and fades what is alive; drops what has lived its lifetime.
void ParticleSystem::Advance(float dt) {
  Vector3 gravity(0.0f, kGravity * main.gravityModifier, 0.0f);
  if (main.simulationSpace == ParticleSimulationSpace::Local) {
    gravity = transform().InverseTransformDirection(gravity);
  }
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    if (!p.resting) {
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      const float spin = glm::length(p.angularVelocity);
      if (spin > 1e-4f)
        p.rotation =
            glm::normalize(glm::angleAxis(spin * dt, p.angularVelocity / spin) * p.rotation);
      if (collision.enabled && main.simulationSpace == ParticleSimulationSpace::World) Land(p);
    }
    const float k = p.normalizedAge();
    if (colorOverLifetime.enabled) {
      p.color = p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, k);
    }
    if (sizeOverLifetime.enabled) {
      const float hold = std::clamp(sizeOverLifetime.from, 0.0f, 0.999f);
      const float t = std::max(k - hold, 0.0f) / (1.0f - hold);
      p.size = p.startSize * math::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
    }
    particles_[out++] = p;
  }
  particles_.resize(out);
}

// The same ageing and ending as Advance, without the motion (nothing is drawn).
void ParticleSystem::Age(float dt) {
  const size_t n = ages_.size();
  // Most frames end nobody: age them all in one plain pass, and close the gaps only when
  // someone has lived its lifetime.
  float* __restrict ages = ages_.data();
  const float* __restrict lifetimes = lifetimes_.data();
  size_t ended = 0;
  for (size_t i = 0; i < n; ++i) {
    const float age = ages[i] + dt;
    ages[i] = age;
    ended += age >= lifetimes[i] ? 1u : 0u;
  }
  if (ended != 0) Cull(ended);
}

// Drops the `ended` particles whose age reached their lifetime, keeping the order of the
// rest. They usually end in the order they were made: once the last one is found, what
// follows moves down in one go.
void ParticleSystem::Cull(size_t ended) {
  const size_t n = ages_.size();
  float* ages = ages_.data();
  float* lifetimes = lifetimes_.data();
  size_t out = 0;
  size_t i = 0;
  while (ended > 0 && i < n) {
    if (ages[i] >= lifetimes[i]) {
      --ended;
    } else {
      ages[out] = ages[i];
      lifetimes[out] = lifetimes[i];
      ++out;
    }
    ++i;
  }
  const size_t rest = n - i;
  if (out != i && rest > 0) {
    std::memmove(ages + out, ages + i, rest * sizeof(float));
    std::memmove(lifetimes + out, lifetimes + i, rest * sizeof(float));
  }
  ages_.resize(out + rest);
  lifetimes_.resize(out + rest);
}

// Below the floor: put back on it and bounce, losing speed to the touch; a piece too slow
// to bounce or slide again comes to rest where it lies.
void ParticleSystem::Land(Particle& p) const {
  const float bottom = collision.floorY + 0.5f * p.size;
  if (p.position.y >= bottom) return;
  p.position.y = bottom;
  if (p.velocity.y < 0.0f) p.velocity.y = -p.velocity.y * std::clamp(collision.bounce, 0.0f, 1.0f);
  const float keep = 1.0f - std::clamp(collision.friction, 0.0f, 1.0f);
  p.velocity.x *= keep;
  p.velocity.z *= keep;
  p.angularVelocity *= keep;
  constexpr float kBounceStop = 0.6f;  // slower bounces would not leave the floor visibly
  constexpr float kSlideStop = 0.15f;
  if (p.velocity.y < kBounceStop) p.velocity.y = 0.0f;
  if (p.velocity.y == 0.0f && std::hypot(p.velocity.x, p.velocity.z) < kSlideStop) {
    p.velocity = Vector3(0.0f);
    p.angularVelocity = Vector3(0.0f);
    p.resting = true;
  }
}

void ParticleSystem::Finish() {
  state_ = State::Stopped;
  emitting_ = false;
  switch (main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      world().Destroy(&gameObject());
      break;
  }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == ParticleSimulationSpace::World) return p.position;
  return transform().TransformPoint(p.position);
}

}  // namespace platform

#pragma once
// A particle effect simulated as plain data: emission over time and in bursts from a point,
// a sphere or the surface of a skinned mesh renderer, with per-particle age, colour and size.
//
// Renderer note: live systems are listed by `world.GetSystem<RenderRegistry>()
// .particleSystems()`. Draw each entry of `particles()` as a camera-facing quad of side
// `size` tinted `color` times `render.material`'s colour; convert `position` with
// `WorldPosition()` (identity when the system simulates in world space). Simulation runs
// after LateUpdate, so what is read at draw time is this frame's state.

#include <vector>

#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/particle.h"
#include "platform/scene/component.h"

namespace platform {

class Random;
class SkinnedMeshRenderer;
class Renderer;

enum class ParticleSimulationSpace { Local, World };
// What the system does to its object once it has stopped by itself.
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleShapeType { Point, Sphere, SkinnedMeshSurface };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleMainModule {
  float duration = 5.0f;
  bool loop = true;
  float startDelay = 0.0f;
  // Start values are picked in [min, max] per particle.
  float startLifetimeMin = 5.0f;
  float startLifetimeMax = 5.0f;
  float startSpeedMin = 5.0f;
  float startSpeedMax = 5.0f;
  float startSizeMin = 1.0f;
  float startSizeMax = 1.0f;
  Color startColor = Color::White();
  // Multiplies the scene gravity (-9.81 on Y).
  float gravityModifier = 0.0f;
  float simulationSpeed = 1.0f;
  bool playOnEnable = true;
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // Top spin of a new particle in radians per second, about a random axis (pieces only
  // show it).
  float startSpinMax = 0.0f;

  void SetStartLifetime(float seconds) { startLifetimeMin = startLifetimeMax = seconds; }
  void SetStartSpeed(float speed) { startSpeedMin = startSpeedMax = speed; }
  void SetStartSize(float size) { startSizeMin = startSizeMax = size; }
};

struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType type = ParticleShapeType::Point;
  // Sphere: particles start inside the radius (on its shell when `emitFromShell`) and fly
  // outwards; Point: they fly along random directions.
  float radius = 1.0f;
  bool emitFromShell = false;
  // SkinnedMeshSurface: the body whose surface particles start on, flying along its normal.
  Ref<Renderer> skinnedMeshRenderer;
};

struct ParticleColorOverLifetime {
  bool enabled = false;
  Color start = Color::White();
  Color end = Color::White();
};

struct ParticleSizeOverLifetime {
  bool enabled = false;
  float start = 1.0f;
  float end = 1.0f;
  // Share of the lifetime the size holds at `start` before it heads for `end` (pieces that
  // lie a while and then shrink away).
  float from = 0.0f;
};

// A flat floor at world height `floorY` that particles land on: they bounce, slide to a
// stop and lie there for the rest of their lifetime. Only for world-space systems; the
// floor is whatever the owner finds under the effect when it plays.
struct ParticleCollisionModule {
  bool enabled = false;
  float floorY = 0.0f;
  float bounce = 0.3f;    // share of the downward speed a bounce keeps
  float friction = 0.4f;  // share of the sideways speed and spin a touch takes away
};

// Chunk: each particle is a small lit box of side `size` that turns with its spin (the
// pieces of a burst).
enum class ParticleRenderMode { Billboard, StretchedBillboard, Chunk };

struct ParticleRenderModule {
  MaterialPtr material;
  ParticleRenderMode mode = ParticleRenderMode::Billboard;
};

class ParticleSystem : public Component {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetime colorOverLifetime;
  ParticleSizeOverLifetime sizeOverLifetime;
  ParticleCollisionModule collision;
  ParticleRenderModule render;

  // Starts (or restarts after a stop) from time 0; `withChildren` includes the systems on
  // descendant objects.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes every particle now.
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, whether playing or not.
  void Emit(int count);
  // Advances the simulation by `seconds` (the registry does this once per frame); without
  // the registry's particle motion only ages and endings are kept (see RenderRegistry).
  void Simulate(float seconds);

  // Playing: started and not yet stopped (emitting or still showing particles).
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Stopped: emission is over and no particle is left.
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  // Seconds since Play (within the current loop for looping systems).
  float time() const { return time_; }

  int particleCount() const { return static_cast<int>(still_ ? ages_.size() : particles_.size()); }
  // Without the registry's particle motion the particles have no place, colour or size of
  // their own: they are listed at the effect's centre, at the start size and colour, with
  // their ages.
  const std::vector<Particle>& particles() const;
  Vector3 WorldPosition(const Particle& p) const;
  ParticleSimulationSpace simulationSpace() const { return main.simulationSpace; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  enum class State { Stopped, Playing, Paused };
  void Simulate(float seconds, bool motion);
  // Switches between full particles (motion) and bare lives (none).
  void UseMotion(bool motion);
  bool empty() const { return still_ ? ages_.empty() : particles_.empty(); }
  // A life as particles() lists it, at `centre`.
  // Where particles without motion are listed: the effect's centre, in its simulation space.
  Vector3 ShownCentre() const;
  Particle Shown(size_t life, const Vector3& centre) const;
  void ClearParticles();
  void EmitOne();
  // The same draws as a moving particle's, in the same order, keeping only the lifetime.
  void EmitLife(Random& random);
  // The particle's start values that follow its shape: where, and which way.
  void DrawShape(Random& random, Vector3& pos, Vector3& dir, bool& worldPoint);
  void RunEmission(float from, float to);
  void RunLives(float from, float to);
  void Advance(float dt);
  void Age(float dt);
  void Cull(size_t ended);
  void Finish();
  void Land(Particle& p) const;

  std::vector<Particle> particles_;  // with motion
  // Without motion (`still_`) a particle is only what decides when it ends: its age and
  // lifetime, kept apart so that ageing them all is one pass over plain floats.
  std::vector<float> ages_;
  std::vector<float> lifetimes_;
  mutable std::vector<Particle> listed_;  // what particles() shows of them
  bool still_ = false;
  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0.0f;  // within the current loop, without the start delay
  float delayLeft_ = 0.0f;
  float emitCarry_ = 0.0f;  // fraction of a particle owed by rate-over-time emission
};

}  // namespace platform

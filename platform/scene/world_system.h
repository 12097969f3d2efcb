#pragma once
// A subsystem of the world (physics, animation, tweens, rendering, haptics, ...) that
// hooks into fixed points of the frame. Systems are created on first use through
// World::GetSystem<T>() and live as long as the world; one made while the world is
// walking the systems joins once that walk is over.

namespace platform {

class Scene;

// Where a system runs within each hook, lowest first. Every system has its own slot, so
// the order never depends on which system happened to be made first.
enum class SystemPriority : int {
  kPhysics = 100,           // fixed step: simulation, contacts, triggers
  kNavigation = 200,        // agents steer after Update, before tweens
  kEventSystem = 300,       // pointer events at the start of the frame
  kPointerRaycaster = 310,  // answers the event system's scene hit tests
  kTweens = 400,
  kAds = 450,  // the ad network's load and show timers, after Update
  kAnimation = 500,
  kCanvases = 600,
  kRenderRegistry = 700,  // particles and trails after LateUpdate
  kHaptics = 790,         // the device haptics service (plays on request, no hook)
  kHapticsFlush = 800,    // the game's vibration flush, after the frame's poses settle
  kAudio = 850,           // the mixer: listener after LateUpdate, its books at the end of the frame
  kFrameRender = 1000,    // the desktop renderer draws last
  // State kept for the world's lifetime with no frame hooks: never walked, so any number
  // of such systems may share it.
  kStateOnly = 1 << 30,
};

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;

  // Start of the frame, right after input was updated.
  virtual void OnFrameStart() {}
  // Inside each fixed step, after FixedUpdate and the routines waiting for the fixed
  // step: the physics step and its contact callbacks live here.
  virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
  // After Update and the frame's routines: tweens.
  virtual void OnAfterUpdate(float /*deltaTime*/) {}
  // After tweens: animators advance, clip events fire, root motion is applied.
  virtual void OnAnimate(float /*deltaTime*/) {}
  // After LateUpdate (things that must see the frame's final poses, like haptics).
  virtual void OnAfterLateUpdate() {}
  // Drawing (desktop only).
  virtual void OnRender() {}
  // End of the frame, after end-of-frame routines and deferred destroys.
  virtual void OnEndOfFrame() {}
  // Just before a scene load unloads the old scenes, and after the new one is built.
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded(Scene& /*scene*/) {}

  // Each system type answers with its own priority (the world refuses a second system
  // with a priority already taken).
  virtual SystemPriority priority() const = 0;
};

}  // namespace platform

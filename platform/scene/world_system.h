#pragma once
// A subsystem of the world (physics, animation, tweens, rendering, haptics, ...) that
// hooks into fixed points of the frame. Systems are created on first use through
// World::GetSystem<T>() and live as long as the world.

namespace platform {

class Scene;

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

  // Systems with a lower order run first within each hook.
  virtual int order() const { return 0; }
};

}  // namespace platform

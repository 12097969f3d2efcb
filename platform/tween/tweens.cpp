/*
 * Thin front over the tween manager of the current world. Each call packs its typed arguments into
 * a kind, a target pointer, an owner that tracks liveness and a Vector4 end value, and the manager
 * does the rest. Nothing is stored here. Transform tweens name the game object as owner, and
 * killing by transform passes that same game object, so the two must stay in step.
 */
#include "platform/tween/tweens.h"

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// The world is looked up on each call, so a Kill reaches only tweens of the world that is current
// at that moment.
TweenManager& Tweens::manager() {
  return World::Current().GetSystem<TweenManager>();
}

namespace {

// The target pointer is the Transform itself while the owner is its game object. The fourth
// component is only padding.
Tween TransformTween(TweenKind kind, Transform& t, const Vector3& to, float duration) {
  return Tweens::manager().Create(kind, &t, &t.gameObject(), Vector4(to, 0.0f), duration);
}

}  // namespace

Tween Tweens::Move(Transform& target, const Vector3& to, float duration) {
  return TransformTween(TweenKind::Position, target, to, duration);
}

Tween Tweens::LocalMove(Transform& target, const Vector3& to, float duration) {
  return TransformTween(TweenKind::LocalPosition, target, to, duration);
}

Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
  return TransformTween(TweenKind::Scale, target, to, duration);
}

// The first argument picks the space: false turns the world rotation, true the local one.
Tween Tweens::Rotate(Transform& target, const Vector3& euler, float duration, RotateMode mode) {
  return manager().CreateRotation(false, &target, &target.gameObject(), euler, duration, mode);
}

Tween Tweens::LocalRotate(Transform& target, const Vector3& euler, float duration,
                          RotateMode mode) {
  return manager().CreateRotation(true, &target, &target.gameObject(), euler, duration, mode);
}

Tween Tweens::Color(Graphic& target, const platform::Color& to, float duration) {
  return manager().Create(TweenKind::GraphicColor, &target, &target, to.ToVector(), duration);
}

// Alpha travels in the x component, so fading to 0.5 passes (0.5, 0, 0, 0).
Tween Tweens::Fade(Graphic& target, float alpha, float duration) {
  return manager().Create(TweenKind::GraphicAlpha, &target, &target, Vector4(alpha, 0, 0, 0),
                          duration);
}

Tween Tweens::Fade(CanvasGroup& target, float alpha, float duration) {
  return manager().Create(TweenKind::GroupAlpha, &target, &target, Vector4(alpha, 0, 0, 0),
                          duration);
}

Tween Tweens::AnchorPosition(RectTransform& target, const Vector2& to, float duration) {
  return manager().Create(TweenKind::AnchorPosition, &target, &target, Vector4(to, 0, 0), duration);
}

Tween Tweens::MoveOnCanvas(RectTransform& target, const Vector2& canvasPoint, float duration) {
  return AnchorPosition(target, target.AnchoredPositionAt(canvasPoint), duration);
}

// With a null owner nothing tracks the float's lifetime, so it must outlive the tween. A null
// value yields an empty handle.
Tween Tweens::Float(float* value, float to, float duration, const Object* owner) {
  if (!value) {
    DebugLog::LogWarning("Tweens::Float: null value; nothing to tween");
    return Tween();
  }
  return manager().Create(TweenKind::FloatPointer, value, owner, Vector4(to, 0, 0, 0), duration);
}

// No owner is passed, so whatever the setter captures must stay valid while the tween runs.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
  return manager().CreateSetter(from, to, duration, std::move(setter));
}

Sequence Tweens::NewSequence() {
  return manager().CreateSequence();
}

int Tweens::Kill(const Object& target, bool complete) {
  return manager().KillTarget(&target, complete);
}

int Tweens::Kill(const Transform& target, bool complete) {
  return manager().KillTarget(&target.gameObject(), complete);
}

int Tweens::KillAll(bool complete) {
  return manager().KillAll(complete);
}

}  // namespace platform

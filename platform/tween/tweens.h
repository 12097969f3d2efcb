#pragma once
// Starting tweens on the current world: moves, rotations, scales, colour and alpha fades of
// interface elements, and float values. Each returns a handle for easing, delay, loops and
// callbacks. A tween's target object (or component) links it: once the target is
// destroyed the tween is killed quietly.

#include <functional>

#include "platform/render/color.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace platform {

class Transform;
class Graphic;
class CanvasGroup;
class RectTransform;

class Tweens {
 public:
  static Tween Move(Transform& target, const Vector3& to, float duration);
  static Tween LocalMove(Transform& target, const Vector3& to, float duration);
  static Tween Scale(Transform& target, const Vector3& to, float duration);
  static Tween Scale(Transform& target, float to, float duration) {
    return Scale(target, Vector3(to), duration);
  }
  static Tween Rotate(Transform& target, const Vector3& euler, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& target, const Vector3& euler, float duration,
                           RotateMode mode = RotateMode::Fast);

  // Images and texts.
  static Tween Color(Graphic& target, const platform::Color& to, float duration);
  static Tween Fade(Graphic& target, float alpha, float duration);
  static Tween Fade(CanvasGroup& target, float alpha, float duration);
  static Tween AnchorPosition(RectTransform& target, const Vector2& to, float duration);
  // Moves an element so its pivot ends at a point of the canvas (reference units), such as
  // another element's canvasPivot(); the end is worked out now.
  static Tween MoveOnCanvas(RectTransform& target, const Vector2& canvasPoint, float duration);

  // Any float: written through the pointer (link `owner` if the float belongs to an object),
  // or handed to a setter from `from` to `to`.
  static Tween Float(float* value, float to, float duration, const Object* owner = nullptr);
  static Tween Float(float from, float to, float duration, std::function<void(float)> setter);

  static Sequence NewSequence();

  // Kills the tweens of a target object (a transform's tweens belong to its game object).
  static int Kill(const Object& target, bool complete = false);
  static int Kill(const Transform& target, bool complete = false);
  static int KillAll(bool complete = false);

  static TweenManager& manager();
};

}  // namespace platform

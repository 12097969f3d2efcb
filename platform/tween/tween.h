#pragma once
// Handles to running tweens. A handle is a small value (manager, slot, generation): it
// reads as inactive once its tween has finished or been killed, and a stale handle never
// touches a newer tween that reuses the slot. Setters return the handle for chaining:
//   Tweens::Move(t, target, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/ease.h"

namespace platform {

class AnimationCurve;
class Object;
class TweenManager;

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start value again
  Yoyo,     // every other loop runs backwards
};

// Rotations: Fast takes the shortest way to the target orientation; FastBeyond360 runs
// through the Euler angles as given (a full turn of 360 spins once).
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

class Tween {
 public:
  Tween() = default;

  // Running or waiting (not finished, not killed).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;

  // Easing; the default is Ease::OutQuad.
  Tween& SetEase(Ease ease);
  Tween& SetEase(std::shared_ptr<const AnimationCurve> curve);
  // Waits this long before the first loop; ignored once started.
  Tween& SetDelay(float seconds);
  // -1 loops forever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is taken relative to the start value.
  Tween& SetRelative(bool relative = true);
  // Runs on unscaled time (keeps going while the game is paused by time scale).
  Tween& SetUpdate(bool ignoreTimeScale);
  // Killed quietly once `owner` is destroyed (tweens of objects are linked automatically).
  Tween& SetLink(const Object* owner);

  // Called once when it completes (not when killed without completing).
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);

  void Pause();
  void Play();
  // Stops it; with `complete` it first jumps to its end and calls its completion callback.
  void Kill(bool complete = false);
  // Jumps to the end (infinite loops: the end of the current loop) and completes.
  void Complete() { Kill(true); }

  // Duration of one loop (without delay), or of all loops; -1 for infinite loops.
  float Duration(bool includeLoops = true) const;
  // Seconds played since its delay ended.
  float Elapsed() const;

  friend bool operator==(const Tween& a, const Tween& b) {
    return a.manager_ == b.manager_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(TweenManager* manager, uint32_t slot, uint32_t generation)
      : manager_(manager), slot_(slot), generation_(generation) {}

  TweenManager* manager_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A timeline of tweens. Append places a tween after everything so far, Join runs it with
// the last appended or inserted one, Insert places it at a time; intervals add gaps.
// Tweens added to a sequence belong to it: they run only as part of it.
class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& Insert(float atPosition, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);

 private:
  friend class TweenManager;
  Sequence(TweenManager* manager, uint32_t slot, uint32_t generation)
      : Tween(manager, slot, generation) {}
};

}  // namespace platform

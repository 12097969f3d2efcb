/*
 * Turns calls on a small handle into edits of the tween it names inside the manager. The methods
 * first look the tween up by slot and generation, so a default or outdated handle changes nothing
 * and gets back a neutral value or itself. Float tweens may sit in the manager's lane, which keeps
 * its own copies of position and easing, so a setter that changes how a tween advances takes it
 * out first. Sequence methods work out a start time and leave the placing to AddToSequence.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/animation/animation_curve.h"
#include "platform/core/debug_log.h"
#include "platform/tween/tween_manager.h"

namespace platform {

bool Tween::IsActive() const {
  const auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  // A destroyed owner counts at once, even though the manager sets kKilled only when it next
  // visits the tween.
  if (c && c->life && !c->life->target) return false;
  return c && !(c->flags & (TweenManager::kKilled | TweenManager::kComplete));
}

bool Tween::IsPlaying() const {
  const auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  if (c && c->life && !c->life->target) return false;
  return c &&
         !(c->flags & (TweenManager::kKilled | TweenManager::kComplete | TweenManager::kPaused));
}

// A tween outside a sequence reads true only from completion until Compact frees its slot, for
// instance inside its completion callback; after that the handle is outdated.
bool Tween::IsComplete() const {
  const auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  return c && (c->flags & TweenManager::kComplete);
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    // Must come before the write: LeaveLane copies the lane's easing back into the core and would
    // overwrite a value set earlier.
    manager_->LeaveLane(slot_);
    c->ease = ease;
    // The short update paths call EaseValue, which treats Custom as linear; kSlow sends the tween
    // through GoTo, where the curve is evaluated.
    if (ease == Ease::Custom) c->flags |= TweenManager::kSlow;
  }
  return *this;
}

Tween& Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    if (!curve) {
      DebugLog::LogWarning("Tween: null easing curve, keeping the easing it had");
      return *this;
    }
    manager_->LeaveLane(slot_);
    c->ease = Ease::Custom;
    c->flags |= TweenManager::kSlow;
    manager_->extra(slot_).curve = std::move(curve);
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    if (!(c->flags & TweenManager::kStarted)) {
      const float delay = seconds > 0.0f ? seconds : 0.0f;
      manager_->extra(slot_).delay = delay;
      // Time before the start is negative: with a delay of 0.5 the tween begins at -0.5 and starts
      // once frame times have brought it to 0 or above.
      c->position = -delay;
    }
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    // AddToSequence has already counted this tween's length, loops included, and a later change
    // would not reach the sequence's duration.
    if (c->flags & TweenManager::kInSequence) {
      DebugLog::LogWarning("Tween: loops must be set before adding to a sequence");
      return *this;
    }
    manager_->extra(slot_).loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    manager_->extra(slot_).loopType = type;
  }
  return *this;
}

// The flag is read in Begin, so a call after the start changes nothing.
Tween& Tween::SetRelative(bool relative) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    if (relative) {
      c->flags |= TweenManager::kRelative;
    } else {
      c->flags &= static_cast<uint16_t>(~TweenManager::kRelative);
    }
  }
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    manager_->LeaveLane(slot_);
    if (ignoreTimeScale) {
      c->flags |= TweenManager::kUnscaled;
    } else {
      c->flags &= static_cast<uint16_t>(~TweenManager::kUnscaled);
    }
  }
  return *this;
}

Tween& Tween::SetLink(const Object* owner) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    manager_->LeaveLane(slot_);
    if (c->life) c->life->Release();
    c->life = owner ? owner->life() : nullptr;
    if (c->life) c->life->Retain();
    if (!manager_->extra(slot_).targetObject) manager_->extra(slot_).targetObject = owner;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (manager_ && manager_->Resolve(slot_, generation_)) {
    manager_->extra(slot_).onComplete = std::move(callback);
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (manager_ && manager_->Resolve(slot_, generation_)) {
    manager_->extra(slot_).onStart = std::move(callback);
  }
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    manager_->LeaveLane(slot_);
    // Only GoTo queues update callbacks; without kSlow the first loop would take a shorter path
    // and never report.
    c->flags |= TweenManager::kSlow;
    manager_->extra(slot_).onUpdate = std::move(callback);
  }
  return *this;
}

void Tween::Pause() {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    // Setting kPaused alone would not stop a tween in the lane, whose loop reads no flags.
    // LeaveLane also saves the position from which Play goes on.
    manager_->LeaveLane(slot_);
    c->flags |= TweenManager::kPaused;
  }
}

void Tween::Play() {
  if (auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    c->flags &= static_cast<uint16_t>(~TweenManager::kPaused);
  }
}

void Tween::Kill(bool complete) {
  if (manager_ && manager_->Resolve(slot_, generation_)) manager_->KillSlot(slot_, complete);
}

float Tween::Duration(bool includeLoops) const {
  const auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  if (!c) return 0.0f;
  if (!includeLoops) return c->duration;
  const int loops = manager_->extra(slot_).loops;
  return loops < 0 ? -1.0f : c->duration * static_cast<float>(loops);
}

float Tween::Elapsed() const {
  const auto* c = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  if (!c) return 0.0f;
  // The core position is not updated while a tween is in the lane, so the lane's array holds the
  // current one. A negative value means the delay is still running and is reported as 0.
  const float p =
      c->lane >= 0 ? manager_->lane_.position[static_cast<size_t>(c->lane)] : c->position;
  return std::max(p, 0.0f);
}

Sequence& Sequence::Append(Tween tween) {
  auto* s = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  if (s && tween.manager_ == manager_ && manager_->Resolve(tween.slot_, tween.generation_)) {
    manager_->AddToSequence(slot_, tween.slot_, s->duration);
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  auto* s = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  if (s && tween.manager_ == manager_ && manager_->Resolve(tween.slot_, tween.generation_)) {
    // Appending A (1 s) and B (0.5 s) puts B at 1; joining C (2 s) then starts C at 1 as well and
    // lengthens the sequence from 1.5 to 3.
    manager_->AddToSequence(slot_, tween.slot_, manager_->extra(slot_).lastInsertAt);
  }
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
  auto* s = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  if (s && tween.manager_ == manager_ && manager_->Resolve(tween.slot_, tween.generation_)) {
    manager_->AddToSequence(slot_, tween.slot_, std::max(atPosition, 0.0f));
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    if (seconds > 0.0f && !(s->flags & TweenManager::kStarted)) {
      s->duration += seconds;
      s->invDuration = 1.0f / s->duration;
    }
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = manager_ ? manager_->Resolve(slot_, generation_) : nullptr) {
    if (seconds > 0.0f && !(s->flags & TweenManager::kStarted)) {
      for (TweenManager::Child& child : manager_->extra(slot_).children)
        child.at += seconds;
      // The join point moves with the children; otherwise a later Join would start `seconds` too
      // early.
      manager_->extra(slot_).lastInsertAt += seconds;
      s->duration += seconds;
      s->invDuration = 1.0f / s->duration;
    }
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  auto* s = manager_ ? manager_->Resolve(slot_, generation_) : nullptr;
  if (!s) return *this;
  return InsertCallback(s->duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
  if (!manager_ || !manager_->Resolve(slot_, generation_)) return *this;
  // A callback is a zero-length tween: GoTo completes it when the timeline first reaches its
  // start, which queues the function.
  Tween t = manager_->Create(TweenKind::Callback, nullptr, nullptr, Vector4(0.0f), 0.0f);
  t.OnComplete(std::move(callback));
  const float keep = manager_->extra(slot_).lastInsertAt;
  manager_->AddToSequence(slot_, t.slot_, std::max(atPosition, 0.0f));
  manager_->extra(slot_).lastInsertAt = keep;  // callbacks don't move the join point
  return *this;
}

}  // namespace platform

/*
 * Keeps tweens in reusable slots and advances them when OnAfterUpdate runs. Simple float tweens
 * run in the lane, started ones inside their first loop take a short path, and the rest go through
 * GoTo, which handles starting, loops, completion and sequences. Callbacks are queued on the way
 * and run by DrainCallbacks after the values have been written; Compact then frees the slots of
 * ended tweens. That order has to stay, because freeing a slot raises its generation and a queued
 * callback would no longer find its tween.
 */
#include "platform/tween/tween_manager.h"

#include <cmath>
#include <limits>

#include "platform/animation/animation_curve.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Frame times summed in float drift; an end this close counts as reached.
constexpr float kTimeEpsilon = 1e-5f;

Quaternion ToQuat(const Vector4& v) {
  return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 FromQuat(const Quaternion& q) {
  return Vector4(q.x, q.y, q.z, q.w);
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {}

TweenManager::~TweenManager() {
  for (uint32_t s = 0; s < slots_; ++s) {
    Core& c = core(s);
    if (c.life) {
      c.life->Release();
      c.life = nullptr;
    }
  }
}

uint32_t TweenManager::Allocate() {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    // Storage grows by whole chunks, so a Core or Extra keeps its address when more tweens are
    // created; DrainCallbacks holds a pointer across a callback and depends on that. The mask test
    // needs kChunk to be a power of two.
    if ((slots_ & (kChunk - 1)) == 0) {
      coreChunks_.push_back(std::make_unique<Core[]>(kChunk));
      extraChunks_.push_back(std::make_unique<Extra[]>(kChunk));
    }
    slot = slots_++;
  }
  Core& c = core(slot);
  // Core is reset as a whole, Extra field by field: its generation has to survive reuse of the
  // slot, or old handles would match the new tween.
  c = Core{};
  c.flags = kUsed;
  Extra& x = extra(slot);
  x.loops = 1;
  x.lastLoop = -1;
  x.delay = 0.0f;
  x.loopType = LoopType::Restart;
  return slot;
}

void TweenManager::Release(uint32_t slot) {
  Core& c = core(slot);
  if (!(c.flags & kUsed)) return;
  Extra& x = extra(slot);
  for (const Child& child : x.children)
    Release(child.slot);
  if (c.life) c.life->Release();
  c.life = nullptr;
  c.target = nullptr;
  c.flags = 0;
  // From here on, handles and queued callbacks with the old generation fail in Resolve.
  ++x.generation;
  x.onComplete = nullptr;
  x.onStart = nullptr;
  x.onUpdate = nullptr;
  x.setter = nullptr;
  x.curve.reset();
  x.children.clear();  // keeps its capacity for the next sequence in this slot
  x.lastInsertAt = 0.0f;
  x.targetObject = nullptr;
  free_.push_back(slot);
}

TweenManager::Core* TweenManager::Resolve(uint32_t slot, uint32_t generation) {
  if (slot >= slots_) return nullptr;
  Core& c = core(slot);
  return (c.flags & kUsed) && extra(slot).generation == generation ? &c : nullptr;
}

const TweenManager::Core* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_) return nullptr;
  const Core& c = core(slot);
  return (c.flags & kUsed) && extra(slot).generation == generation ? &c : nullptr;
}

// `target` is untyped and has to match `kind`, since Begin and Apply cast it by kind. With an
// owner, the life block tells when the object is destroyed; without one, the target must outlive
// the tween.
Tween TweenManager::Create(TweenKind kind, void* target, const Object* owner, const Vector4& end,
                           float duration) {
  const uint32_t slot = Allocate();
  Core& c = core(slot);
  c.kind = kind;
  c.target = target;
  c.to = end.x;
  extra(slot).end = end;
  if (!(duration >= 0.0f)) {
    DebugLog::LogWarning("Tween: negative or invalid duration, using 0");
    duration = 0.0f;
  }
  c.duration = duration;
  c.invDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
  if (owner) {
    c.life = owner->life();
    c.life->Retain();
  }
  Extra& x = extra(slot);
  x.goal = end;
  x.targetObject = owner;
  if (kind == TweenKind::Sequence || kind == TweenKind::Callback) c.flags |= kSlow;
  List(slot);
  return Tween(this, slot, x.generation);
}

Tween TweenManager::CreateSetter(float from, float to, float duration,
                                 std::function<void(float)> setter) {
  Tween t = Create(TweenKind::FloatSetter, nullptr, nullptr, Vector4(to, 0, 0, 0), duration);
  extra(t.slot_).start = Vector4(from, 0, 0, 0);
  extra(t.slot_).setter = std::move(setter);
  return t;
}

Tween TweenManager::CreateRotation(bool local, void* transform, const Object* owner,
                                   const Vector3& euler, float duration, RotateMode mode) {
  Tween t = Create(local ? TweenKind::LocalRotation : TweenKind::Rotation, transform, owner,
                   Vector4(euler, 0.0f), duration);
  if (mode == RotateMode::FastBeyond360) core(t.slot_).flags |= kBeyond360;
  return t;
}

Sequence TweenManager::CreateSequence() {
  Tween t = Create(TweenKind::Sequence, nullptr, nullptr, Vector4(0.0f), 0.0f);
  return Sequence(this, t.slot_, t.generation_);
}

// Room the tween takes in a sequence: delay 0.2, duration 0.5 and 2 loops give 1.2. The delay
// counts once, before the first loop; -1 stands for endless.
float TweenManager::TotalLength(uint32_t slot) const {
  const Extra& x = extra(slot);
  if (x.loops < 0) return -1.0f;
  return x.delay + core(slot).duration * static_cast<float>(x.loops);
}

// Captures start values when the tween first runs, not when it is created, so a tween that follows
// another on the same target starts from where that one left it. Later loops reuse these values,
// as Rewind leaves kStarted set.
void TweenManager::Begin(uint32_t slot) {
  Core& c = core(slot);
  c.flags |= kStarted;
  Extra& x = extra(slot);
  const bool relative = (c.flags & kRelative) != 0;
  auto* t = static_cast<Transform*>(c.target);
  switch (c.kind) {
    case TweenKind::FloatPointer:
      c.from = *static_cast<float*>(c.target);
      if (relative) c.to = c.from + x.goal.x;
      return;
    case TweenKind::FloatSetter:
    case TweenKind::Sequence:
    case TweenKind::Callback:
      break;
    case TweenKind::Position:
      x.start = Vector4(t->position(), 0.0f);
      break;
    case TweenKind::LocalPosition:
      x.start = Vector4(t->localPosition(), 0.0f);
      break;
    case TweenKind::Scale:
      x.start = Vector4(t->localScale(), 0.0f);
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const Quaternion from = c.kind == TweenKind::Rotation ? t->rotation() : t->localRotation();
      if (c.flags & kBeyond360) {
        // Euler angles are kept as plain numbers so that full turns survive: from 0 to 360, half
        // way is 180. As quaternions both ends are the same orientation and nothing would turn.
        x.start = Vector4(math::ToEuler(from), 0.0f);
        x.end = relative ? x.start + x.goal : x.goal;
      } else {
        const Quaternion to =
            relative ? from * math::Euler(Vector3(x.goal)) : math::Euler(Vector3(x.goal));
        x.start = FromQuat(from);
        x.end = FromQuat(to);
      }
      return;
    }
    case TweenKind::GraphicColor:
      x.start = static_cast<Graphic*>(c.target)->color.ToVector();
      break;
    case TweenKind::GraphicAlpha:
      x.start.x = static_cast<Graphic*>(c.target)->color.a;
      break;
    case TweenKind::GroupAlpha:
      x.start.x = static_cast<CanvasGroup*>(c.target)->alpha;
      break;
    case TweenKind::AnchorPosition: {
      const Vector2 p = static_cast<RectTransform*>(c.target)->anchoredPosition;
      x.start = Vector4(p, 0.0f, 0.0f);
      break;
    }
  }
  if (relative) x.end = x.start + x.goal;
}

// `e` may lie outside 0 to 1 with back, elastic or custom curves, so the blend is not clamped and
// rotations use SlerpUnclamped. FloatPointer needs Core alone: from 2 to 6 at 0.25 writes 3.
void TweenManager::Apply(Core& c, uint32_t slot, float e) {
  if (c.kind == TweenKind::FloatPointer) {
    *static_cast<float*>(c.target) = c.from + (c.to - c.from) * e;
    return;
  }
  const Extra& x = extra(slot);
  const Vector4 v = x.start + (x.end - x.start) * e;
  switch (c.kind) {
    case TweenKind::FloatPointer:
      break;
    case TweenKind::FloatSetter:
      if (x.setter) x.setter(v.x);
      break;
    case TweenKind::Position:
      static_cast<Transform*>(c.target)->SetPosition(Vector3(v));
      break;
    case TweenKind::LocalPosition:
      static_cast<Transform*>(c.target)->SetLocalPosition(Vector3(v));
      break;
    case TweenKind::Scale:
      static_cast<Transform*>(c.target)->SetLocalScale(Vector3(v));
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      Quaternion q;
      if (c.flags & kBeyond360) {
        q = math::Euler(Vector3(v));
      } else {
        q = math::SlerpUnclamped(ToQuat(x.start), ToQuat(x.end), e);
      }
      auto* t = static_cast<Transform*>(c.target);
      if (c.kind == TweenKind::Rotation) {
        t->SetRotation(q);
      } else {
        t->SetLocalRotation(q);
      }
      break;
    }
    case TweenKind::GraphicColor:
      static_cast<Graphic*>(c.target)->color = Color::FromVector(v);
      break;
    case TweenKind::GraphicAlpha:
      static_cast<Graphic*>(c.target)->color.a = v.x;
      break;
    case TweenKind::GroupAlpha:
      static_cast<CanvasGroup*>(c.target)->alpha = v.x;
      break;
    case TweenKind::AnchorPosition:
      static_cast<RectTransform*>(c.target)->anchoredPosition = Vector2(v.x, v.y);
      break;
    case TweenKind::Sequence:
    case TweenKind::Callback:
      break;
  }
}

// Callbacks wait here because they may create or kill tweens while the lists are being walked. The
// generation lets DrainCallbacks drop an entry whose slot was freed meanwhile.
void TweenManager::Queue(uint32_t slot, Call call) {
  pending_.push_back({slot, extra(slot).generation, call});
}

// Puts a tween at an absolute time. `position` includes the delay, the core's position does not:
// with a delay of 0.5, position 0.7 gives a local time of 0.2. A finished child of a sequence may
// be visited again and then writes its value once more.
void TweenManager::GoTo(uint32_t slot, float position) {
  Core& c = core(slot);
  if (c.flags & kKilled) return;
  if (c.life && !c.life->target) {
    c.flags |= kKilled;  // its target is gone: no callbacks, nothing applied
    compact_ = true;
    return;
  }
  Extra& x = extra(slot);
  if (position < x.delay) {
    if (!(c.flags & kStarted)) return;
    position = x.delay;
  }
  if (!(c.flags & kStarted)) {
    Begin(slot);
    if (extra(slot).onStart) Queue(slot, Call::Start);
  }
  const float local = position - x.delay;
  c.position = local;
  const float dur = c.duration;
  int loop = 0;
  float within = 0.0f;
  bool done = false;
  // Zero length: a finite tween goes straight to its last loop and completes, an endless one stays
  // in loop 0 and never does. The ratio becomes 1, so the end value is applied unless that loop
  // runs backwards.
  if (dur <= 0.0f) {
    loop = x.loops > 0 ? x.loops - 1 : 0;
    done = x.loops >= 0;
  } else if (x.loops < 0) {
    loop = static_cast<int>(std::floor(local / dur));
    within = local - static_cast<float>(loop) * dur;
  } else if (local >= dur * static_cast<float>(x.loops) - kTimeEpsilon) {
    // Three loops of 0.5 complete from about 1.49999 on. `within` is set to the full duration so
    // that the last value is exact and not a step short.
    done = true;
    loop = x.loops - 1;
    within = dur;
  } else {
    loop = static_cast<int>(std::floor(local / dur));
    within = local - static_cast<float>(loop) * dur;
  }
  const bool backwards = x.loopType == LoopType::Yoyo && (loop & 1) != 0;
  float ratio = dur > 0.0f ? within * c.invDuration : 1.0f;
  if (ratio > 1.0f) ratio = 1.0f;
  // Yoyo flips odd loops: with duration 1, time 1.25 is loop 1 at ratio 0.25, played as 0.75. With
  // two loops it therefore ends on the start value.
  if (backwards) ratio = 1.0f - ratio;

  if (c.kind == TweenKind::Sequence) {
    if (x.lastLoop >= 0 && loop != x.lastLoop) {
      // Finish the loop that was running, so what sits at its end (callbacks included)
      // happens before the next loop starts.
      const bool wasBackwards = x.loopType == LoopType::Yoyo && (x.lastLoop & 1) != 0;
      SequenceGoTo(slot, wasBackwards ? 0.0f : dur, false, wasBackwards);
    }
    // A backwards loop starts where the forward one ended, so it needs no rewind. Loops jumped
    // over within one step are not played, only the one that was running and the new one.
    const bool restarted = x.lastLoop >= 0 && loop != x.lastLoop && !backwards;
    x.lastLoop = loop;
    SequenceGoTo(slot, ratio * dur, restarted, backwards);
  } else if (c.kind != TweenKind::Callback) {
    x.lastLoop = loop;
    float eased;
    if (c.ease == Ease::Custom) {
      const AnimationCurve* curve = extra(slot).curve.get();
      eased = curve ? curve->Evaluate(ratio) : ratio;
    } else {
      eased = EaseValue(c.ease, ratio);
    }
    Apply(c, slot, eased);
  }
  if (extra(slot).onUpdate) Queue(slot, Call::Update);
  // Completion is queued once, however often a finished child is visited; Rewind clears the flag
  // so that it can fire again in a later loop.
  if (done && !(c.flags & kComplete)) {
    c.flags |= kComplete;
    compact_ = true;
    if (extra(slot).onComplete) Queue(slot, Call::Complete);
  }
}

void TweenManager::SequenceGoTo(uint32_t slot, float time, bool restarted, bool backwards) {
  const std::vector<Child>& children = extra(slot).children;
  if (restarted) {
    // Back to the start: undo the children latest first, so shared targets end up at the
    // values the first children started from.
    for (size_t i = children.size(); i-- > 0;)
      Rewind(children[i].slot);
  }
  if (!backwards) {
    // Finished children are visited too and write their end value again, so of several on one
    // target the last one reached in this order wins. The order also lets a child that starts now
    // read its start value after those added before it have been applied.
    for (const Child& child : children) {
      const float local = time - child.at;
      if (local >= 0.0f) GoTo(child.slot, local);
    }
  } else {
    for (size_t i = children.size(); i-- > 0;) {
      const float local = time - children[i].at;
      // Playing back, a step can pass a child's start; a started child is then set to time 0
      // instead of staying a little way in.
      if (local >= 0.0f || (core(children[i].slot).flags & kStarted)) {
        GoTo(children[i].slot, std::max(local, 0.0f));
      }
    }
  }
}

void TweenManager::Rewind(uint32_t slot) {
  Core& c = core(slot);
  if (c.kind == TweenKind::Sequence) {
    const std::vector<Child>& children = extra(slot).children;
    for (size_t i = children.size(); i-- > 0;)
      Rewind(children[i].slot);
  } else if (c.kind != TweenKind::Callback && (c.flags & kStarted) && !(c.flags & kKilled) &&
             !(c.life && !c.life->target)) {
    Apply(c, slot, 0.0f);
  }
  c.flags &= static_cast<uint16_t>(~kComplete);
  extra(slot).lastLoop = -1;
}

void TweenManager::DrainCallbacks() {
  // Reached when a callback kills a tween: the outer loop reads the queue's size on each pass and
  // runs the new entries too.
  if (draining_) return;
  draining_ = true;
  // Callbacks may queue more (a kill with completion); run until the queue is empty.
  for (size_t i = 0; i < pending_.size(); ++i) {
    const Pending p = pending_[i];
    Core* c = Resolve(p.slot, p.generation);
    if (!c) continue;
    Extra& x = extra(p.slot);
    // Copied: the callback may kill or reuse its own tween.
    std::function<void()>* fn = nullptr;
    switch (p.call) {
      case Call::Start:
        fn = &x.onStart;
        break;
      case Call::Update:
        // Updates are dropped after a kill, but Complete is not: KillSlot sets kKilled right after
        // GoTo has queued it.
        if (c->flags & kKilled) continue;
        fn = &x.onUpdate;
        break;
      case Call::Complete:
        fn = &x.onComplete;
        break;
    }
    if (fn && *fn) {
      // Moved out while it runs (the callback may kill or reuse its own tween), and put
      // back for loops that call it again.
      std::function<void()> call = std::move(*fn);
      *fn = nullptr;
      call();
      // Not put back over a function that the callback has just set, nor into a slot that now
      // holds another tween.
      if (Resolve(p.slot, p.generation) && !*fn) *fn = std::move(call);
    }
  }
  pending_.clear();
  draining_ = false;
}

void TweenManager::KillSlot(uint32_t slot, bool complete) {
  // A killed tween must not stay in the lane, where it would go on being advanced and Compact
  // would not free it.
  LeaveLane(slot);
  Core& c = core(slot);
  if (c.flags & (kKilled | kInSequence)) return;
  if (complete && !(c.flags & kComplete)) {
    Extra& x = extra(slot);
    if (x.loops < 0) {
      // Infinite loops complete at the end of the loop they are in.
      const float local = std::max(c.position, 0.0f);
      // At 2.3 with duration 1 the tween is in its third loop: floor(2.3) + 1 makes 3 loops, so it
      // ends at 3.
      x.loops = c.duration > 0.0f ? static_cast<int>(std::floor(local / c.duration)) + 1 : 1;
    }
    GoTo(slot, std::numeric_limits<float>::max());
  }
  c.flags |= kKilled;
  compact_ = true;
  if (!updating_) DrainCallbacks();
}

void TweenManager::List(uint32_t slot) {
  Core& c = core(slot);
  if (c.flags & kListed) return;
  c.flags |= kListed;
  active_.push_back(slot);
}

// Moves a started float tween into the lane while it is inside its first loop. The lane's loop
// checks neither flags nor owner, so a tween that needs such a check has to be refused here or
// taken out by LeaveLane.
void TweenManager::TryEnterLane(uint32_t slot) {
  Core& c = core(slot);
  constexpr uint16_t kNotPlain =
      kKilled | kInSequence | kComplete | kPaused | kSlow | kUnscaled | kInLane;
  if (c.kind != TweenKind::FloatPointer || c.life || (c.flags & kNotPlain) ||
      !(c.flags & kStarted) || c.position < 0.0f || c.position >= c.duration - kTimeEpsilon) {
    return;
  }
  c.lane = static_cast<int32_t>(lane_.size());
  c.flags |= kInLane;
  lane_.target.push_back(static_cast<float*>(c.target));
  lane_.from.push_back(c.from);
  lane_.to.push_back(c.to);
  lane_.position.push_back(c.position);
  lane_.end.push_back(c.duration - kTimeEpsilon);
  lane_.invDuration.push_back(c.invDuration);
  lane_.ease.push_back(c.ease);
  lane_.slot.push_back(slot);
  compact_ = true;  // its entry in the active list goes
}

// Fills the hole with the last entry and corrects that tween's stored index: with 5 entries,
// removing 1 puts entry 4 there. Position and easing go back to the core, and the tween returns to
// the active list.
void TweenManager::LeaveLane(uint32_t slot) {
  Core& c = core(slot);
  if (!(c.flags & kInLane)) return;
  const size_t i = static_cast<size_t>(c.lane);
  c.position = lane_.position[i];
  c.ease = lane_.ease[i];
  c.flags &= static_cast<uint16_t>(~kInLane);
  c.lane = -1;
  const size_t last = lane_.size() - 1;
  if (i != last) {
    lane_.target[i] = lane_.target[last];
    lane_.from[i] = lane_.from[last];
    lane_.to[i] = lane_.to[last];
    lane_.position[i] = lane_.position[last];
    lane_.end[i] = lane_.end[last];
    lane_.invDuration[i] = lane_.invDuration[last];
    lane_.ease[i] = lane_.ease[last];
    lane_.slot[i] = lane_.slot[last];
    core(lane_.slot[i]).lane = static_cast<int32_t>(i);
  }
  lane_.target.pop_back();
  lane_.from.pop_back();
  lane_.to.pop_back();
  lane_.position.pop_back();
  lane_.end.pop_back();
  lane_.invDuration.pop_back();
  lane_.ease.pop_back();
  lane_.slot.pop_back();
  List(slot);
}

void TweenManager::OnAfterUpdate(float deltaTime) {
  updating_ = true;
  const float scaled = deltaTime;
  const float unscaled = world_.clock().unscaledDeltaTime;
  // Tweens leaving the lane below join the list already advanced for this frame.
  const size_t n = active_.size();
  // The float lane first, as a tight loop over plain arrays; what finishes its loop there
  // leaves the lane afterwards, latest first, for the general path.
  {
    const size_t count = lane_.size();
    float* const position = lane_.position.data();
    const float* const end = lane_.end.data();
    const float* const inv = lane_.invDuration.data();
    const float* const from = lane_.from.data();
    const float* const to = lane_.to.data();
    const Ease* const ease = lane_.ease.data();
    float* const* const target = lane_.target.data();
    for (size_t i = 0; i < count; ++i) {
      const float p = position[i] + scaled;
      position[i] = p;
      if (p < end[i]) {
        const float e = EaseValue(ease[i], p * inv[i]);
        *target[i] = from[i] + (to[i] - from[i]) * e;
      } else {
        finished_.push_back(static_cast<uint32_t>(i));
      }
    }
    // The order matters because LeaveLane fills the hole with the last entry: if 1 and 4 of five
    // have finished, 4 goes first and entry 3 then moves to 1. In rising order, index 4 would no
    // longer exist after the first removal.
    for (size_t k = finished_.size(); k-- > 0;) {
      const size_t i = finished_[k];
      const uint32_t slot = lane_.slot[i];
      const float p = lane_.position[i];
      LeaveLane(slot);  // the last entry moves into place i
      GoTo(slot, p + extra(slot).delay);
    }
    finished_.clear();
  }
  constexpr uint16_t kFastMask =
      kStarted | kKilled | kInSequence | kComplete | kPaused | kSlow | kUnscaled | kInLane;
  // Plain locals: stores through tween targets can't make the compiler reload these.
  const std::unique_ptr<Core[]>* const chunks = coreChunks_.data();
  for (size_t k = 0; k < n; ++k) {
    const uint32_t slot = active_[k];
    Core& c = chunks[slot >> kChunkBits][slot & (kChunk - 1)];
    if ((c.flags & kFastMask) == kStarted && !c.life) {
      // Common case: a started plain tween without an owner inside its first loop.
      const float local = c.position + scaled;
      c.position = local;
      if (local >= 0.0f && local < c.duration - kTimeEpsilon) {
        const float e = EaseValue(c.ease, local * c.invDuration);
        if (c.kind == TweenKind::FloatPointer) {
          *static_cast<float*>(c.target) = c.from + (c.to - c.from) * e;
        } else {
          Apply(c, slot, e);
        }
      } else if (local >= 0.0f) {
        GoTo(slot, local + extra(slot).delay);
      }
      continue;
    }
    if (c.flags & (kKilled | kInSequence | kComplete | kPaused | kInLane)) continue;
    if (c.life && !c.life->target) {
      c.flags |= kKilled;
      compact_ = true;
      continue;
    }
    c.position += (c.flags & kUnscaled) ? unscaled : scaled;
    const float local = c.position;
    // Still in its delay. Time beyond the delay is kept: a delay of 0.1 and a frame of 0.25 start
    // the tween at 0.15.
    if (local < 0.0f) continue;
    if ((c.flags & (kSlow | kStarted)) == kStarted && local < c.duration - kTimeEpsilon) {
      Apply(c, slot, EaseValue(c.ease, local * c.invDuration));
      continue;
    }
    GoTo(slot, local + extra(slot).delay);
    TryEnterLane(slot);
  }
  DrainCallbacks();
  if (compact_) Compact();
  updating_ = false;
}

// Ended tweens give up their slots here, after the walk over the lists, so a slot is not reused in
// the middle of an update.
void TweenManager::Compact() {
  compact_ = false;
  size_t out = 0;
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t slot = active_[k];
    const Core& c = core(slot);
    // A child is released with its sequence, possibly earlier in this same pass while its own
    // entry was still listed.
    if (!(c.flags & kUsed)) continue;
    if (c.flags & (kInSequence | kInLane)) {
      // With kListed still set, List would refuse a tween that later leaves the lane, and it would
      // stop running.
      core(slot).flags &= static_cast<uint16_t>(~kListed);
      continue;
    }
    if (c.flags & (kKilled | kComplete)) {
      Release(slot);
      continue;
    }
    active_[out++] = slot;
  }
  active_.resize(out);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t slot = active_[k];
    const Core& c = core(slot);
    // Tweens inside a sequence are passed over, as KillSlot would ignore them. The index loop
    // allows active_ to grow when a completion callback creates tweens.
    if (c.flags & (kKilled | kInSequence | kComplete)) continue;
    if (extra(slot).targetObject != target) continue;
    KillSlot(slot, complete);
    ++killed;
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  // Lane tweens normally have no entry in the active list, so they go back there first for the
  // loop below to find. Taking the last one each time avoids moving entries.
  while (lane_.size() > 0)
    LeaveLane(lane_.slot.back());
  int killed = 0;
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t slot = active_[k];
    if (core(slot).flags & (kKilled | kInSequence | kComplete)) continue;
    KillSlot(slot, complete);
    ++killed;
  }
  return killed;
}

int TweenManager::activeCount() const {
  int count = static_cast<int>(lane_.size());
  for (uint32_t slot : active_) {
    // kInLane is left out because the lane's size already counts those tweens, even while an old
    // list entry waits for Compact.
    if (!(core(slot).flags & (kKilled | kInSequence | kComplete | kInLane))) ++count;
  }
  return count;
}

bool TweenManager::AddToSequence(uint32_t sequence, uint32_t child, float at) {
  Core& s = core(sequence);
  Core& c = core(child);
  if (sequence == child || (c.flags & (kInSequence | kStarted | kKilled | kComplete)) ||
      (s.flags & (kStarted | kKilled))) {
    DebugLog::LogWarning("Sequence: a tween that already runs, is nested or ended can't be added");
    return false;
  }
  if (extra(child).loops < 0) {
    DebugLog::LogWarning("Sequence: a nested tween can't loop forever; it plays once");
    extra(child).loops = 1;
  }
  // From now on the child gets its time from the sequence; the update loop skips it.
  c.flags |= kInSequence;
  compact_ = true;
  Extra& x = extra(sequence);
  x.children.push_back({child, at});
  x.lastInsertAt = at;
  const float end = at + TotalLength(child);
  // A child can lengthen the sequence but not shorten it: placed at 1 in a 2 s sequence, a length
  // of 0.5 leaves 2 and a length of 1.5 makes it 2.5.
  if (end > s.duration) {
    s.duration = end;
    s.invDuration = end > 0.0f ? 1.0f / end : 0.0f;
  }
  return true;
}

}  // namespace platform

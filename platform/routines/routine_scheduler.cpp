#include "platform/routines/routine_scheduler.h"

#include <algorithm>

#include "platform/core/debug_log.h"
#include "platform/scene/component.h"

namespace platform {

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    DebugLog::LogError("Routine ended by an unknown exception");
  }
}

bool RoutineHandle::IsRunning() const {
  return scheduler_ && scheduler_->IsRunning(*this);
}

void RoutineHandle::Stop() {
  if (scheduler_) scheduler_->Stop(*this);
  *this = RoutineHandle();
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const {
  waiting.promise().scheduler->QueueJoin(waiting.promise().slot, *this);
}

bool Routine::Awaiter::await_suspend(Routine::Handle waiting) {
  RoutineScheduler* s = waiting.promise().scheduler;
  started = s->Start(std::move(routine), s->OwnerOf(waiting.promise().slot));
  if (!started.IsRunning()) return false;  // finished in its first step: go on at once
  s->QueueJoin(waiting.promise().slot, started);
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler* s = h.promise().scheduler;
  s->QueueSeconds(h.promise().slot, s->clock().time + static_cast<double>(seconds), false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineScheduler* s = h.promise().scheduler;
  s->QueueSeconds(h.promise().slot, s->clock().unscaledTime + static_cast<double>(seconds), true);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->QueueFixed(h.promise().slot);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->QueueEndOfFrame(h.promise().slot);
}

void detail::QueueCondition(Routine::Handle h, bool (*test)(const void*), const void* ctx) {
  h.promise().scheduler->QueueCondition(h.promise().slot, test, ctx);
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

uint32_t RoutineScheduler::Allocate(Routine::Handle frame, Component* owner) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    owners_.push_back(nullptr);
  }
  Slot& s = slots_[slot];
  s.frame = frame;
  owners_[slot] = owner;
  s.running = 0;
  s.stopRequested = false;
  s.used = true;
  ++active_;
  return slot;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle frame = routine.Release();
  if (!frame) return {};
  const uint32_t slot = Allocate(frame, owner);
  frame.promise().scheduler = this;
  frame.promise().slot = slot;
  frame.promise().generation = slots_[slot].generation;
  const RoutineHandle handle(this, slot, slots_[slot].generation);
  if (owner) {
    auto& owned = owner->routines_;
    if (owned.size() == owned.capacity()) {
      std::erase_if(owned, [](const RoutineHandle& r) { return !r.IsRunning(); });
    }
    owned.push_back(handle);
  }
  Resume(slot);
  return IsRunning(handle) ? handle : RoutineHandle();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& h) const {
  if (h.scheduler_ != this || h.slot_ >= slots_.size()) return false;
  const Slot& s = slots_[h.slot_];
  return s.used && s.generation == h.generation_ && !s.stopRequested;
}

Component* RoutineScheduler::OwnerOf(uint32_t slot) const {
  return slot < owners_.size() ? owners_[slot] : nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  if (!IsRunning(h)) return;
  Slot& s = slots_[h.slot_];
  if (s.running > 0) {
    // Its frame is on the stack: end it once it next suspends.
    s.stopRequested = true;
    return;
  }
  Finish(h.slot_);
}

void RoutineScheduler::StopAllOwnedBy(Component* owner) {
  if (!owner) return;
  // Stopping may wake joiners that start new routines for the same owner.
  while (!owner->routines_.empty()) {
    std::vector<RoutineHandle> handles;
    handles.swap(owner->routines_);
    for (const RoutineHandle& h : handles)
      Stop(h);
  }
}

void RoutineScheduler::StopAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].used && slots_[i].running == 0) Finish(i);
  }
}

void RoutineScheduler::Finish(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.used) return;
  const uint32_t generation = s.generation;
  Routine::Handle frame = s.frame;
  s.used = false;
  s.frame = {};
  owners_[slot] = nullptr;
  s.stopRequested = false;
  ++s.generation;
  --active_;
  freeSlots_.push_back(slot);
  frame.destroy();

  // Wake routines that were waiting for this one.
  if (joins_.empty()) return;
  joinScratch_.clear();
  for (size_t i = 0; i < joins_.size();) {
    if (joins_[i].targetSlot == slot && joins_[i].targetGeneration == generation) {
      joinScratch_.push_back(joins_[i]);
      joins_[i] = joins_.back();
      joins_.pop_back();
    } else {
      ++i;
    }
  }
  if (joinScratch_.empty()) return;
  const std::vector<Join> waking = joinScratch_;
  for (const Join& j : waking) {
    if (j.waitingSlot < slots_.size() && slots_[j.waitingSlot].used &&
        slots_[j.waitingSlot].generation == j.waitingGeneration &&
        slots_[j.waitingSlot].running == 0) {
      Resume(j.waitingSlot);
    }
  }
}

RoutineScheduler::Entry RoutineScheduler::MakeEntry(uint32_t slot, int64_t stamp) const {
  return Entry{slot, slots_[slot].generation, stamp, 0.0, nullptr, nullptr, false};
}

void RoutineScheduler::QueueSeconds(uint32_t slot, double wakeTime, bool realtime) {
  Entry e = MakeEntry(slot, clock_.frameCount);
  e.wakeTime = wakeTime;
  e.realtime = realtime;
  seconds_.push_back(e);
}

void RoutineScheduler::QueueFixed(uint32_t slot) {
  fixed_.push_back(Wait{slot, slots_[slot].generation, clock_.fixedStepCount});
}

void RoutineScheduler::QueueEndOfFrame(uint32_t slot) {
  // Queued during the end-of-frame pass itself: wait for the next frame's end.
  endOfFrame_.push_back(Wait{slot, slots_[slot].generation,
                             inEndOfFrame_ ? clock_.frameCount : clock_.frameCount - 1});
}

void RoutineScheduler::QueueCondition(uint32_t slot, bool (*test)(const void*), const void* ctx) {
  Entry e = MakeEntry(slot, clock_.frameCount);
  e.test = test;
  e.ctx = ctx;
  conditions_.push_back(e);
}

void RoutineScheduler::QueueJoin(uint32_t waitingSlot, const RoutineHandle& target) {
  joins_.push_back(
      Join{waitingSlot, slots_[waitingSlot].generation, target.slot_, target.generation_});
}

void RoutineScheduler::RunWaits(std::vector<Wait>& queue, std::vector<Wait>& running, int64_t now) {
  if (queue.empty()) return;
  running.clear();
  running.swap(queue);
  const size_t n = running.size();
  for (size_t i = 0; i < n; ++i) {
    // The slots and frames of the routines a few entries ahead are fetched meanwhile.
    if (i + 8 < n) __builtin_prefetch(&slots_[running[i + 8].slot]);
    const Wait& e = running[i];
    if (!Current(e)) continue;
    if (e.stamp >= now) {
      queue.push_back(e);  // queued during this very pass: its turn comes next time
      continue;
    }
    Resume(e.slot);
  }
}

void RoutineScheduler::RunFixedStep() {
  RunWaits(fixed_, waitScratch_, clock_.fixedStepCount);
}

void RoutineScheduler::RunAfterUpdate() {
  const int64_t frame = clock_.frameCount;
  RunWaits(nextFrame_, waitScratch_, frame);
  if (!seconds_.empty()) {
    scratch_.clear();
    scratch_.swap(seconds_);
    for (const Entry& e : scratch_) {
      if (!Current(e)) continue;
      const double now = e.realtime ? clock_.unscaledTime : clock_.time;
      if (e.stamp >= frame || now < e.wakeTime) {
        seconds_.push_back(e);
        continue;
      }
      Resume(e.slot);
    }
  }
  if (!conditions_.empty()) {
    scratch_.clear();
    scratch_.swap(conditions_);
    for (const Entry& e : scratch_) {
      if (!Current(e)) continue;
      if (e.stamp >= frame || !e.test(e.ctx)) {
        conditions_.push_back(e);
        continue;
      }
      Resume(e.slot);
    }
  }
}

void RoutineScheduler::RunEndOfFrame() {
  inEndOfFrame_ = true;
  RunWaits(endOfFrame_, waitScratch_, clock_.frameCount);
  inEndOfFrame_ = false;
}

}  // namespace platform

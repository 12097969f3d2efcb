/*
 * Starts coroutine routines, parks each on the list for what it awaits, resumes it when due and
 * frees its frame at the end. The await_suspend methods find the scheduler through the promise,
 * and the Queue methods set the wait kind and append to a list. A pass walks a list split off from
 * that queue, so new waits collect separately. BeginFrame must come before RunAfterUpdate to
 * release the next-frame waits. Handles pair a slot index with a generation to tell a live routine
 * from one that ended. Finish unqueues and unlinks a routine, destroys it and wakes its joiners.
 */
#include "platform/routines/routine_scheduler.h"

#include <algorithm>

#include "platform/core/debug_log.h"
#include "platform/core/small_object_pool.h"

namespace platform {

void* Routine::promise_type::operator new(std::size_t size) {
  return SmallObjectPool::Allocate(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  SmallObjectPool::Free(p, size);
}

void Routine::promise_type::unhandled_exception() noexcept {
  // return_void() doesn't run on this path, so the flag that ends the routine is set here. The
  // bare throw raises the current exception again just to learn its type.
  stopRequested = true;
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
  waiting.promise().scheduler->QueueJoin(waiting, *this);
}

bool Routine::Awaiter::await_suspend(Routine::Handle waiting) {
  RoutineScheduler* s = waiting.promise().scheduler;
  // The child runs its first step inside Start and shares the parent's owner, so StopAllOwnedBy
  // reaches both.
  started = s->Start(std::move(routine), s->OwnerOf(waiting.promise().slot));
  if (!started.IsRunning()) return false;  // finished in its first step: go on at once
  s->QueueJoin(waiting, started);
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler* s = h.promise().scheduler;
  // Wake times are absolute: 0.5 seconds asked for at time 10.0 wakes at 10.5.
  s->QueueSeconds(h, s->clock().time + static_cast<double>(seconds), false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineScheduler* s = h.promise().scheduler;
  s->QueueSeconds(h, s->clock().unscaledTime + static_cast<double>(seconds), true);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->QueueFixed(h);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->QueueEndOfFrame(h);
}

void detail::QueueCondition(Routine::Handle h, bool (*test)(const void*), const void* ctx) {
  h.promise().scheduler->QueueCondition(h, test, ctx);
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

uint32_t RoutineScheduler::Allocate(Routine::Handle frame) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // The generation of a reused slot is left as Finish raised it; resetting it would bring old
  // handles to this slot back to life.
  Slot& s = slots_[slot];
  s.frame = frame;
  s.owner = nullptr;  // linked by Start
  s.nextOwned = s.prevOwned = kNoSlot;
  s.used = true;
  ++active_;
  return slot;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner* owner) {
  // Release() moves the frame out of `routine`, whose destructor would otherwise destroy it on
  // return.
  Routine::Handle frame = routine.Release();
  if (!frame) return {};
  const uint32_t slot = Allocate(frame);
  // Scheduler and slot must be set before Resume, since waits inside the body read them.
  frame.promise().scheduler = this;
  frame.promise().slot = slot;
  const RoutineHandle handle(this, slot, slots_[slot].generation);
  if (owner) LinkOwner(slot, owner);
  Resume(frame);
  return IsRunning(handle) ? handle : RoutineHandle();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& h) const {
  if (h.scheduler_ != this || h.slot_ >= slots_.size()) return false;
  const Slot& s = slots_[h.slot_];
  // If slot 3 ended at generation 0 and was reused at 1, a handle {3, 0} fails the comparison. A
  // routine marked to stop reads as ended even while its frame exists.
  return s.used && s.generation == h.generation_ && !s.frame.promise().stopRequested;
}

RoutineOwner* RoutineScheduler::OwnerOf(uint32_t slot) const {
  return slot < slots_.size() ? slots_[slot].owner : nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  if (!IsRunning(h)) return;
  Routine::promise_type& p = slots_[h.slot_].frame.promise();
  if (OnStack(p)) {
    // Its frame is on the stack: end it once it next suspends.
    p.stopRequested = true;
    return;
  }
  Finish(h.slot_);
}

void RoutineScheduler::LinkOwner(uint32_t slot, RoutineOwner* owner) {
  // New routines go in at the head. Links are slot indexes, which stay valid when slots_ grows.
  Slot& s = slots_[slot];
  s.owner = owner;
  s.prevOwned = kNoSlot;
  s.nextOwned = owner->firstRoutine_;
  if (s.nextOwned != kNoSlot) slots_[s.nextOwned].prevOwned = slot;
  owner->firstRoutine_ = slot;
}

void RoutineScheduler::UnlinkOwner(uint32_t slot) {
  Slot& s = slots_[slot];
  // StopAllOwnedBy may have unlinked a running routine already, so the later call from Finish ends
  // here.
  if (!s.owner) return;
  if (s.prevOwned != kNoSlot) {
    slots_[s.prevOwned].nextOwned = s.nextOwned;
  } else {
    s.owner->firstRoutine_ = s.nextOwned;
  }
  if (s.nextOwned != kNoSlot) slots_[s.nextOwned].prevOwned = s.prevOwned;
  s.owner = nullptr;
  s.nextOwned = s.prevOwned = kNoSlot;
}

void RoutineScheduler::StopAllOwnedBy(RoutineOwner* owner) {
  if (!owner) return;
  // Mark them all first, so none of them is woken by the end of another.
  for (uint32_t i = owner->firstRoutine_; i != kNoSlot; i = slots_[i].nextOwned) {
    slots_[i].frame.promise().stopRequested = true;
  }
  // Then end them from the head of the list; routines that joiners start for this owner
  // meanwhile land at the head and end too.
  while (owner->firstRoutine_ != kNoSlot) {
    const uint32_t slot = owner->firstRoutine_;
    Routine::promise_type& p = slots_[slot].frame.promise();
    p.stopRequested = true;
    if (OnStack(p)) {
      // Taking it off the list lets the loop advance; the head would otherwise stay the same
      // forever.
      UnlinkOwner(slot);  // ends when it next suspends
    } else {
      Finish(slot);
    }
  }
}

void RoutineScheduler::StopAll() {
  // Keeps Finish from waking joiners that are about to be ended themselves.
  stoppingAll_ = true;
  nextFrame_.clear();
  nextFrameDue_.clear();
  fixed_.clear();
  endOfFrame_.clear();
  passScratch_.clear();
  seconds_.clear();
  timedScratch_.clear();
  conditions_.clear();
  conditionScratch_.clear();
  joins_.clear();
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].used) continue;
    Routine::promise_type& p = slots_[i].frame.promise();
    if (OnStack(p)) {
      p.stopRequested = true;
    } else {
      Finish(i);
    }
  }
  stoppingAll_ = false;
}

void RoutineScheduler::Unqueue(Routine::Handle frame) {
  auto matches = [frame](const auto& entry) {
    if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Routine::Handle>) {
      return entry == frame;
    } else {
      return entry.frame == frame;
    }
  };
  // A list a pass may be walking right now: the entry is cleared in place.
  auto clear = [&matches](auto& list) {
    for (auto& entry : list) {
      if (matches(entry)) entry = {};
    }
  };
  // A list no pass walks: the entry goes, so stops between frames never pile up.
  auto remove = [&matches](auto& list) {
    const auto it = std::find_if(list.begin(), list.end(), matches);
    if (it != list.end()) list.erase(it);
  };
  // The wait kind names the one pair of lists that can hold the frame: the queue and the list its
  // pass walks.
  switch (frame.promise().waiting) {
    case RoutineWait::None:
      break;
    case RoutineWait::NextFrame:
      remove(nextFrame_);
      clear(nextFrameDue_);
      break;
    case RoutineWait::Fixed:
      remove(fixed_);
      clear(passScratch_);
      break;
    case RoutineWait::EndOfFrame:
      remove(endOfFrame_);
      clear(passScratch_);
      break;
    case RoutineWait::Seconds:
      remove(seconds_);
      clear(timedScratch_);
      break;
    case RoutineWait::Condition:
      remove(conditions_);
      clear(conditionScratch_);
      break;
    case RoutineWait::Join:
      std::erase_if(joins_, [frame](const Join& j) { return j.waiting == frame; });
      for (Join& j : joinScratch_) {
        if (j.waiting == frame) j.waiting = {};
      }
      break;
  }
  frame.promise().waiting = RoutineWait::None;
}

void RoutineScheduler::Finish(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.used) return;
  const uint32_t generation = s.generation;
  Routine::Handle frame = s.frame;
  Unqueue(frame);
  UnlinkOwner(slot);
  // The slot is given up before the frame is destroyed, because destructors of the routine's
  // locals may call back into the scheduler and must find this routine gone.
  s.used = false;
  s.frame = {};
  ++s.generation;
  --active_;
  freeSlots_.push_back(slot);
  frame.destroy();

  // Wake routines that were waiting for this one.
  if (joins_.empty() || stoppingAll_) return;
  // Resume below can end another routine and re-enter Finish. Each call works on the tail from its
  // own `first` and cuts the list back to it, so with 2 outer entries a nested call starts at 2
  // and leaves 2.
  const size_t first = joinScratch_.size();
  for (size_t i = 0; i < joins_.size();) {
    if (joins_[i].targetSlot == slot && joins_[i].targetGeneration == generation) {
      joinScratch_.push_back(joins_[i]);
      // The last entry fills the gap, so i stays put to check it next.
      joins_[i] = joins_.back();
      joins_.pop_back();
    } else {
      ++i;
    }
  }
  // Wakes in place; a routine finished meanwhile has its entry cleared by Unqueue.
  for (size_t i = first; i < joinScratch_.size(); ++i) {
    const Routine::Handle waiting = joinScratch_[i].waiting;
    if (!waiting || waiting.promise().stopRequested || OnStack(waiting.promise())) continue;
    joinScratch_[i].waiting = {};
    Resume(waiting);
  }
  joinScratch_.resize(first);
}

void RoutineScheduler::QueueSeconds(Routine::Handle h, double wakeTime, bool realtime) {
  h.promise().waiting = RoutineWait::Seconds;
  seconds_.push_back(Timed{h, clock_.frameCount, wakeTime, realtime});
  NoteWake(wakeTime, realtime);
}

void RoutineScheduler::NoteWake(double wakeTime, bool realtime) {
  double& earliest = realtime ? earliestRealtimeWake_ : earliestWake_;
  if (wakeTime < earliest) earliest = wakeTime;
}

void RoutineScheduler::QueueFixed(Routine::Handle h) {
  h.promise().waiting = RoutineWait::Fixed;
  fixed_.push_back(h);
}

void RoutineScheduler::QueueEndOfFrame(Routine::Handle h) {
  h.promise().waiting = RoutineWait::EndOfFrame;
  endOfFrame_.push_back(h);
}

void RoutineScheduler::QueueCondition(Routine::Handle h, bool (*test)(const void*),
                                      const void* ctx) {
  h.promise().waiting = RoutineWait::Condition;
  conditions_.push_back(Conditional{h, clock_.frameCount, test, ctx});
}

void RoutineScheduler::QueueJoin(Routine::Handle waiting, const RoutineHandle& target) {
  // The target must still be running, because its Finish is what wakes the joiner.
  // RoutineHandle::await_ready and Awaiter::await_suspend check that first.
  waiting.promise().waiting = RoutineWait::Join;
  joins_.push_back(Join{waiting, target.slot_, target.generation_});
}

void RoutineScheduler::RunWaits(std::vector<Routine::Handle>& due) {
  const size_t n = due.size();
  for (size_t i = 0; i < n; ++i) {
    if (const Routine::Handle h = due[i]) Resume(h);
  }
  due.clear();
}

void RoutineScheduler::BeginFrame() {
  // Waits added to nextFrame_ after this call stay there until the next one. Entries still due
  // from before keep their place ahead of the new ones.
  if (nextFrameDue_.empty()) {
    nextFrameDue_.swap(nextFrame_);
  } else {
    nextFrameDue_.insert(nextFrameDue_.end(), nextFrame_.begin(), nextFrame_.end());
    nextFrame_.clear();
  }
}

void RoutineScheduler::RunFixedStep() {
  if (fixed_.empty()) return;
  passScratch_.clear();
  // Swapping first means a routine that waits for the fixed step again lands in the empty fixed_
  // and runs in the next step. RunEndOfFrame uses the same scratch list, so the two passes must
  // not nest.
  passScratch_.swap(fixed_);
  RunWaits(passScratch_);
}

template <class Entry, class Ready>
void RoutineScheduler::RunCheckedWaits(std::vector<Entry>& queue, std::vector<Entry>& pass,
                                       Ready ready) {
  if (queue.empty()) return;
  pass.clear();
  pass.swap(queue);
  // Index loop: a resumed routine may clear later entries of this list. Waits made in this
  // frame are checked from the next one on.
  for (size_t i = 0; i < pass.size(); ++i) {
    const Entry e = pass[i];
    if (!e.frame) continue;
    // The stamp is tested before ready(e). A wait of 0 seconds made in frame 7 goes back in that
    // frame and resumes in frame 8.
    if (e.stamp >= clock_.frameCount || !ready(e)) {
      queue.push_back(e);
      continue;
    }
    Resume(e.frame);
  }
  pass.clear();
}

void RoutineScheduler::RunAfterUpdate() {
  RunWaits(nextFrameDue_);
  // Before the earliest wake nothing is due, and the pass would put every wait back in the
  // order it had; stops take their waits out, which only leaves the marks early.
  if (!seconds_.empty() &&
      (clock_.time >= earliestWake_ || clock_.unscaledTime >= earliestRealtimeWake_)) {
    RunCheckedWaits(seconds_, timedScratch_, [this](const Timed& e) {
      return (e.realtime ? clock_.unscaledTime : clock_.time) >= e.wakeTime;
    });
    // NoteWake can only lower the marks, so they are reset and rebuilt from the waits left. With
    // game-time wakes at 10.5 and 12, a pass at 10.6 leaves the mark at 12.
    earliestWake_ = earliestRealtimeWake_ = kNever;
    for (const Timed& e : seconds_)
      NoteWake(e.wakeTime, e.realtime);
  }
  RunCheckedWaits(conditions_, conditionScratch_,
                  [](const Conditional& e) { return e.test(e.ctx); });
}

void RoutineScheduler::RunEndOfFrame() {
  if (endOfFrame_.empty()) return;
  passScratch_.clear();
  passScratch_.swap(endOfFrame_);
  RunWaits(passScratch_);
}

}  // namespace platform

#pragma once
// Runs the world's routines: owns their coroutine frames in generation-checked slots and
// resumes them from per-kind wait queues at their points of the frame. Queues keep their
// capacity, so resuming a routine allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/core/time.h"
#include "platform/routines/routine.h"

namespace platform {

class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine, runs its first step now and returns its handle (empty when the
  // routine finished during that step).
  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(const RoutineHandle& handle);
  bool IsRunning(const RoutineHandle& handle) const;
  void StopAllOwnedBy(Component* owner);
  void StopAll();
  int activeCount() const { return active_; }

  // Frame points, called by the world.
  void RunFixedStep();
  void RunAfterUpdate();
  void RunEndOfFrame();

  // Used by the awaitables.
  void QueueNextFrame(uint32_t slot, uint32_t generation) {
    nextFrame_.push_back(Wait{slot, generation, clock_.frameCount});
  }
  void QueueSeconds(uint32_t slot, double wakeTime, bool realtime);
  void QueueFixed(uint32_t slot);
  void QueueEndOfFrame(uint32_t slot);
  void QueueCondition(uint32_t slot, bool (*test)(const void*), const void* ctx);
  void QueueJoin(uint32_t waitingSlot, const RoutineHandle& target);
  const Clock& clock() const { return clock_; }
  Component* OwnerOf(uint32_t slot) const;
  bool inEndOfFrame() const { return inEndOfFrame_; }

 private:
  // Kept to 16 bytes so the slots of many routines stay in the first-level cache; owners
  // live in a parallel array.
  struct Slot {
    Routine::Handle frame;
    uint32_t generation = 1;
    uint16_t running = 0;
    bool stopRequested = false;
    bool used = false;
  };
  // The common waits: just the routine and the frame (or fixed step) it was queued in.
  struct Wait {
    uint32_t slot;
    uint32_t generation;
    int64_t stamp;
  };
  struct Entry {
    uint32_t slot;
    uint32_t generation;
    int64_t stamp;  // frame or fixed step at which it was queued
    double wakeTime;
    bool (*test)(const void*);
    const void* ctx;
    bool realtime;
  };
  struct Join {
    uint32_t waitingSlot;
    uint32_t waitingGeneration;
    uint32_t targetSlot;
    uint32_t targetGeneration;
  };

  uint32_t Allocate(Routine::Handle frame, Component* owner);
  void Resume(uint32_t slot) {
    Routine::Handle frame = slots_[slot].frame;
    ++slots_[slot].running;
    frame.resume();
    // The slot vector may have grown while the routine ran.
    Slot& s = slots_[slot];
    --s.running;
    if (s.running == 0 && (s.stopRequested || frame.done())) Finish(slot);
  }
  template <class W>
  bool Current(const W& e) const {
    return slots_[e.slot].used && slots_[e.slot].generation == e.generation;
  }
  void RunWaits(std::vector<Wait>& queue, std::vector<Wait>& running, int64_t now);
  void Finish(uint32_t slot);
  Entry MakeEntry(uint32_t slot, int64_t stamp) const;

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::vector<Component*> owners_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Wait> nextFrame_, fixed_, endOfFrame_;
  std::vector<Wait> waitScratch_;
  std::vector<Entry> seconds_, conditions_;
  std::vector<Entry> scratch_;
  std::vector<Join> joins_;
  std::vector<Join> joinScratch_;
  int active_ = 0;
  bool inEndOfFrame_ = false;
};

// Inline so that the most common wait costs no call of its own.
inline void NextFrame::await_suspend(Routine::Handle h) const {
  const Routine::promise_type& p = h.promise();
  p.scheduler->QueueNextFrame(p.slot, p.generation);
}

}  // namespace platform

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
  void QueueNextFrame(uint32_t slot);
  void QueueSeconds(uint32_t slot, double wakeTime, bool realtime);
  void QueueFixed(uint32_t slot);
  void QueueEndOfFrame(uint32_t slot);
  void QueueCondition(uint32_t slot, bool (*test)(const void*), const void* ctx);
  void QueueJoin(uint32_t waitingSlot, const RoutineHandle& target);
  const Clock& clock() const { return clock_; }
  Component* OwnerOf(uint32_t slot) const;
  bool inEndOfFrame() const { return inEndOfFrame_; }

 private:
  struct Slot {
    Routine::Handle frame;
    Component* owner = nullptr;
    uint32_t generation = 1;
    int running = 0;
    bool stopRequested = false;
    bool used = false;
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
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  bool Current(const Entry& e) const {
    return slots_[e.slot].used && slots_[e.slot].generation == e.generation;
  }
  Entry MakeEntry(uint32_t slot, int64_t stamp) const;

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Entry> nextFrame_, seconds_, conditions_, fixed_, endOfFrame_;
  std::vector<Entry> scratch_;
  std::vector<Join> joins_;
  std::vector<Join> joinScratch_;
  int active_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace platform

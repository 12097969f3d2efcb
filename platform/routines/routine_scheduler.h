#pragma once
// Runs the world's routines: owns their coroutine frames in generation-checked slots (so
// handles never dangle) and resumes them from per-kind wait queues at their points of the
// frame. Each pass first takes its whole queue, so a wait made during a pass is served by
// the next one. Stopping a routine takes it off its queue, so the queues only ever hold
// live frames and a resume touches nothing but the frame and the queue; queues keep their
// capacity, so resuming allocates nothing.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/time.h"
#include "platform/routines/routine.h"
#include "platform/routines/routine_owner.h"

namespace platform {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine, runs its first step now and returns its handle (empty when the
  // routine finished during that step).
  RoutineHandle Start(Routine routine, RoutineOwner* owner);
  void Stop(const RoutineHandle& handle);
  bool IsRunning(const RoutineHandle& handle) const;
  void StopAllOwnedBy(RoutineOwner* owner);
  // Ends every routine without resuming any (world teardown).
  void StopAll();
  int activeCount() const { return active_; }

  // Frame points, called by the world. BeginFrame makes the waits for the next frame
  // queued so far due in this frame's after-update pass.
  void BeginFrame();
  void RunFixedStep();
  void RunAfterUpdate();
  void RunEndOfFrame();

  // Used by the awaitables.
  // A routine that waits for the next frame only marks itself; the scheduler queues it as
  // soon as its resume returns (see Resume), which keeps that wait to a single store.
  void QueueNextFrame(Routine::Handle h) { h.promise().waiting = RoutineWait::NextFrame; }
  void QueueSeconds(Routine::Handle h, double wakeTime, bool realtime);
  void QueueFixed(Routine::Handle h);
  void QueueEndOfFrame(Routine::Handle h);
  void QueueCondition(Routine::Handle h, bool (*test)(const void*), const void* ctx);
  void QueueJoin(Routine::Handle waiting, const RoutineHandle& target);
  const Clock& clock() const { return clock_; }
  RoutineOwner* OwnerOf(uint32_t slot) const;

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  struct Slot {
    Routine::Handle frame;
    RoutineOwner* owner = nullptr;
    uint32_t generation = 1;
    // The owner's routines form a list through their slots (head in the owner).
    uint32_t nextOwned = kNoSlot;
    uint32_t prevOwned = kNoSlot;
    bool used = false;
  };
  struct Timed {
    Routine::Handle frame;
    int64_t stamp;  // frame in which it was queued
    double wakeTime;
    bool realtime;
  };
  struct Conditional {
    Routine::Handle frame;
    int64_t stamp;
    bool (*test)(const void*);
    const void* ctx;
  };
  struct Join {
    Routine::Handle waiting;
    uint32_t targetSlot;
    uint32_t targetGeneration;
  };

  uint32_t Allocate(Routine::Handle frame);
  void Resume(Routine::Handle frame) {
    Routine::promise_type& p = frame.promise();
    p.waiting = RoutineWait::None;
    frame.resume();
    if (p.stopRequested) {
      Finish(p.slot);
    } else if (p.waiting == RoutineWait::NextFrame) {
      nextFrame_.push_back(frame);
    }
  }
  void Finish(uint32_t slot);
  void LinkOwner(uint32_t slot, RoutineOwner* owner);
  void UnlinkOwner(uint32_t slot);
  // A started routine that waits for nothing is the one running (on the stack).
  static bool OnStack(const Routine::promise_type& p) { return p.waiting == RoutineWait::None; }
  // Takes a suspended routine off the queue it waits in.
  void Unqueue(Routine::Handle frame);
  void RunWaits(std::vector<Routine::Handle>& due);
  void NoteWake(double wakeTime, bool realtime);
  // Seconds and conditions: each entry is tested, and those not ready wait on.
  template <class Entry, class Ready>
  void RunCheckedWaits(std::vector<Entry>& queue, std::vector<Entry>& pass, Ready ready);

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Routine::Handle> nextFrame_, nextFrameDue_, fixed_, endOfFrame_, passScratch_;
  std::vector<Timed> seconds_, timedScratch_;
  // No timed wait is due before these (each at most the earliest wake time queued, game and
  // real time): until then the pass over the timed waits is skipped, as it would wake none.
  double earliestWake_ = kNever;
  double earliestRealtimeWake_ = kNever;
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  std::vector<Conditional> conditions_, conditionScratch_;
  std::vector<Join> joins_, joinScratch_;
  int active_ = 0;
  bool stoppingAll_ = false;
};

// Inline so that the most common wait costs no call of its own.
inline void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().waiting = RoutineWait::NextFrame;  // queued by the scheduler's Resume
}

}  // namespace platform

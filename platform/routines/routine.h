#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning `Routine`
// and started by its component; it waits with `co_await` on NextFrame, WaitForSeconds,
// WaitForFixedUpdate, WaitForEndOfFrame, WaitUntil / WaitWhile, or another routine.
//
//   Routine Player::HitContinue() {
//     co_await WaitForSeconds(0.1f);
//     ApplyDamage();
//   }
//   _hitRoutine = StartRoutine(HitContinue());

#include <cstddef>
#include <cstdint>
#include <utility>
#include "platform/routines/coroutine.h"

namespace platform {

class RoutineScheduler;

// What a suspended routine is waiting for (so stopping it can take it off that queue).
enum class RoutineWait : uint8_t { None, NextFrame, Fixed, EndOfFrame, Seconds, Condition, Join };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = UINT32_MAX;
    // None while the routine runs (it is on the stack); set by every wait.
    RoutineWait waiting = RoutineWait::None;
    // Ends when it next suspends: stopped while on the stack, or its body has finished
    // (set on the way out, so one flag tells the scheduler to free the frame).
    bool stopRequested = false;

    // Frames come from the small-object pool: starting a routine costs no heap call once
    // warm (frames above 1 KiB go to the heap).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept { stopRequested = true; }
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // `co_await SubRoutine();` runs it as a routine of the same owner and waits for its end.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names one started routine. Empty, finished and stopped routines read as not running.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  // Stops the routine if it is still running; the handle becomes empty.
  void Stop();
  void Reset() { *this = RoutineHandle(); }

  // `co_await handle;` waits until that routine has ended.
  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}

  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* s, uint32_t slot, uint32_t generation)
      : scheduler_(s), slot_(slot), generation_(generation) {}
  RoutineScheduler* scheduler_ = nullptr;
  uint32_t slot_ = UINT32_MAX;
  uint32_t generation_ = 0;
};

struct Routine::Awaiter {
  Routine routine;
  RoutineHandle started;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle waiting);
  void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::operator co_await() && {
  return Awaiter{std::move(*this), {}};
}

// Resumes in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after Update in the first frame at which `seconds` of game time have passed.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Like WaitForSeconds, in real time that ignores the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next fixed step, after FixedUpdate and before the physics step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (the next one when already there).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

namespace detail {
void QueueCondition(Routine::Handle h, bool (*test)(const void*), const void* ctx);
}

// Checked after Update from the next frame on; resumes once `condition()` is true.
template <class F>
struct WaitUntil {
  explicit WaitUntil(F f) : condition(std::move(f)) {}
  F condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::QueueCondition(
        h, [](const void* ctx) { return static_cast<bool>((*static_cast<const F*>(ctx))()); },
        &condition);
  }
  void await_resume() const noexcept {}
};

// Checked after Update from the next frame on; resumes once `condition()` is false.
template <class F>
struct WaitWhile {
  explicit WaitWhile(F f) : condition(std::move(f)) {}
  F condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::QueueCondition(
        h, [](const void* ctx) { return !static_cast<bool>((*static_cast<const F*>(ctx))()); },
        &condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace platform

// The scheduler's inline parts (the awaitables call into it).
#include "platform/routines/routine_scheduler.h"

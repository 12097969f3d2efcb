// Costs of the engine core against hand-written baselines: update dispatch, routine
// resumes, event raises, and the heap traffic of a steady-state frame.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/baseline_objects.h"
#include "bench/ratio_report.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Sets engine update dispatch, routine resumes and event raises beside plain C++ loops that handle
// the same number of items per iteration, so that kRatios can compare their times. Set-up stays
// ahead of the timed loops, and benchmarks that time world frames also run some there first. Those
// that report heap traffic read AllocationCount after that warm-up and divide its growth by the
// work done. Ticker and Target serve both engine and baseline runs, which keeps the payload alike
// on both sides.
constexpr int kComponents = 10000;
constexpr int kRoutines = 1000;
constexpr int kSubscribers = 1000;

class EmptyUpdate : public Component {
 protected:
  void Update() override {}
};

void BM_UpdateDispatch_Engine(benchmark::State& state) {
  World world;
  for (int i = 0; i < kComponents; ++i) {
    world.CreateGameObject("o")->AddComponent<EmptyUpdate>();
  }
  // Keeps first-frame work for the 10000 new components out of the timing.
  world.Frame(1.0f / 60.0f);
  for (auto _ : state)
    world.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_UpdateDispatch_Engine);

void BM_UpdateDispatch_VirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<bench::PlainBase>> objects;
  for (int i = 0; i < kComponents; ++i)
    objects.push_back(bench::MakePlainEmpty());
  std::vector<bench::PlainBase*> list;
  for (auto& o : objects)
    list.push_back(o.get());
  for (auto _ : state) {
    // Lets the list's storage escape, so that together with ClobberMemory the compiler must reread
    // the pointers on each pass.
    benchmark::DoNotOptimize(list.data());
    for (bench::PlainBase* o : list)
      o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_UpdateDispatch_VirtualLoop);

class Ticker : public Component {
 public:
  long ticks = 0;
  // Adds one tick per resume and never finishes, so each started routine gives exactly one unit of
  // work a frame.
  Routine EveryFrame() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  // A billion seconds is about 6e10 frames of 1/60 s, so a sleeper stays waiting for the whole
  // benchmark.
  Routine Sleep() { co_await WaitForSeconds(1e9f); }
};

void BM_RoutineResume_Engine(benchmark::State& state) {
  World world;
  auto* t = world.CreateGameObject("t")->AddComponent<Ticker>();
  for (int i = 0; i < kRoutines; ++i)
    t->StartRoutine(t->EveryFrame());
  world.RunFrames(3);
  const size_t before = bench::AllocationCount();
  for (auto _ : state)
    world.Frame(1.0f / 60.0f);
  // Spread over 1000 resumes a frame: a single heap call per frame would show as 0.001.
  state.counters["allocs_per_resume"] = static_cast<double>(bench::AllocationCount() - before) /
                                        static_cast<double>(state.iterations() * kRoutines);
  benchmark::DoNotOptimize(t->ticks);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutineResume_Engine);

// The hand-written alternative with the same guarantees as a routine: a timer service
// whose timers can be cancelled by a generation-checked handle, are skipped once their
// owner is gone, keep their state in their callback, and re-arm each frame.
class CallbackTimers {
 public:
  struct Handle {
    uint32_t slot, generation;
  };
  // Slots are appended and never reused, so a slot index stays valid for the life of the service.
  // The retained life block lets Tick look at the owner's state even after the owner is gone; the
  // destructor gives that reference back.
  Handle Start(const Object* owner, std::function<bool()> callback) {
    const uint32_t slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({std::move(callback), owner->life(), 1, true});
    owner->life()->Retain();
    // Stamp -1 is below any frame number from 0 up, so the timer runs at the next Tick.
    due_.push_back({slot, 1, -1});
    return {slot, 1};
  }
  void Stop(Handle h) {
    if (h.slot < slots_.size() && slots_[h.slot].generation == h.generation) {
      slots_[h.slot].live = false;
      // Outdates the handle as well as any Due entry still queued: after a first Stop the slot is
      // at generation 2, so a second Stop with generation 1 does nothing.
      ++slots_[h.slot].generation;
    }
  }
  // Runs each due timer at most once per frame number. A timer started before Tick(1) has stamp
  // -1, runs, and is queued again with stamp 1; another Tick(1) would only carry it over, while
  // Tick(2) runs it.
  void Tick(int64_t frame) {
    running_.clear();
    // Swapping empties due_ for re-armed timers while the old entries are walked, and both vectors
    // keep their capacity, so a steady set of timers needs no new storage.
    running_.swap(due_);
    for (const Due& d : running_) {
      TimerSlot& s = slots_[d.slot];
      if (!s.live || s.generation != d.generation) continue;
      if (d.stamp >= frame) {
        due_.push_back(d);
        continue;
      }
      if (!s.owner->target) {
        s.live = false;
        continue;
      }
      // A callback returning false is not queued again, which ends its timer.
      if (s.callback()) due_.push_back({d.slot, d.generation, frame});
    }
  }
  ~CallbackTimers() {
    for (TimerSlot& s : slots_)
      s.owner->Release();
  }

 private:
  struct TimerSlot {
    std::function<bool()> callback;
    LifeBlock* owner;
    uint32_t generation;
    bool live;
  };
  struct Due {
    uint32_t slot, generation;
    int64_t stamp;
  };
  std::vector<TimerSlot> slots_;
  std::vector<Due> due_, running_;
};

void BM_RoutineResume_CallbackTimer(benchmark::State& state) {
  World world;
  auto* owner = world.CreateGameObject("t")->AddComponent<Ticker>();
  // Declared after world, so it is destroyed first and releases its life blocks before the world
  // goes.
  CallbackTimers timers;
  for (int i = 0; i < kRoutines; ++i) {
    timers.Start(owner, [owner] {
      ++owner->ticks;
      return true;
    });
  }
  int64_t frame = 0;
  for (auto _ : state) {
    timers.Tick(++frame);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(owner->ticks);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutineResume_CallbackTimer);

// The bare minimum for comparison: one std::function call per timer, nothing checked.
void BM_RoutineResume_BareCallbacks(benchmark::State& state) {
  std::vector<std::function<void()>> callbacks;
  long ticks = 0;
  for (int i = 0; i < kRoutines; ++i)
    callbacks.emplace_back([&ticks] { ++ticks; });
  for (auto _ : state) {
    for (const auto& c : callbacks)
      c();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutineResume_BareCallbacks);

struct Target : Object {
  long hits = 0;
  void OnHit(int damage) { hits += damage; }
};

void BM_EventRaise_Engine(benchmark::State& state) {
  std::vector<std::unique_ptr<Target>> targets;
  Event<int> hit;
  for (int i = 0; i < kSubscribers; ++i) {
    targets.push_back(std::make_unique<Target>());
    hit.Subscribe(targets.back().get(), &Target::OnHit);
  }
  for (auto _ : state)
    hit.Raise(1);
  benchmark::DoNotOptimize(targets[0]->hits);
  state.SetItemsProcessed(state.iterations() * kSubscribers);
}
BENCHMARK(BM_EventRaise_Engine);

void BM_EventRaise_StdFunctions(benchmark::State& state) {
  std::vector<std::unique_ptr<Target>> targets;
  std::vector<std::function<void(int)>> handlers;
  for (int i = 0; i < kSubscribers; ++i) {
    targets.push_back(std::make_unique<Target>());
    // The raw pointer stays good while targets grows, because only the unique_ptr moves and not
    // the Target.
    Target* t = targets.back().get();
    handlers.emplace_back([t](int d) { t->OnHit(d); });
  }
  for (auto _ : state) {
    for (const auto& h : handlers)
      h(1);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(targets[0]->hits);
  state.SetItemsProcessed(state.iterations() * kSubscribers);
}
BENCHMARK(BM_EventRaise_StdFunctions);

// Starting and stopping routines once the pools are warm: no heap calls.
void BM_RoutineStartStop_Warm(benchmark::State& state) {
  World world;
  auto* t = world.CreateGameObject("t")->AddComponent<Ticker>();
  // Warms up with 100 starts, more than the 64 that the timed loop makes between two frames.
  for (int i = 0; i < 100; ++i)
    t->StartRoutine(t->Sleep()).Stop();
  world.Frame(1.0f / 60.0f);
  const size_t before = bench::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    RoutineHandle h = t->StartRoutine(t->Sleep());
    h.Stop();
    // This frame is timed and its heap calls are counted too, so each start carries 1/64 of a
    // frame's cost.
    if (++n % 64 == 0) world.Frame(1.0f / 60.0f);
  }
  state.counters["allocs_per_start"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(n);
}
BENCHMARK(BM_RoutineStartStop_Warm);

class Spinner : public Component {
 protected:
  void Update() override {
    // At 1/60 s a frame this turns 1.5 degrees, so the rotation written differs from frame to
    // frame.
    angle_ += 90.0f * Time::deltaTime();
    transform().SetLocalRotation(math::Euler(0, angle_, 0));
  }

 private:
  float angle_ = 0.0f;
};

void BM_SteadyFrame_1000Updating_1000Waiting(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i)
    world.CreateGameObject("spinner")->AddComponent<Spinner>();
  auto* t = world.CreateGameObject("sleepers")->AddComponent<Ticker>();
  for (int i = 0; i < 1000; ++i)
    t->StartRoutine(t->Sleep());
  world.RunFrames(10);
  const size_t before = bench::AllocationCount();
  for (auto _ : state)
    world.Frame(1.0f / 60.0f);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrame_1000Updating_1000Waiting);

// Initialised before main runs, so the ratios are registered by the time main prints them. The
// last argument is the highest accepted ratio: with 1.2, 11 us against 10 us is ok and 13 us is
// over. A budget of 0 prints the ratio for reference only.
const bool kRatios = [] {
  bench::ReportRatio("BM_UpdateDispatch_Engine", "BM_UpdateDispatch_VirtualLoop", 1.5);
  bench::ReportRatio("BM_RoutineResume_Engine", "BM_RoutineResume_CallbackTimer", 1.2);
  bench::ReportRatio("BM_RoutineResume_Engine", "BM_RoutineResume_BareCallbacks", 0.0);
  bench::ReportRatio("BM_EventRaise_Engine", "BM_EventRaise_StdFunctions", 1.3);
  return true;
}();

}  // namespace

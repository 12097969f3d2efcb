// Float tween update cost against a hand-written eased lerp over the same values, and heap
// allocations per tween update and per tween start once the pool is warm.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "alloc_counter.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace {

// Both sides use this count, and the per-tween figures divide by it, so the two stay comparable.
constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60.0f;
// Long enough that no tween finishes while the benchmark runs.
constexpr float kDuration = 1.0e5f;

// The baseline: one flat array per field and no callbacks, handles or pool. Value i runs from 0 to
// i, the same targets TweenSet gives its tweens.
struct HandLerp {
  std::vector<float> from, to, elapsed, duration, values;
  explicit HandLerp(int n)
      : from(n, 0.0f), to(n), elapsed(n, 0.0f), duration(n, kDuration), values(n, 0.0f) {
    for (int i = 0; i < n; ++i)
      to[static_cast<size_t>(i)] = static_cast<float>(i);
  }
  // Halfway through its duration a value has t = 0.5 and e = 0.5 * 1.5 = 0.75, so one heading for
  // 100 stands at 75. Past the end t is held at 1 and the value rests on its target. With
  // kDuration that takes about six million steps.
  void Step(float dt) {
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) {
      elapsed[i] += dt;
      float t = elapsed[i] / duration[i];
      t = t > 1.0f ? 1.0f : t;
      const float e = t * (2.0f - t);  // out-quad, the tween default
      values[i] = from[i] + (to[i] - from[i]) * e;
    }
  }
};

// Member order matters: `manager` is a reference taken from `world`, so `world` must be declared
// first. The tweens are given addresses of elements of `values`, which therefore must not be
// resized after construction.
struct TweenSet {
  platform::World world;
  std::vector<float> values;
  platform::TweenManager& manager = world.GetSystem<platform::TweenManager>();
  explicit TweenSet(int n) : values(static_cast<size_t>(n), 0.0f) {
    for (int i = 0; i < n; ++i) {
      platform::Tweens::Float(&values[static_cast<size_t>(i)], static_cast<float>(i), kDuration);
    }
    manager.OnAfterUpdate(kDt);  // every tween has started
  }
};

void BM_HandLerp10k(benchmark::State& state) {
  HandLerp hand(kTweens);
  for (auto _ : state) {
    hand.Step(kDt);
    // Together with ClobberMemory this makes the compiler treat the array as read, so it cannot
    // drop the stores of a step.
    benchmark::DoNotOptimize(hand.values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_HandLerp10k);

void BM_TweenUpdate10k(benchmark::State& state) {
  TweenSet set(kTweens);
  // Read after the set is built, so the allocations of creating and starting the tweens stay out
  // of the count.
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    // The manager is called directly instead of running a world frame, so no other system's work
    // gets into the time.
    set.manager.OnAfterUpdate(kDt);
    benchmark::DoNotOptimize(set.values.data());
    benchmark::ClobberMemory();
  }
  const double allocs = static_cast<double>(bench::AllocationCount() - before);
  state.counters["allocs_per_update"] = allocs / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenUpdate10k);

// Both loops timed in the same run, alternating, for the ratio.
void BM_TweenVsHandRatio(benchmark::State& state) {
  TweenSet set(kTweens);
  HandLerp hand(kTweens);
  using Clock = std::chrono::steady_clock;
  // The braces matter: a duration declared without them would start with an indeterminate value.
  Clock::duration tweenTime{}, handTime{};
  for (auto _ : state) {
    // Three clock readings bound two stretches: `b` ends the tween update and starts the
    // hand-written step. The barrier before each closing reading keeps the compiler from moving
    // stores past it.
    const auto a = Clock::now();
    set.manager.OnAfterUpdate(kDt);
    benchmark::ClobberMemory();
    const auto b = Clock::now();
    hand.Step(kDt);
    benchmark::DoNotOptimize(hand.values.data());
    benchmark::ClobberMemory();
    const auto c = Clock::now();
    tweenTime += b - a;
    handTime += c - b;
  }
  // For 100 iterations n is 1,000,000, so 20 ms of tween time and 10 ms by hand give 20 ns, 10 ns
  // and a ratio of 2. The library's own time column covers both loops together.
  const double n = static_cast<double>(state.iterations()) * kTweens;
  const double tweenNs = std::chrono::duration<double, std::nano>(tweenTime).count() / n;
  const double handNs = std::chrono::duration<double, std::nano>(handTime).count() / n;
  state.counters["tween_ns_per_tween"] = tweenNs;
  state.counters["hand_ns_per_value"] = handNs;
  state.counters["ratio"] = handNs > 0.0 ? tweenNs / handNs : 0.0;
}
BENCHMARK(BM_TweenVsHandRatio);

// Starting 10,000 tweens (and their first update) in a warm pool.
void BM_TweenStartWarm10k(benchmark::State& state) {
  platform::World world;
  auto& manager = world.GetSystem<platform::TweenManager>();
  std::vector<float> values(kTweens, 0.0f);
  // The tweens last 0.5 s and get a single 1/60 s update, so none completes here. The callback is
  // there for the cost of attaching one.
  auto startAll = [&] {
    for (int i = 0; i < kTweens; ++i) {
      platform::Tweens::Float(&values[static_cast<size_t>(i)], 1.0f, 0.5f)
          .SetEase(platform::Ease::OutBack)
          .OnComplete([&values] { values[0] += 1.0f; });
    }
    manager.OnAfterUpdate(kDt);
  };
  // An untimed round brings the pool to its full size before anything is counted.
  startAll();
  manager.KillAll();
  manager.OnAfterUpdate(kDt);  // releases the killed ones back to the pool
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    startAll();
    allocs += bench::AllocationCount() - before;
    // Killing and releasing must happen between rounds so that the next one finds free tweens, but
    // it is neither timed nor counted.
    state.PauseTiming();
    manager.KillAll();
    manager.OnAfterUpdate(kDt);
    state.ResumeTiming();
  }
  // Allocations per single tween: 20 of them over 10 iterations would show as 20 / 100,000 =
  // 0.0002.
  state.counters["allocs_per_start"] =
      static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * kTweens);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStartWarm10k);

// A sequence per object (move, join scale, interval, callback) restarted every time.
void BM_SequenceStartWarm(benchmark::State& state) {
  platform::World world;
  auto& manager = world.GetSystem<platform::TweenManager>();
  auto* go = world.CreateGameObject("Target");
  int done = 0;
  // Move and scale share the first 0.2 s and the interval adds 0.1 s, so the callback is due at
  // 0.3 s, well after the one update made here. The update after Kill lets the manager release the
  // sequence before the next start.
  auto startOne = [&] {
    platform::Sequence s = platform::Tweens::NewSequence();
    s.Append(platform::Tweens::Move(go->transform(), platform::Vector3(1, 0, 0), 0.2f));
    s.Join(platform::Tweens::Scale(go->transform(), 1.2f, 0.2f));
    s.AppendInterval(0.1f);
    s.AppendCallback([&done] { ++done; });
    manager.OnAfterUpdate(kDt);
    s.Kill();
    manager.OnAfterUpdate(kDt);
  };
  // Warm-up rounds, run before the allocation count is read, keep first-use growth out of the
  // result.
  for (int i = 0; i < 4; ++i)
    startOne();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state)
    startOne();
  // Covers the whole cycle of building, first update, kill and release, unlike the tween start
  // benchmark, which leaves its clean-up out.
  state.counters["allocs_per_sequence"] = static_cast<double>(bench::AllocationCount() - before) /
                                          static_cast<double>(state.iterations());
}
BENCHMARK(BM_SequenceStartWarm);

}  // namespace

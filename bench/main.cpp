// Runs every benchmark, then prints the ratios registered with bench::ReportRatio so the
// engine's costs are compared with their baselines measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_report.h"

namespace {

struct Ratio {
  std::string subject, baseline;
  double budget;
};

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    // CPU time is steadier than wall time on a shared machine; with repetitions the
    // median is used.
    // Runs with arguments are known by name and arguments ("BM_X/400").
    for (const Run& r : runs) {
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && r.repetitions <= 1) {
        times[name] = r.GetAdjustedCPUTime();
      } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times[name] = r.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

namespace bench {
void ReportRatio(std::string subject, std::string baseline, double budget) {
  Ratios().push_back({std::move(subject), std::move(baseline), budget});
}
}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool printedHeader = false;
  for (const Ratio& r : Ratios()) {
    auto s = reporter.times.find(r.subject);
    auto b = reporter.times.find(r.baseline);
    if (s == reporter.times.end() || b == reporter.times.end() || b->second <= 0.0) continue;
    if (!printedHeader) {
      std::printf("\n%-48s %-40s %8s %8s\n", "subject", "baseline", "ratio", "budget");
      printedHeader = true;
    }
    const double ratio = s->second / b->second;
    if (r.budget > 0.0) {
      std::printf("%-48s %-40s %8.3f %8.2f %s\n", r.subject.c_str(), r.baseline.c_str(), ratio,
                  r.budget, ratio <= r.budget ? "ok" : "OVER");
    } else {
      std::printf("%-48s %-40s %8.3f %8s (for reference)\n", r.subject.c_str(), r.baseline.c_str(),
                  ratio, "-");
    }
  }
  benchmark::Shutdown();
  return 0;
}

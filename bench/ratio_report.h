#pragma once
// Pairs of benchmarks whose time ratio is printed after the run ("engine vs baseline").

#include <string>

namespace bench {
// After all benchmarks ran, prints subject / baseline real time and the budget it has.
void ReportRatio(std::string subject, std::string baseline, double budget);
}  // namespace bench

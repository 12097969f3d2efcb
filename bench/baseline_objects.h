#pragma once
// Plain objects with a virtual Update, made in their own file so the compiler cannot see
// through the calls in the baseline loop.

#include <memory>

namespace bench {

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};

std::unique_ptr<PlainBase> MakePlainEmpty();

}  // namespace bench

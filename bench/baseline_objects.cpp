/*
 * Hands out, as its abstract base, an object whose Update does nothing.
 */
#include "bench/baseline_objects.h"

namespace bench {
namespace {
struct PlainEmpty : PlainBase {
  void Update() override {}
};
}  // namespace

std::unique_ptr<PlainBase> MakePlainEmpty() {
  return std::make_unique<PlainEmpty>();
}

}  // namespace bench

#pragma once
// Shared wait objects for routines: `co_await Waiters::second;`

#include "platform/routines/routine.h"

namespace Vantorel::Utils {

struct Waiters {
  static inline const platform::WaitForSeconds second{1.0f};
  static inline const platform::WaitForSeconds halfSecond{0.5f};
  static inline const platform::WaitForFixedUpdate fixedUpdate{};
};

}  // namespace Vantorel::Utils

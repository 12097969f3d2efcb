/*
 * Turns a haptic pattern into millisecond steps, alternately buzz and pause, and hands them to the
 * browser through WebPage::Vibrate. A failed call is logged once per backend object.
 */
#include "platform/web/web_haptics_backend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/web/web_page.h"

namespace platform::web {

void WebHapticsBackend::Play(HapticPattern pattern, float seconds) {
  // A tap, a tick, two heavy pulses, or a timed buzz of at most two seconds.
  int steps[3] = {0, 0, 0};
  int count = 1;
  switch (pattern) {
    case HapticPattern::LightImpact:
      steps[0] = 20;
      break;
    case HapticPattern::Selection:
      steps[0] = 10;
      break;
    case HapticPattern::Failure:
      steps[0] = 120;
      steps[1] = 60;
      steps[2] = 160;
      count = 3;
      break;
    case HapticPattern::Vibration:
      // The negated comparison also turns away NaN, and both tests come before the conversion to
      // int. A length of 0.25 becomes 250 ms, and 5 is cut to 2000.
      if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
      steps[0] = static_cast<int>(std::min(seconds, 2.0f) * 1000.0f);
      break;
  }
  if (!WebPage::Vibrate(steps, count) && !warned_) {
    warned_ = true;
    DebugLog::Log(std::string("haptics: this browser cannot vibrate (") +
                  HapticPatternName(pattern) + " not felt)");
  }
}

}  // namespace platform::web

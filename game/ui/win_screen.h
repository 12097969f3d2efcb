#pragma once
// The screen of a won level: its button offers an interstitial, then fades out and loads
// the next level. Only the first press counts.

#include "game/ui/screen.h"

namespace Orvane::View {

class WinScreen : public Screen {
 public:
  void OpenWindow() override;
  void InterstitialContinue();
  void Continue();
};

}  // namespace Orvane::View

#pragma once
// Drives a demo level into one interface state a moment after it opens, so each state can
// be looked at (and captured with --screenshot): the win or lose screen, the settings panel
// open, the HUD after the archer took hits, or an interstitial of the ad network chosen
// on the command line (`--ads test`).

#include "platform/scene/world.h"

namespace content {

class InterfaceShowcase : public platform::Component {
 public:
  enum class Mode { Win, Lose, Settings, Hurt, Advert };
  explicit InterfaceShowcase(Mode mode) : mode_(mode) {}

 protected:
  void Start() override;

 private:
  platform::Routine Show();
  Mode mode_;
};

}  // namespace content

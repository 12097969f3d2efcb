#pragma once
// Drives the game into one interface state a moment after a level has started, so each
// state can be looked at (and captured with --screenshot): the win or lose screen, the
// settings panel open, the HUD after the archer took hits, or an interstitial of the ad
// network chosen on the command line (`--ads test`). Except for the interstitial, it plays
// the real start (boot, start-up, the saved level) and acts once, in the first level.

#include "platform/scene/world.h"

namespace content {

class InterfaceShowcase : public platform::Component {
 public:
  enum class Mode { Win, Lose, Settings, Hurt, Advert };
  explicit InterfaceShowcase(Mode mode) : mode_(mode) {}

  static constexpr float kDelay = 1.0f;

 protected:
  void Awake() override;
  void Start() override;

 private:
  platform::Routine Show();
  Mode mode_;
};

}  // namespace content

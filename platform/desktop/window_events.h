#pragma once
// What the window loop does with SDL's own events: closing and quitting end the run,
// going to the background (minimised, or the phone's background events) saves the
// preference store and cancels held touches, F1 toggles the developer overlay; input
// events go on to the input driver.

#include <SDL2/SDL.h>

namespace platform {
class World;
}

namespace platform::desktop {

class SdlInputDriver;
class DeveloperOverlay;

class WindowEvents {
 public:
  WindowEvents(World& world, SdlInputDriver& input, DeveloperOverlay& overlay)
      : world_(world), input_(input), overlay_(overlay) {}

  void Handle(const SDL_Event& event);
  // Takes every queued event.
  void Drain();

  bool quit() const { return quit_; }
  bool minimized() const { return minimized_; }
  int backgroundSaves() const { return backgroundSaves_; }

 private:
  // Going to the background saves the preferences and pauses the sound; coming back
  // brings the sound back.
  void EnterBackground();
  void EnterForeground();

  World& world_;
  SdlInputDriver& input_;
  DeveloperOverlay& overlay_;
  bool quit_ = false;
  bool minimized_ = false;
  int backgroundSaves_ = 0;
};

}  // namespace platform::desktop

/*
 * Empties SDL's event queue, reacts to events that concern the whole window, and passes each one
 * on to the input driver, handled or not. Quitting only sets a flag. Going to the background
 * cancels held input and pauses the sound before the preferences are saved; coming back only
 * resumes the sound.
 */
#include "platform/desktop/window_events.h"

#include "platform/audio/audio.h"
#include "platform/core/debug_log.h"
#include "platform/desktop/developer_overlay.h"
#include "platform/desktop/sdl_input_driver.h"
#include "platform/scene/world.h"

namespace platform::desktop {

void WindowEvents::Drain() {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    Handle(e);
}

void WindowEvents::EnterBackground() {
  // A phone may end the process any time once it is in the background.
  input_.CancelAll();
  if (Audio* audio = world_.FindSystem<Audio>()) audio->SetPaused(true);
  if (!world_.prefs().Save())
    DebugLog::LogWarning("window: preferences not saved on going to the background");
  // Counts the attempt even when saving failed.
  ++backgroundSaves_;
}

void WindowEvents::EnterForeground() {
  if (Audio* audio = world_.FindSystem<Audio>()) audio->SetPaused(false);
}

void WindowEvents::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      EnterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      EnterForeground();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag makes a repeated minimise event harmless: it does not save again.
          if (!minimized_) EnterBackground();
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          // Shown and maximised events can also come for a window that was not minimised, and
          // those must not resume the sound.
          if (minimized_) EnterForeground();
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.CancelAll();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // A held key sends repeats, which would flip the overlay back and forth.
      if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat) overlay_.Toggle();
      break;
    default:
      break;
  }
  input_.HandleEvent(e);
}

}  // namespace platform::desktop

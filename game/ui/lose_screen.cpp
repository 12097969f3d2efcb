/*
 * OpenWindow hooks the button to TryAgain, which hands the reload to the fader as a callback and
 * then unhooks itself, so further presses do nothing until the window opens again.
 */
#include "game/ui/lose_screen.h"

#include "game/core/load_system.h"
#include "game/ui/my_button.h"
#include "game/ui/screen_fader.h"
#include "platform/core/debug_log.h"

namespace Orvane::View {

void LoseScreen::OpenWindow() {
  if (MyButton* b = button.get()) b->OnClick.Subscribe(this, &LoseScreen::TryAgain);
}

void LoseScreen::TryAgain() {
  ChangeScreenOrder();
  // Captures nothing and finds the world when it runs, so it does not depend on this screen.
  auto reload = [] {
    platform::World* world = platform::World::TryCurrent();
    if (LoadSystem* loader = world ? world->FindObjectOfType<LoadSystem>() : nullptr) {
      loader->ForceReloadScene();
    } else {
      platform::DebugLog::LogError("LoseScreen: no level loader runs; the level cannot reload");
    }
  };
  if (ScreenFader* fader = ScreenFader::Instance()) fader->FadeIn(reload);
  if (MyButton* b = button.get()) b->OnClick.Unsubscribe(this, &LoseScreen::TryAgain);
}

}  // namespace Orvane::View

/*
 * Carries a won level on to the next through a chain of callbacks. OpenWindow subscribes the
 * button, a press asks for an interstitial, its callback runs Continue, and the callback given to
 * the fader asks the LoadSystem for the next level.
 */
#include "game/ui/win_screen.h"

#include "game/core/load_system.h"
#include "game/services/my_ads_manager.h"
#include "game/services/my_analytics_manager.h"
#include "game/ui/my_button.h"
#include "game/ui/screen_fader.h"
#include "platform/core/debug_log.h"

using Vantorel::Scripts::MyAds::MyAdsManager;
using Vantorel::Scripts::MyAnalytics::MyAnalyticsManager;

namespace Orvane::View {

void WinScreen::OpenWindow() {
  if (MyButton* b = button.get()) b->OnClick.Subscribe(this, &WinScreen::InterstitialContinue);
}

void WinScreen::InterstitialContinue() {
  // The advertisement may close after this screen is gone; the handle tells.
  MyAdsManager::InterstitialShow(
      [ref = platform::Ref<WinScreen>(this)] {
        if (WinScreen* self = ref.get()) self->Continue();
      },
      "default");
  // Further presses do nothing until OpenWindow subscribes again.
  if (MyButton* b = button.get()) b->OnClick.Unsubscribe(this, &WinScreen::InterstitialContinue);
}

void WinScreen::Continue() {
  ChangeScreenOrder();
  // Captures nothing and looks up the world and loader when it runs, because this screen may be
  // gone by then.
  auto next = [] {
    platform::World* world = platform::World::TryCurrent();
    if (LoadSystem* loader = world ? world->FindObjectOfType<LoadSystem>() : nullptr) {
      loader->CalculateNextLevel();
    } else {
      platform::DebugLog::LogError("WinScreen: no level loader runs; the next level cannot load");
    }
  };
  if (ScreenFader* fader = ScreenFader::Instance()) fader->FadeIn(next);
  MyAnalyticsManager::LevelWin(0);
}

}  // namespace Orvane::View

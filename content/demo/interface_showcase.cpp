#include "content/demo/interface_showcase.h"

#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/services/my_ads_manager.h"
#include "game/ui/setting_button.h"
#include "game/ui/vibro_button.h"

namespace content {

void InterfaceShowcase::Start() {
  if (mode_ == Mode::Advert) {
    // This scene runs without the start-up scenes: it brings its own ads facade, due at once.
    auto* ads = gameObject().AddComponent<Vantorel::Scripts::MyAds::MyAdsManager>();
    ads->interstitialFirstTimer = 0.0f;
  }
  StartRoutine(Show());
}

platform::Routine InterfaceShowcase::Show() {
  // After the level's own fade-in.
  co_await platform::WaitForSeconds(0.4f);
  switch (mode_) {
    case Mode::Win:
      if (GameLoop* loop = GameLoop::Instance()) loop->WinGame();
      break;
    case Mode::Lose:
      if (GameLoop* loop = GameLoop::Instance()) loop->LoseGame();
      break;
    case Mode::Settings:
      if (auto* settings = world().FindObjectOfType<SettingButton>()) settings->ClickButton();
      break;
    case Mode::Hurt:
      if (Player* player = Player::Instance()) player->Hit(2);
      break;
    case Mode::Advert:
      co_await platform::WaitUntil(
          [] { return Vantorel::Scripts::MyAds::MyAdsManager::IsInterstitialLoaded(); });
      Vantorel::Scripts::MyAds::MyAdsManager::InterstitialShow(nullptr, "default");
      break;
  }
}

}  // namespace content

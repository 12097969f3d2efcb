/*
 * Brings the running game into one interface state chosen by the mode. Start either loads the real
 * game or adds an ads manager, then launches Show, which waits for a started level, pauses for
 * kDelay and acts once.
 */
#include "content/demo/interface_showcase.h"

#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/services/my_ads_manager.h"
#include "game/ui/setting_button.h"

namespace content {

using Vantorel::Scripts::MyAds::MyAdsManager;

// LoadScene in Start replaces the scene this object was made in, so it has to be kept across loads
// or Show would end before the level begins. Advert mode loads no scene and needs none of this.
void InterfaceShowcase::Awake() {
  if (mode_ != Mode::Advert) world().DontDestroyOnLoad(&gameObject());
}

void InterfaceShowcase::Start() {
  if (mode_ == Mode::Advert) {
    // This scene runs without the start-up scenes: it brings its own ads facade, due at once.
    gameObject().AddComponent<MyAdsManager>()->interstitialFirstTimer = 0.0f;
  } else {
    world().LoadScene(0);  // the real start: boot, start-up, the saved level
  }
  StartRoutine(Show());
}

platform::Routine InterfaceShowcase::Show() {
  co_await platform::WaitUntil([this] {
    // Looked up afresh on each poll, since scene loads can replace the loop; a pending load also
    // means the level found is about to go.
    const GameLoop* loop = world().FindObjectOfType<GameLoop>();
    return loop && loop->IsStartedGame() && !world().loadPending();
  });
  co_await platform::WaitForSeconds(kDelay);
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
      // Has no time limit: if no interstitial ever loads, the routine stays here and nothing is
      // shown.
      co_await platform::WaitUntil([] { return MyAdsManager::IsInterstitialLoaded(); });
      MyAdsManager::InterstitialShow(nullptr, "default");
      break;
  }
}

}  // namespace content

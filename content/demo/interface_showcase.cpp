#include "content/demo/interface_showcase.h"

#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/ui/setting_button.h"
#include "game/ui/vibro_button.h"

namespace content {

void InterfaceShowcase::Start() {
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
  }
}

}  // namespace content

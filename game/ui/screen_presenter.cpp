/*
 * Waits for the game loop's win or loss, then swaps the in-level interface for a result screen.
 * Awake subscribes, and both handlers go through ShowScreen into one delayed routine that gives a
 * haptic, hides the listed objects and instantiates the template.
 */
#include "game/ui/screen_presenter.h"

#include "game/core/game_loop.h"
#include "game/services/my_vibration.h"
#include "platform/core/debug_log.h"
#include "platform/ui/canvas.h"

using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;

void ScreenPresenter::Configure(const Setup& setup) {
  winScreen = setup.winScreen;
  loseScreen = setup.loseScreen;
  objectToHide.assign(setup.objectToHide.begin(), setup.objectToHide.end());
}

void ScreenPresenter::Awake() {
  _canvas = GetComponentInParent<platform::Canvas>(true);
  if (GameLoop* loop = GameLoop::Instance()) {
    loop->OnWinGame.Subscribe(this, &ScreenPresenter::HandleWin);
    loop->OnLoseGame.Subscribe(this, &ScreenPresenter::HandleLose);
  }
}

void ScreenPresenter::HandleWin() {
  ShowScreen(winScreen, kShowDelay);
}

void ScreenPresenter::HandleLose() {
  ShowScreen(loseScreen, kShowDelay);
}

void ScreenPresenter::ShowScreen(const platform::Prefab& screen, float delay) {
  // Each call starts its own routine; an earlier one still waiting is not cancelled.
  StartRoutine(ShowScreenWithDelay(screen, delay));
}

// The template is taken by value so the routine keeps its own copy across the wait, whatever
// becomes of the caller's.
platform::Routine ScreenPresenter::ShowScreenWithDelay(platform::Prefab screen, float delay) {
  co_await platform::WaitForSeconds(delay);
  MyVibration::Haptic(MyHapticTypes::Selection);
  for (const auto& object : objectToHide) {
    // Objects destroyed during the wait read as null and are skipped.
    if (platform::GameObject* go = object.get()) go->SetActive(false);
  }
  if (!screen) {
    platform::DebugLog::LogError("ScreenPresenter: no screen template to show");
    co_return;
  }
  shown = world().Instantiate(screen);
}

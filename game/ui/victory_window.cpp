/*
 * Shows or hides a window through CanvasGroupBased, putting the show off by a routine when a delay
 * is set. Enable writes the level text before either path, and showRoutine holds the pending show
 * so that a later call can cancel it.
 */
#include "game/ui/victory_window.h"

#include "game/core/statistics.h"
#include "game/services/my_ads_manager.h"
#include "platform/ui/text.h"

using Vantorel::Scripts::MyAds::MyAdsManager;

namespace UI {

void VictoryWindow::Start() {
  showDelayWPS = showDelay;
  hasWait = true;
}

void VictoryWindow::OnEnable() {
  MyAdsManager::RewardedEnable(this, &VictoryWindow::RewardedLoaded);
}

void VictoryWindow::OnDisable() {
  MyAdsManager::RewardedDisable(this, &VictoryWindow::RewardedLoaded);
}

void VictoryWindow::RewardedLoaded(bool /*flag*/) {}

void VictoryWindow::Enable(bool enabled) {
  if (!enabled) {
    // A hide while a delayed show is still waiting cancels the show.
    StopRoutine(showRoutine);
    CanvasGroupBased::Enable(false);
    return;
  }
  UpdateLevelText();
  if (showDelay > 0.0f && isActiveAndEnabled()) {
    // A repeated show restarts the wait instead of leaving two pending.
    StopRoutine(showRoutine);
    showRoutine = StartRoutine(ShowAfterDelay());
  } else {
    CanvasGroupBased::Enable(true);
  }
}

platform::Routine VictoryWindow::ShowAfterDelay() {
  // Until Start has run, showDelayWPS is still 0, so showDelay is used.
  co_await platform::WaitForSeconds(hasWait ? showDelayWPS : showDelay);
  CanvasGroupBased::Enable(true);
}

void VictoryWindow::UpdateLevelText() {
  if (platform::Text* text = completedLevelNumberText.get()) {
    // Names the level before PlayerLevel(): 6 gives "LEVEL 5 COMPLETED".
    text->text = "LEVEL " + std::to_string(Statistics::PlayerLevel() - 1) + " COMPLETED";
  }
}

}  // namespace UI

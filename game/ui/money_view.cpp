/*
 * Mirrors the balance as text. Awake reads the starting value; while enabled, each change event
 * carries the new total, which replaces the shown number instead of being added to it.
 */
#include "game/ui/money_view.h"

#include <string>

#include "game/core/money_handler.h"
#include "platform/tween/tweens.h"

void MoneyView::Awake() {
  _currentMoneyView = MoneyHandler::MoneyData().Value();
  _addCoinSequence = platform::Tweens::NewSequence();
  RefreshText();
}

void MoneyView::OnEnable() {
  MoneyHandler::OnValueChanged().Subscribe(this, &MoneyView::RefreshMoneyView);
}

void MoneyView::OnDisable() {
  MoneyHandler::OnValueChanged().Unsubscribe(this, &MoneyView::RefreshMoneyView);
}

void MoneyView::RefreshMoneyView(int value) {
  _currentMoneyView = value;
  // Changes can arrive within the 0.4 s pulse, so the running one is stopped and the icon put back
  // to size 1 before the next begins.
  _addCoinSequence.Kill();
  if (platform::GameObject* icon = coinIcon.get()) {
    platform::Transform& t = icon->transform();
    t.SetLocalScale(platform::Vector3(1.0f));
    _addCoinSequence = platform::Tweens::NewSequence();
    _addCoinSequence
        .Append(platform::Tweens::Scale(t, 1.15f, 0.1f).SetEase(platform::Ease::OutQuint))
        .Append(platform::Tweens::Scale(t, 1.0f, 0.3f));
  }
  RefreshText();
}

void MoneyView::RefreshText() {
  if (platform::Text* text = viewMoneyText.get()) text->text = std::to_string(_currentMoneyView);
}

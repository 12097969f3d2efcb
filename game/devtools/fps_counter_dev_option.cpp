/*
 * Copies the counter's visibility at start, then flips that copy on each click and hands it to the
 * counter, which stores it.
 */
#include "game/devtools/fps_counter_dev_option.h"

void FpsCounterDevOption::Init() {
  _fpsCounter = world().FindObjectOfType<FpsCounter>(true);
  if (FpsCounter* counter = _fpsCounter.get()) _isVisibleFpsCounter = counter->IsShow();
  RefreshToggleText();
  if (MyButton* button = switchButton.get())
    button->OnClick.Subscribe(this, &FpsCounterDevOption::ToggleVisibility);
}

void FpsCounterDevOption::RefreshToggleText() {
  // The label names what the next click will do, not the current state.
  if (platform::Text* text = toggleText.get())
    text->text = _isVisibleFpsCounter ? "Hide FPS counter" : "Show FPS counter";
}

void FpsCounterDevOption::ToggleVisibility() {
  FpsCounter* counter = _fpsCounter.get();
  // Returning before the flip keeps the label from claiming a change that no counter made.
  if (!counter) return;
  _isVisibleFpsCounter = !_isVisibleFpsCounter;
  counter->SetActiveFpsCounter(_isVisibleFpsCounter);
  RefreshToggleText();
}

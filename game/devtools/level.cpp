/*
 * Turns a click on one of two sample objects, or the game loop's end event, into the level's own
 * completed or losing event. The parts must be set before Start, which makes the subscriptions.
 */
#include "game/devtools/level.h"

#include "game/core/game_loop.h"

void Level::Start() {
  OnLevelLoaded.Raise();
  levelProgress = LevelProgress(0.0f, 0.0f, 100.0f);
  if (SampleLevelObject* win = winSampleObject.get())
    win->OnClick.Subscribe(this, &Level::WinSampleObject_OnClick);
  if (SampleLevelObject* lose = loseSampleObject.get())
    lose->OnClick.Subscribe(this, &Level::LoseSampleObject_OnClick);
  if (GameLoop* loop = world().FindObjectOfType<GameLoop>())
    loop->OnEndGame.Subscribe(this, &Level::WinSampleObject_OnClick);
}

// Removes both handlers from both objects, so the first click settles the result and the other
// object can no longer report one.
void Level::UnsubscribeSamples() {
  for (SampleLevelObject* sample : {winSampleObject.get(), loseSampleObject.get()}) {
    if (!sample) continue;
    sample->OnClick.Unsubscribe(this, &Level::WinSampleObject_OnClick);
    sample->OnClick.Unsubscribe(this, &Level::LoseSampleObject_OnClick);
  }
}

void Level::WinSampleObject_OnClick() {
  UnsubscribeSamples();
  OnLevelCompleted.Raise();
}

void Level::LoseSampleObject_OnClick() {
  UnsubscribeSamples();
  OnLevelLosing.Raise();
}

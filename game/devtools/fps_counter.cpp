#include "game/devtools/fps_counter.h"

#include <cmath>
#include <string>

#include "platform/storage/preference_store.h"

void FpsCounter::Awake() {
  // The stored choice, so the counter stays as the developer left it across restarts.
  platform::PreferenceStore& prefs = platform::PreferenceStore::Shared();
  if (prefs.HasKey(ShowFpsCounterKey)) _isShow = prefs.GetInt(ShowFpsCounterKey) == 1;
  if (platform::GameObject* display = _fpsCounter.get()) display->SetActive(_isShow);
}

void FpsCounter::SetActiveFpsCounter(bool value) {
  platform::PreferenceStore::Shared().SetInt(ShowFpsCounterKey, value ? 1 : 0);
  _isShow = value;
  if (platform::GameObject* display = _fpsCounter.get()) display->SetActive(value);
}

void FpsCounter::Update() {
  // Frames per second of wall-clock time, refreshed twice a second: the game's own frame
  // time is capped and, in a fixed-step run, fixed, so it cannot tell a slow frame.
  const double now = world().clock().realtimeSinceStartup;
  const double last = lastRealtime;
  lastRealtime = now;
  if (last < 0.0) return;
  elapsed += static_cast<float>(now - last);
  ++frames;
  if (elapsed < 0.5f) return;
  if (platform::Text* text = label.get())
    text->text = std::to_string(static_cast<int>(std::lround(frames / elapsed))) + " FPS";
  elapsed = 0.0f;
  frames = 0;
}

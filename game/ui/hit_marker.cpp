/*
 * Shows one of two marks per arrow strike and runs it on a countdown. Start subscribes Show to the
 * strike signal; Show picks the mark and fills the timer, and Update drains it, driving scale and
 * alpha until Hide clears both marks.
 */
#include "game/ui/hit_marker.h"

#include <algorithm>

#include "game/core/fight_signals.h"

namespace {
constexpr float kStartScale = 1.35f;
}

void HitMarker::SetParts(platform::GameObject* bodyMark, platform::GameObject* headMark) {
  _bodyMark = bodyMark;
  _headMark = headMark;
  Hide();
}

void HitMarker::Start() {
  world().GetSystem<FightSignals>().OnArrowStruck.Subscribe(
      this, [this](bool headshot) { Show(headshot); });
}

platform::GameObject* HitMarker::MarkObject(Mark mark) const {
  switch (mark) {
    case Mark::Body:
      return _bodyMark.get();
    case Mark::Head:
      return _headMark.get();
    case Mark::None:
      break;
  }
  return nullptr;
}

void HitMarker::Show(bool headshot) {
  // Clears the other mark first, so at most one is visible, and a strike during a show restarts it
  // in full.
  Hide();
  _shown = headshot ? Mark::Head : Mark::Body;
  _left = showTime;
  if (platform::GameObject* mark = MarkObject(_shown)) {
    mark->SetActive(true);
    mark->transform().SetLocalScale(platform::Vector3(kStartScale));
    if (auto* group = mark->GetComponent<platform::CanvasGroup>()) group->alpha = 1.0f;
  }
}

void HitMarker::Hide() {
  for (platform::GameObject* mark : {_bodyMark.get(), _headMark.get()}) {
    if (mark) mark->SetActive(false);
  }
  _shown = Mark::None;
  _left = 0.0f;
}

float HitMarker::Alpha() const {
  if (_shown == Mark::None || showTime <= 0.0f) return 0.0f;
  // Doubling the remaining share holds alpha at 1 for the first half. With showTime 0.5, 0.4 s
  // left clamps 1.6 to 1, and 0.125 s left gives 0.5.
  return std::clamp(2.0f * _left / showTime, 0.0f, 1.0f);
}

void HitMarker::Update() {
  if (_shown == Mark::None) return;
  _left -= world().clock().deltaTime;
  if (_left <= 0.0f) {
    Hide();
    return;
  }
  platform::GameObject* mark = MarkObject(_shown);
  if (!mark) return;
  // Settles to its size over the first fifth of the show.
  const float settled = std::clamp((showTime - _left) / (0.2f * showTime), 0.0f, 1.0f);
  // With showTime 0.5, settling takes 0.1 s; halfway, at 0.05 s, the scale is 1.175.
  mark->transform().SetLocalScale(platform::Vector3(kStartScale + (1.0f - kStartScale) * settled));
  if (auto* group = mark->GetComponent<platform::CanvasGroup>()) group->alpha = Alpha();
}

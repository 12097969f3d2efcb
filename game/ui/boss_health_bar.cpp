#include "game/ui/boss_health_bar.h"

#include "game/bosses/boss_roster.h"

void BossHealthBar::SetParts(platform::GameObject* panel, platform::Text* name,
                             std::vector<platform::Image*> segments) {
  _panel = panel;
  _name = name;
  _segments.clear();
  for (platform::Image* s : segments)
    _segments.emplace_back(s);
  Refresh(nullptr);
}

BossHealth* BossHealthBar::FightingBoss() {
  // Bosses list themselves while enabled: one placed with its level, or one a scene adds
  // later, is seen on the next frame, and one destroyed is gone from the list.
  const auto* roster = world().FindSystem<BossRoster>();
  if (!roster) return nullptr;
  for (BossHealth* boss : roster->bosses()) {
    if (boss->InFight()) return boss;
  }
  return nullptr;
}

int BossHealthBar::LitSegments() const {
  const BossHealth* boss = _shown.get();
  return boss ? boss->HitsLeft() : 0;
}

void BossHealthBar::Refresh(BossHealth* boss) {
  _shown = boss;
  if (platform::GameObject* panel = _panel.get()) panel->SetActive(boss != nullptr);
  if (!boss) return;
  if (platform::Text* name = _name.get()) name->text = boss->Name();
  const int left = boss->HitsLeft();
  for (size_t i = 0; i < _segments.size(); ++i) {
    platform::Image* segment = _segments[i].get();
    if (!segment) continue;
    segment->gameObject().SetActive(static_cast<int>(i) < boss->Hits());
    segment->color = static_cast<int>(i) < left ? litColor : spentColor;
  }
}

void BossHealthBar::Update() {
  Refresh(FightingBoss());
}

/*
 * Builds the open list from ordinary game objects under the nearest canvas: a full-screen blocker,
 * then the list with one row per option. Clicks on a row or on the blocker come back through a Ref
 * to the drop-down, which then hides both. The value stays a valid index into the options, or 0
 * when there are none.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace platform {

namespace {

// One option row of an open list.
class DropdownItem : public Component, public IPointerClickHandler {
 public:
  // The row hangs under the canvas, not under the drop-down, so it checks that its owner still
  // exists.
  Ref<Dropdown> owner;
  int index = 0;
  void OnPointerClick(const PointerEventData&) override {
    if (Dropdown* d = owner.get()) {
      // Listeners run while the list still counts as open. Picking the chosen row again raises
      // nothing but still closes it.
      d->SetValue(index);
      d->Hide();
    }
  }
};

// Full-screen catcher behind an open list: a press anywhere else closes it.
class DropdownBlocker : public Component, public IPointerClickHandler {
 public:
  Ref<Dropdown> owner;
  void OnPointerClick(const PointerEventData&) override {
    if (Dropdown* d = owner.get()) d->Hide();
  }
};

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // Keeps the old index where it fits, without raising the event: value 4 with three new options
  // becomes 2.
  SetValueWithoutNotify(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::SetValue(int value) {
  const int before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping, so with three options and value 2, asking for 9 raises nothing.
  if (value_ != before) onValueChanged.Raise(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
  // Never below 0, because clamp needs its upper bound to be no less than its lower one.
  const int last = std::max(static_cast<int>(options_.size()) - 1, 0);
  value_ = std::clamp(value, 0, last);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get()) {
    caption->text = options_.empty() ? std::string() : options_[static_cast<size_t>(value_)];
  }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (open_) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (open_ || options_.empty()) return;
  Canvas* c = gameObject().GetComponentInParent<Canvas>();
  if (!c) return;
  const RectTransform* own = GetComponent<RectTransform>();
  if (!own) {
    DebugLog::LogWarning("Dropdown '" + gameObject().name() + "' has no RectTransform; can't open");
    return;
  }
  Transform* root = &c->transform();
  Ref<Dropdown> self(this);
  World& w = world();

  // Made before the list so that the list draws over it and its rows are hit first.
  GameObject* blocker = w.CreateGameObject("Blocker", root);
  auto* brt = blocker->AddComponent<RectTransform>();
  brt->Stretch();
  // A clear image still takes hits, since the raycast does not look at alpha.
  blocker->AddComponent<Image>()->color = Color::Clear();
  blocker->AddComponent<DropdownBlocker>()->owner = self;
  blocker_ = blocker;

  const Rect r = own->canvasRect();
  const float rowHeight = itemHeight > 0.0f ? itemHeight : r.height;
  GameObject* list = w.CreateGameObject("Dropdown List", root);
  auto* lrt = list->AddComponent<RectTransform>();
  // Anchored at the canvas origin with a top left pivot, so the list hangs down from the
  // drop-down's lower left corner.
  lrt->SetAnchor(Vector2(0.0f));
  lrt->pivot = Vector2(0.0f, 1.0f);
  lrt->anchoredPosition = Vector2(r.x, r.y);
  lrt->sizeDelta = Vector2(r.width, rowHeight * static_cast<float>(options_.size()));
  list->AddComponent<Image>()->color = listColor;
  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject* item =
        w.CreateGameObject("Item " + std::to_string(i) + ": " + options_[i], &list->transform());
    auto* irt = item->AddComponent<RectTransform>();
    irt->anchorMin = Vector2(0.0f, 1.0f);
    irt->anchorMax = Vector2(1.0f, 1.0f);
    irt->pivot = Vector2(0.5f, 1.0f);
    // Rows are measured down from the list's top edge: with a row height of 60, row 2 sits at
    // -120. The zero width in sizeDelta means the full width between the anchors.
    irt->anchoredPosition = Vector2(0.0f, -rowHeight * static_cast<float>(i));
    irt->sizeDelta = Vector2(0.0f, rowHeight);
    const bool chosen = static_cast<int>(i) == value_;
    item->AddComponent<Image>()->color = chosen ? listColor * 0.85f : listColor;
    auto* pick = item->AddComponent<DropdownItem>();
    pick->owner = self;
    pick->index = static_cast<int>(i);
    GameObject* label = w.CreateGameObject("Item Label", &item->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>(options_[i], rowHeight * 0.5f);
    text->color = itemTextColor;
  }
  list_ = list;
  open_ = true;
}

void Dropdown::Hide() {
  if (!open_) return;
  // Cleared first, so a nested call to Hide returns at once.
  open_ = false;
  // Gone from drawing and input at once; the objects themselves go at the end of the frame.
  if (GameObject* list = list_.get()) {
    list->SetActive(false);
    world().Destroy(list);
  }
  if (GameObject* blocker = blocker_.get()) {
    blocker->SetActive(false);
    world().Destroy(blocker);
  }
  list_ = nullptr;
  blocker_ = nullptr;
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list is not a child of the drop-down, so it would stay on screen without this.
  Hide();
}

}  // namespace platform

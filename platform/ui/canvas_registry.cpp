#include "platform/ui/canvas_registry.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace platform {

void CanvasRegistry::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  canvas->registrationIndex_ = nextIndex_++;
  canvases_.push_back(canvas);
}

void CanvasRegistry::Remove(Canvas* canvas) {
  auto it = std::find(canvases_.begin(), canvases_.end(), canvas);
  if (it != canvases_.end()) canvases_.erase(it);
}

void CanvasRegistry::SortedRootCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : canvases_) {
    const Transform* parent = c->transform().parent();
    if (!c->overrideSorting && parent && parent->gameObject().GetComponentInParent<Canvas>()) {
      continue;
    }
    out.push_back(c);
  }
  // Registration indices are unique, so this order is total and a plain sort keeps it
  // stable without the temporary buffer a stable sort takes (this runs every frame).
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->registrationIndex() < b->registrationIndex();
  });
}

namespace {

// Depth first in sibling order; a nested canvas with its own sorting is left for its turn.
void CollectUnder(const GameObject& go, const GameObject& root, std::vector<Graphic*>& out) {
  if (!go.activeInHierarchy()) return;
  if (&go != &root) {
    const Canvas* nested = go.GetComponent<Canvas>();
    if (nested && nested->overrideSorting && nested->enabled()) return;
  }
  for (const auto& comp : go.components()) {
    auto* g = ComponentCast<Graphic>(comp.get());
    if (g && g->isActiveAndEnabled()) out.push_back(g);
  }
  for (const Transform* child : go.transform().children()) {
    CollectUnder(child->gameObject(), root, out);
  }
}

}  // namespace

void CanvasRegistry::CollectDrawList(std::vector<Graphic*>& out) const {
  out.clear();
  SortedRootCanvases(roots_);
  for (Canvas* c : roots_)
    CollectUnder(c->gameObject(), c->gameObject(), out);
}

}  // namespace platform

#pragma once
// Lists the live canvases and walks the interface in drawing order; the event system walks
// the same order backwards to find what a pointer hits first.

#include <cstdint>
#include <vector>

#include "platform/scene/world_system.h"

namespace platform {

class World;
class Canvas;
class Graphic;

class CanvasRegistry : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kCanvases; }
  explicit CanvasRegistry(World&) {}

  // Enabled canvases on active objects, in registration order.
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Root canvases (not inside another canvas) by ascending sorting order.
  void SortedRootCanvases(std::vector<Canvas*>& out) const;
  // Every active, enabled graphic under a root canvas, back to front. Graphics whose
  // drawn alpha is zero are included (they may still take hits).
  void CollectDrawList(std::vector<Graphic*>& out) const;

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);

 private:
  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> roots_;  // reused by CollectDrawList
  uint64_t nextIndex_ = 0;
};

}  // namespace platform

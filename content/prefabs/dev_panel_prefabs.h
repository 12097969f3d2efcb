#pragma once
// The developer aids of a level's interface: the panel button, the panel window (level
// list with its load button, frame-rate counter switch, hide-all button, close) and the
// frame-rate counter.

#include "platform/scene/prefab.h"
#include "platform/scene/world.h"

namespace content {

inline constexpr const char* kDevPanelButtonName = "DevPanelButton";

const platform::Prefab& DevPanelWindowPrefab();

// Adds the developer aids under the interface `root`; `hud` is hidden by hide-all too.
// The panel button removes itself unless `enable` (or the run switched the panel on).
void AddDeveloperAids(platform::World& world, platform::GameObject* root, platform::GameObject* hud,
                      bool enable);

}  // namespace content

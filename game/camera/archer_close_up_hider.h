#pragma once
// Keeps the archer out of its own camera's way: while the camera is within about a metre
// of any part of the archer (body, bow, quiver, a nocked arrow), every one of the archer's
// surfaces is hidden, so the first-person view and the moves to and from it show the fight
// and never the inside of a head or an arm. Surfaces come back once the camera is farther;
// an arrow that leaves the archer is shown again at once. In runs whose frames are never
// drawn (RenderRegistry::framesDrawn off) nothing is hidden nor measured.

#include <vector>

#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

class ArcherCloseUpHider : public platform::Component {
 public:
  static constexpr float kHideDistance = 1.0f;

  // `archer` is the root whose surfaces hide; `camera` is what sees them. Surfaces under
  // `ignored` (the camera itself, which sits under the archer) are left alone. The body
  // moves under the aiming pivot while it aims and stays one of the archer's surfaces.
  struct Parts {
    platform::GameObject* archer = nullptr;
    platform::GameObject* camera = nullptr;
    platform::GameObject* ignored = nullptr;
  };
  void SetParts(const Parts& parts);

  bool Hidden() const { return _hidden; }
  // Distance from the camera to the nearest of the archer's surfaces (as last measured;
  // not measured while frames are not drawn).
  float Distance() const { return _distance; }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Gather(std::vector<platform::Renderer*>& out) const;
  void Hide(const std::vector<platform::Renderer*>& renderers);
  void ShowAll();
  // Shows again what was hidden and has since left the archer (a loosed arrow).
  void ReleaseStrays();

  platform::Ref<platform::GameObject> _archer;
  platform::Ref<platform::GameObject> _camera;
  platform::Ref<platform::GameObject> _ignored;
  std::vector<platform::Ref<platform::Renderer>> _hiddenRenderers;
  std::vector<platform::Renderer*> _scratch;
  mutable std::vector<platform::Renderer*> _found;
  bool _hidden = false;
  float _distance = 0.0f;
};

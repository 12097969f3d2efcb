#pragma once
// The hit marker on the crosshair: when an arrow strikes something it damages, ticks
// flash around the middle of the screen; a head shot shows its own, bigger gold mark.
// A mark shows for `showTime` seconds, starting a little large and settling, fading over
// its second half.

#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"

class HitMarker : public platform::Component {
 public:
  enum class Mark { None, Body, Head };

  // Each mark is an object with a CanvasGroup that fades it.
  void SetParts(platform::GameObject* bodyMark, platform::GameObject* headMark);
  void Show(bool headshot);

  Mark Shown() const { return _shown; }
  float Alpha() const;

  float showTime = 0.5f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Hide();
  platform::GameObject* MarkObject(Mark mark) const;

  platform::Ref<platform::GameObject> _bodyMark;
  platform::Ref<platform::GameObject> _headMark;
  Mark _shown = Mark::None;
  float _left = 0.0f;
};

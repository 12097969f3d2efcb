#pragma once
// Base of every tappable element of the game's interface: a press of its platform button
// while interactable raises OnClick and asks for a light haptic; greyed out it does
// neither. Subclasses add one action after the base click.

#include "platform/events/event.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

class MyButton : public platform::Component {
 public:
  platform::Event<> OnClick;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  virtual void ClickButton();

  platform::Image* ButtonImage() const { return image.get(); }
  platform::Button* PlatformButton() const { return button.get(); }

 protected:
  // The creation hook: finds the image and the platform button and listens to presses.
  void Awake() override;

  bool interactable = true;
  platform::Ref<platform::Image> image;
  platform::Ref<platform::Button> button;
};

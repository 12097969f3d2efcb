#pragma once
// Base of the result screens: a template with its own canvas and group that fades in,
// grows its title, picture, level number and button, and writes "LEVEL n". Subclasses
// bind the button in OpenWindow.

#include "game/ui/my_button.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace Orvane::View {

class Screen : public platform::Component {
 public:
  static constexpr float kFadeInSeconds = 0.5f;
  static constexpr float kGrowSeconds = 0.8f;
  static constexpr float kButtonDelay = 0.3f;

  struct Parts {
    MyButton* button = nullptr;
    platform::Transform* label = nullptr;
    platform::Transform* face = nullptr;
    platform::Text* levelNumber = nullptr;
  };
  void SetParts(const Parts& parts);

  virtual void OpenWindow() {}
  void ChangeScreenOrder();

  MyButton* Button() const { return button.get(); }
  platform::Text* LevelNumber() const { return levelNumber.get(); }
  platform::Canvas* OwnCanvas() const { return _canvas.get(); }

 protected:
  void Awake() override;

  platform::Ref<MyButton> button;
  platform::Ref<platform::GameObject> label;
  platform::Ref<platform::GameObject> face;
  platform::Ref<platform::Text> levelNumber;
  platform::Ref<platform::CanvasGroup> _canvasGroup;
  platform::Ref<platform::Canvas> _canvas;
};

}  // namespace Orvane::View

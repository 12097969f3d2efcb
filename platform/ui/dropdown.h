#pragma once
// A drop-down list: a caption showing the chosen option; a click opens a list of the
// options below it (built as ordinary child elements, so they draw and take presses like
// any other), and picking one sets the value and raises `onValueChanged`.

#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  Event<int> onValueChanged;
  // Shows the chosen option's text (optional).
  Ref<Text> captionText;
  // Height of one option row in reference units (0: the drop-down's own height).
  float itemHeight = 0.0f;
  Color listColor{0.95f, 0.95f, 0.95f, 1.0f};
  Color itemTextColor = Color::Black();

  const std::vector<std::string>& options() const { return options_; }
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();

  int value() const { return value_; }
  // Clamped into the options; raises onValueChanged when it changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void RefreshShownValue();

  bool expanded() const { return open_; }
  void Show();
  void Hide();

  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  std::vector<std::string> options_;
  int value_ = 0;
  bool open_ = false;
};

}  // namespace platform

#pragma once
// The first-play overlay: until the player has won once, the level opens with it over a
// hidden HUD and touch aiming blocked until its button is pressed. Shown at most once per
// run; the first win stores the tutorial as complete.

#include <vector>

#include "game/ui/my_button.h"
#include "platform/scene/world.h"

class Tutorial : public platform::Component {
 public:
  static constexpr const char* kCompleteKey = "TutorialComplete";

  // Scene references, set by the template before creation.
  struct Parts {
    MyButton* button = nullptr;
    platform::GameObject* tutorial = nullptr;
    std::vector<platform::GameObject*> objToHide;
    bool complete = false;
  };
  void SetParts(const Parts& parts);

  bool Complete() const { return _complete; }
  void Show();
  void Hide();
  void Accept();
  void Success();

 protected:
  void Awake() override;

 private:
  bool PoliciesPopUpShown() const;
  platform::Routine ShowAfterPolicies();

  platform::Ref<MyButton> button;
  platform::Ref<platform::GameObject> _tutorial;
  std::vector<platform::Ref<platform::GameObject>> _objToHide;
  bool _complete = false;
};

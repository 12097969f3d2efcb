#pragma once
// The pop-up that asks for the policies: its two link buttons open the pages in the
// system browser, its accept button raises Accepted.

#include <functional>
#include <string>

#include "game/ui/my_button.h"
#include "platform/events/event.h"
#include "platform/scene/world.h"

namespace Vantorel::Scripts::MyAds {

class MyPoliciesPopUp : public platform::Component {
 public:
  MyPoliciesPopUp();
  ~MyPoliciesPopUp() override;
  MyPoliciesPopUp(const MyPoliciesPopUp&) = delete;
  MyPoliciesPopUp& operator=(const MyPoliciesPopUp&) = delete;

  // How many pop-ups exist in the process (made and not yet destroyed, in any world). While
  // there is none a search of the scene for one can be skipped: it could only find nothing.
  static int Alive();

  platform::Event<> Accepted;

  struct Parts {
    platform::GameObject* content = nullptr;
    MyButton* acceptButton = nullptr;
    MyButton* privacyPolicyButton = nullptr;
    MyButton* termsOfUseButton = nullptr;
  };
  void SetParts(const Parts& parts);

  void Init(const std::string& privacyPolicyURL, const std::string& termsOfServiceURL,
            std::function<void()> accepted);

  MyButton* AcceptButton() const { return _acceptButton.get(); }
  MyButton* PrivacyPolicyButton() const { return _privacyPolicyButton.get(); }
  MyButton* TermsOfUseButton() const { return _termsOfUseButton.get(); }

 protected:
  void Start() override;

 private:
  void OpenPrivacyPolicy();
  void OpenTermsOfUse();
  void Accept();

  platform::Ref<platform::GameObject> _content;
  platform::Ref<MyButton> _acceptButton;
  platform::Ref<MyButton> _privacyPolicyButton;
  platform::Ref<MyButton> _termsOfUseButton;
  std::string _privacyPolicyURL;
  std::string _termsOfServiceURL;
  bool bound = false;
};

}  // namespace Vantorel::Scripts::MyAds

#pragma once
// Asks once per device for the privacy policy and the terms of use: when either is not
// yet accepted it puts up the pop-up (kept across scene loads until accepted); accepting
// stores both and removes it.

#include <string>

#include "game/services/my_policies_pop_up.h"
#include "platform/scene/prefab.h"
#include "platform/scene/world.h"

namespace Vantorel::Scripts::MyAds {

class MyPoliciesManager : public platform::Component {
 public:
  struct Setup {
    platform::Prefab policiesPopUpTemplate;
    std::string privacyPolicyURL;
    std::string termsOfServictyURL;
  };
  explicit MyPoliciesManager(Setup setup = {}) : setup_(std::move(setup)) {}

  MyPoliciesPopUp* CurrentPopUp() const { return _currentPopUp.get(); }

 protected:
  void Awake() override;

 private:
  void Accept();

  Setup setup_;
  platform::Ref<MyPoliciesPopUp> _currentPopUp;
};

}  // namespace Vantorel::Scripts::MyAds

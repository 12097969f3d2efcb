#include "game/services/my_policies_manager.h"

#include "game/services/my_policies_handler.h"
#include "game/services/my_policies_pop_up.h"
#include "platform/core/debug_log.h"

namespace Vantorel::Scripts::MyAds {

void MyPoliciesManager::Awake() {
  // A copy of the services object made by a second start-up is removed at once.
  if (gameObject().destroyRequested()) return;
  if (MyPoliciesHandler::PrivacyPolicyAccepted() && MyPoliciesHandler::TermsOfServiceAccepted()) {
    Accept();
    return;
  }
  if (!setup_.policiesPopUpTemplate) {
    platform::DebugLog::LogError("MyPoliciesManager: no pop-up template; the policies stay open");
    return;
  }
  platform::GameObject* go = world().Instantiate(setup_.policiesPopUpTemplate);
  world().DontDestroyOnLoad(go);
  MyPoliciesPopUp* popUp = go->GetComponent<MyPoliciesPopUp>();
  if (!popUp) {
    platform::DebugLog::LogError("MyPoliciesManager: the pop-up template has no MyPoliciesPopUp");
    world().Destroy(go);
    return;
  }
  _currentPopUp = popUp;
  popUp->Init(setup_.privacyPolicyURL, setup_.termsOfServictyURL,
              [ref = platform::Ref<MyPoliciesManager>(this)] {
                if (MyPoliciesManager* self = ref.get()) self->Accept();
              });
}

void MyPoliciesManager::Accept() {
  MyPoliciesHandler::SetPrivacyPolicyAccepted(true);
  MyPoliciesHandler::SetTermsOfServiceAccepted(true);
  if (MyPoliciesPopUp* popUp = _currentPopUp.get()) {
    world().Destroy(&popUp->gameObject());
    // Written through at once: the answer must not be lost to a crash or a killed app.
    world().prefs().Save();
  }
  _currentPopUp = nullptr;
}

}  // namespace Vantorel::Scripts::MyAds

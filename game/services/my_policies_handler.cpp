/*
 * Maps each of the two answers to an int in the shared preference store, read afresh on every
 * call. The setters do not save; MyPoliciesManager does that after setting both, when a pop-up was
 * answered.
 */
#include "game/services/my_policies_handler.h"

#include "platform/storage/preference_store.h"

namespace Vantorel::Scripts::MyAds {

bool MyPoliciesHandler::PrivacyPolicyAccepted() {
  return platform::PreferenceStore::Shared().GetInt(kPrivacyPolicyKey, 0) == 1;
}
void MyPoliciesHandler::SetPrivacyPolicyAccepted(bool accepted) {
  platform::PreferenceStore::Shared().SetInt(kPrivacyPolicyKey, accepted ? 1 : 0);
}
bool MyPoliciesHandler::TermsOfServiceAccepted() {
  return platform::PreferenceStore::Shared().GetInt(kTermsOfServiceKey, 0) == 1;
}
void MyPoliciesHandler::SetTermsOfServiceAccepted(bool accepted) {
  platform::PreferenceStore::Shared().SetInt(kTermsOfServiceKey, accepted ? 1 : 0);
}

}  // namespace Vantorel::Scripts::MyAds

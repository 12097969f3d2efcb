#pragma once
// Whether the player has accepted the privacy policy and the terms of use, in the
// preference store (a stored 1 means accepted; anything else, or nothing, means not).

namespace Vantorel::Scripts::MyAds {

class MyPoliciesHandler {
 public:
  static constexpr const char* kPrivacyPolicyKey = "PrivacyPolicyAccepted";
  static constexpr const char* kTermsOfServiceKey = "TermOfServiceAccepted";

  static bool PrivacyPolicyAccepted();
  static void SetPrivacyPolicyAccepted(bool accepted);
  static bool TermsOfServiceAccepted();
  static void SetTermsOfServiceAccepted(bool accepted);
};

}  // namespace Vantorel::Scripts::MyAds

#pragma once
// The pop-up asking for the privacy policy and the terms of use, over everything else.

#include "platform/scene/prefab.h"

namespace content {

constexpr int kPoliciesSortingOrder = 100;
// The pages the pop-up links to.
constexpr const char* kPrivacyPolicyUrl = "https://www.example.com/archery/privacy-policy";
constexpr const char* kTermsOfUseUrl = "https://www.example.com/archery/terms-of-use";

const platform::Prefab& PoliciesPopUpPrefab();

}  // namespace content

/*
 * Declares the adapter that lets static facade methods be reached through the platform's virtual
 * listener interface.
 */
#pragma once
// Hands the reports of the ad network to the ads facade.

#include "platform/services/ad_network.h"

namespace Vantorel::Scripts::MyAds {

// Has no fields, so an instance carries no ad state of its own. The override marks turn a changed
// signature in the platform interface into a compile error.
class MyAdsNetworkListener final : public platform::AdNetworkListener {
 public:
  void InterstitialLoaded() override;
  void InterstitialShowFeedback(bool result, const std::string& placeName,
                                const std::string& mediatorName) override;
  void InterstitialClosed(const std::string& placeName) override;
  void FailedToShow(const std::string& errorCode) override;
  void RewardedLoaded(bool loaded) override;
  void RewardedShowFeedback(bool available, const std::string& placeName,
                            const std::string& mediatorName) override;
  void RewardedReward() override;
  void RewardedClicked() override;
  void RewardedClosed(bool available, const std::string& placeName) override;
};

}  // namespace Vantorel::Scripts::MyAds

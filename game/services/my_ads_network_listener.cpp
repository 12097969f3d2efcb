/*
 * Passes each callback of the ad network straight to the static method of the same name in
 * MyAdsManager, with the arguments unchanged and in the same order. Nothing is queued, filtered or
 * stored here, so the facade sees the reports in the order the network makes them, on the calling
 * thread, and has handled each one before the callback returns.
 */
#include "game/services/my_ads_network_listener.h"

#include "game/services/my_ads_manager.h"

namespace Vantorel::Scripts::MyAds {

void MyAdsNetworkListener::InterstitialLoaded() {
  MyAdsManager::InterstitialLoaded();
}
void MyAdsNetworkListener::InterstitialShowFeedback(bool result, const std::string& placeName,
                                                    const std::string& mediatorName) {
  MyAdsManager::InterstitialShowFeedback(result, placeName, mediatorName);
}
void MyAdsNetworkListener::InterstitialClosed(const std::string& placeName) {
  MyAdsManager::InterstitialClosed(placeName);
}
void MyAdsNetworkListener::FailedToShow(const std::string& errorCode) {
  MyAdsManager::FailedToShow(errorCode);
}
void MyAdsNetworkListener::RewardedLoaded(bool loaded) {
  MyAdsManager::RewardedLoaded(loaded);
}
void MyAdsNetworkListener::RewardedShowFeedback(bool available, const std::string& placeName,
                                                const std::string& mediatorName) {
  MyAdsManager::RewardedShowFeedback(available, placeName, mediatorName);
}
// Carries no place name, unlike RewardedClosed, so the reward alone does not tell which offer it
// belongs to.
void MyAdsNetworkListener::RewardedReward() {
  MyAdsManager::RewardedReward();
}
void MyAdsNetworkListener::RewardedClicked() {
  MyAdsManager::RewardedClicked();
}
void MyAdsNetworkListener::RewardedClosed(bool available, const std::string& placeName) {
  MyAdsManager::RewardedClosed(available, placeName);
}

}  // namespace Vantorel::Scripts::MyAds

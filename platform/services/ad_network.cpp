/*
 * Pairs the listener with the current network, whichever is set first, and forwards frame time to
 * that network.
 */
#include "platform/services/ad_network.h"

namespace platform {

void Ads::SetNetwork(std::unique_ptr<AdNetwork> network) {
  // Must precede the assignment below, which destroys the old network.
  if (network_) network_->SetListener(nullptr);
  network_ = std::move(network);
  if (network_ && listener_) network_->SetListener(listener_);
}

void Ads::SetListener(AdNetworkListener* listener) {
  listener_ = listener;
  if (network_) network_->SetListener(listener);
}

void Ads::OnAfterUpdate(float deltaTime) {
  if (network_) network_->Tick(deltaTime);
}

}  // namespace platform

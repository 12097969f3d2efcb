#pragma once
// The seam between the game's ads facade and an ad mediation network. The network loads
// and shows advertisements and reports what happened through the listener; the `Ads`
// system holds the one network of a run (none by default: nothing is ever shown) and
// gives it the frame time.

#include <memory>
#include <string>

#include "platform/scene/world_system.h"

namespace platform {

class World;

// What a network reports. Calls arrive on the main thread, during a frame.
class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void InterstitialLoaded() = 0;
  virtual void InterstitialShowFeedback(bool result, const std::string& placeName,
                                        const std::string& mediatorName) = 0;
  virtual void InterstitialClosed(const std::string& placeName) = 0;
  virtual void FailedToShow(const std::string& errorCode) = 0;
  virtual void RewardedLoaded(bool loaded) = 0;
  virtual void RewardedShowFeedback(bool available, const std::string& placeName,
                                    const std::string& mediatorName) = 0;
  virtual void RewardedReward() = 0;
  virtual void RewardedClicked() = 0;
  virtual void RewardedClosed(bool available, const std::string& placeName) = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // Reports go to `listener` from now on; a network starts loading once it has one.
  virtual void SetListener(AdNetworkListener* listener) = 0;
  virtual void ShowInterstitial(const std::string& placeName) = 0;
  virtual void ShowRewarded(const std::string& placeName) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Once per frame, after Update.
  virtual void Tick(float /*deltaTime*/) {}
};

class Ads : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kAds; }
  explicit Ads(World& /*world*/) {}

  // Replaces the network (null: no network). The listener already set is handed over.
  void SetNetwork(std::unique_ptr<AdNetwork> network);
  AdNetwork* network() const { return network_.get(); }
  void SetListener(AdNetworkListener* listener);
  AdNetworkListener* listener() const { return listener_; }

  // Whether the device can reach the internet, as far as the platform knows (unknown
  // counts as no).
  bool internetReachable = false;

  void OnAfterUpdate(float deltaTime) override;

 private:
  std::unique_ptr<AdNetwork> network_;
  AdNetworkListener* listener_ = nullptr;
};

}  // namespace platform

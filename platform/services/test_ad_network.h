#pragma once
// A local stand-in for an ad mediation network, for trying every path of the ads facade
// without one: interstitials and rewarded advertisements "load" after a delay with a given
// fill rate, and a shown advertisement is a full-screen placeholder card that closes
// itself after a few seconds. Chosen on the command line (`--ads test`); never on by itself.

#include <cstdint>
#include <string>

#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/services/ad_network.h"

namespace platform {

class GameObject;
class Text;

struct TestAdSettings {
  float loadDelay = 2.0f;  // seconds from a request to its load report
  float fillRate = 1.0f;   // chance in [0, 1] that a load succeeds (else it is retried)
  float showSeconds = 3.0f;
  bool grantReward = true;  // a rewarded advertisement pays out when it closes
  uint64_t seed = 7;        // its own random source, so the game's stream is not touched
};

class TestAdNetwork final : public AdNetwork {
 public:
  static constexpr const char* kMediatorName = "TestAds";
  static constexpr const char* kCardName = "[Test Advertisement]";

  TestAdNetwork(World& world, TestAdSettings settings = {});
  ~TestAdNetwork() override;

  void SetListener(AdNetworkListener* listener) override;
  void ShowInterstitial(const std::string& placeName) override;
  void ShowRewarded(const std::string& placeName) override;
  void ShowBanner() override { bannerShown_ = true; }
  void HideBanner() override { bannerShown_ = false; }
  void Tick(float deltaTime) override;

  const TestAdSettings& settings() const { return settings_; }
  bool showing() const { return showing_ != Kind::None; }
  bool bannerShown() const { return bannerShown_; }
  bool interstitialReady() const { return interstitialReady_; }
  bool rewardedReady() const { return rewardedReady_; }
  // The card on screen while an advertisement shows (null otherwise).
  GameObject* card() const { return card_.get(); }

 private:
  enum class Kind { None, Interstitial, Rewarded };
  void OpenCard(Kind kind, const std::string& placeName);
  void CloseCard();
  bool Fill();

  World& world_;
  TestAdSettings settings_;
  Random random_;
  AdNetworkListener* listener_ = nullptr;
  // Seconds until the next load report of each kind (negative: nothing is loading).
  float interstitialLoadIn_ = -1.0f;
  float rewardedLoadIn_ = -1.0f;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  Kind showing_ = Kind::None;
  std::string showingPlace_;
  float showLeft_ = 0.0f;
  bool bannerShown_ = false;
  Ref<GameObject> card_;
  Ref<Text> countdown_;
};

}  // namespace platform

#pragma once
// The ads facade: paces interstitials (a first pause after start, a loop pause after every
// closed advertisement), brokers rewarded availability and banners, and takes the reports
// of the ad network adapter. Its state is static for the run; the component (one per run,
// the first one made) owns the pause routine. With no network the show actions do
// nothing and every offer continues at once.

#include <functional>
#include <string>

#include "platform/events/event.h"
#include "platform/scene/world.h"

namespace Vantorel::Scripts::MyAds {

class MyAdsManager : public platform::Component {
 public:
  using Action = std::function<void()>;
  using PlaceAction = std::function<void(const std::string&)>;
  using BoolAction = std::function<void(bool)>;

  bool enableAds = true;
  float interstitialFirstTimer = 60.0f;
  float interstitialLoopTimer = 40.0f;
  bool interstitialAutoShow = false;

  static MyAdsManager* Instance();

  // Performed by the adapter (no-ops until one is connected).
  static Action& BannerShowAction();
  static Action& BannerHideAction();
  static PlaceAction& InterstitialShowAction();
  static PlaceAction& RewardedShowAction();
  static platform::Event<bool>& OnRewardedLoaded();

  // Called by the game.
  static void InterstitialShow(Action interstitialClosed, const std::string& placeName);
  static void RewardedShow(BoolAction rewardedClosed, const std::string& placeName);
  template <class T>
  static void RewardedEnable(T* owner, void (T::*callback)(bool)) {
    OnRewardedLoaded().Subscribe(owner, callback);
    (owner->*callback)(IsRewardedLoaded());
  }
  template <class T>
  static void RewardedDisable(T* owner, void (T::*callback)(bool)) {
    OnRewardedLoaded().Unsubscribe(owner, callback);
  }
  static void BannerShow();
  static void BannerHide();

  // Reports of the adapter.
  static void InterstitialLoaded();
  static void InterstitialShowFeedback(bool result, const std::string& placeName,
                                       const std::string& mediatorName);
  static void InterstitialClosed(const std::string& placeName);
  static void FailedToShow(const std::string& errorCode);
  static void RewardedLoaded(bool loaded);
  static void RewardedShowFeedback(bool available, const std::string& placeName,
                                   const std::string& mediatorName);
  static void RewardedReward();
  static void RewardedClicked();
  static void RewardedClosed(bool available, const std::string& placeName);

  // Read-only views of the state.
  static bool IsInterstitialLoaded();
  static bool IsRewardedLoaded();
  static bool IsShowingAds();
  static bool InterstitialTimerOver();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void RestartPause(float delay);
  platform::Routine InterstitialPause(float delay);

  platform::RoutineHandle _pauseRoutine;
};

}  // namespace Vantorel::Scripts::MyAds

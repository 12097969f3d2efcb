/*
 * Decides when ads may be shown and passes the outcome back to the caller. A show request checks
 * the shared flags, stores the caller's callback, marks an ad as showing and calls a replaceable
 * action, which Awake points at the ad network if there is one. Reports on loading, feedback,
 * rewards and closing come back through the static methods. Closing releases the flags, runs the
 * stored callback and restarts the pause that has to pass before the next interstitial.
 */
#include "game/services/my_ads_manager.h"

#include "game/core/per_run.h"
#include "game/services/my_ads_network_listener.h"
#include "game/services/my_analytics_manager.h"
#include "platform/core/debug_log.h"
#include "platform/services/ad_network.h"

namespace Vantorel::Scripts::MyAds {

using MyAnalytics::MyAnalyticsManager;

namespace {

// Shared by the static methods, so loading and closing reports can be taken even when no manager
// object exists.
struct AdsState {
  platform::Ref<MyAdsManager> Instance;
  bool _isInterstitialLoaded = false;
  bool _isRewardedLoaded = false;
  bool _isShowingAds = false;
  bool _interstitialTimerOver = false;
  MyAdsManager::Action _interstitialClosed;
  MyAdsManager::BoolAction _rewardedClosed;
  bool _gotReward = false;
  bool _rewardedClicked = false;
  // The actions start as empty functions, so calling one before an adapter is connected does
  // nothing.
  MyAdsManager::Action BannerShowAction = [] {};
  MyAdsManager::Action BannerHideAction = [] {};
  MyAdsManager::PlaceAction InterstitialShowAction = [](const std::string&) {};
  MyAdsManager::PlaceAction RewardedShowAction = [](const std::string&) {};
  platform::Event<bool> OnRewardedLoaded;
  MyAdsNetworkListener listener;

  AdsState() {
    OnRewardedLoaded.Subscribe([](bool) {});
  }
};

AdsState& State() {
  return RunState<AdsState>();
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

bool Connection() {
  platform::World* world = platform::World::TryCurrent();
  return world && world->GetSystem<platform::Ads>().internetReachable;
}

void AdsEvent(const char* name, const char* adType, const std::string& placement) {
  MyAnalyticsManager::AdsEvent(name, adType, placement, "", Connection());
}

platform::AdNetwork* Network() {
  platform::World* world = platform::World::TryCurrent();
  return world ? world->GetSystem<platform::Ads>().network() : nullptr;
}

}  // namespace

MyAdsManager* MyAdsManager::Instance() {
  return State().Instance.get();
}

MyAdsManager::Action& MyAdsManager::BannerShowAction() {
  return State().BannerShowAction;
}
MyAdsManager::Action& MyAdsManager::BannerHideAction() {
  return State().BannerHideAction;
}
MyAdsManager::PlaceAction& MyAdsManager::InterstitialShowAction() {
  return State().InterstitialShowAction;
}
MyAdsManager::PlaceAction& MyAdsManager::RewardedShowAction() {
  return State().RewardedShowAction;
}
platform::Event<bool>& MyAdsManager::OnRewardedLoaded() {
  return State().OnRewardedLoaded;
}

bool MyAdsManager::IsInterstitialLoaded() {
  return State()._isInterstitialLoaded;
}
bool MyAdsManager::IsRewardedLoaded() {
  return State()._isRewardedLoaded;
}
bool MyAdsManager::IsShowingAds() {
  return State()._isShowingAds;
}
bool MyAdsManager::InterstitialTimerOver() {
  return State()._interstitialTimerOver;
}

void MyAdsManager::Awake() {
  AdsState& s = State();
  MyAdsManager* current = s.Instance.get();
  // The first living manager keeps the role and a duplicate changes nothing. One already marked
  // for destruction may be replaced, which lets a new scene's manager take over.
  if (current && !current->gameObject().destroyRequested()) return;
  s.Instance = this;
  // The adapter of the run, if one was chosen, performs the showing from now on.
  platform::Ads& ads = world().GetSystem<platform::Ads>();
  // The listener belongs to the shared state, so the pointer handed over does not depend on this
  // component's lifetime.
  ads.SetListener(&s.listener);
  if (!ads.network()) return;
  // Each action looks the network up when called instead of capturing it, so it does nothing if
  // the world or adapter is gone by then.
  s.InterstitialShowAction = [](const std::string& place) {
    if (platform::AdNetwork* n = Network()) n->ShowInterstitial(place);
  };
  s.RewardedShowAction = [](const std::string& place) {
    if (platform::AdNetwork* n = Network()) n->ShowRewarded(place);
  };
  s.BannerShowAction = [] {
    if (platform::AdNetwork* n = Network()) n->ShowBanner();
  };
  s.BannerHideAction = [] {
    if (platform::AdNetwork* n = Network()) n->HideBanner();
  };
}

void MyAdsManager::Start() {
  // A duplicate must not run a pause of its own, as it would set the shared timer flag at the
  // wrong time.
  if (Instance() != this) return;
  StopAllRoutines();
  RestartPause(interstitialFirstTimer);
}

void MyAdsManager::RestartPause(float delay) {
  // Only one pause may run; an older one would end early and allow an interstitial too soon.
  StopRoutine(_pauseRoutine);
  _pauseRoutine = StartRoutine(InterstitialPause(delay));
}

platform::Routine MyAdsManager::InterstitialPause(float delay) {
  co_await platform::WaitForSeconds(delay);
  State()._interstitialTimerOver = true;
  // If no ad is loaded yet, this request is refused but the timer flag stays set, so a later
  // InterstitialShow can succeed without another pause.
  if (interstitialAutoShow) InterstitialShow(nullptr, "default");
}

void MyAdsManager::InterstitialShow(Action interstitialClosed, const std::string& placeName) {
  AdsState& s = State();
  platform::DebugLog::Log(std::string("[MyAds] InterstitialShow isShowingAds - ") +
                          BoolText(s._isShowingAds) + " interstitialTimerOver - " +
                          BoolText(s._interstitialTimerOver));
  // A refused request still runs the callback at once, so the caller's flow goes on. With an ad
  // loaded but the pause unfinished, for example, nothing is shown, the callback runs and the
  // loaded ad is kept for later.
  if (s._isShowingAds || !s._isInterstitialLoaded || !s._interstitialTimerOver) {
    if (interstitialClosed) interstitialClosed();
    return;
  }
  s._interstitialClosed = std::move(interstitialClosed);
  // The flags change before the action runs, because an adapter that reports the close immediately
  // must find the ad marked as showing and have its reset stand.
  s._isShowingAds = true;
  s._isInterstitialLoaded = false;
  s._interstitialTimerOver = false;
  // A copy: the adapter may report back (and replace the actions) before this returns.
  const PlaceAction show = s.InterstitialShowAction;
  if (show) show(placeName);
  MyAnalyticsManager::InterstitialShow(placeName);
}

void MyAdsManager::InterstitialLoaded() {
  platform::DebugLog::Log("[MyAds] InterstitialLoaded");
  State()._isInterstitialLoaded = true;
}

void MyAdsManager::InterstitialClosed(const std::string& placeName) {
  AdsState& s = State();
  platform::DebugLog::Log("[MyAds] InterstitialClosed");
  MyAnalyticsManager::InterstitialClosed(placeName);
  s._isShowingAds = false;
  s._interstitialTimerOver = false;
  // Taken out of the state before the call, so the callback runs once and anything it stores by
  // asking for another ad is not wiped afterwards.
  Action closed = std::move(s._interstitialClosed);
  s._interstitialClosed = nullptr;
  if (closed) closed();
  // Restarted after the callback, so the full loop delay counts from here.
  if (MyAdsManager* m = Instance()) m->RestartPause(m->interstitialLoopTimer);
}

void MyAdsManager::InterstitialShowFeedback(bool result, const std::string& placeName,
                                            const std::string& mediatorName) {
  platform::DebugLog::Log("[" + mediatorName + "] InterstitialShowFeedback - isReady " +
                          BoolText(result));
  if (result) {
    AdsEvent("video_ads_available", "interstitial", placeName);
    AdsEvent("video_ads_started", "interstitial", placeName);
    AdsEvent("video_ads_watch", "interstitial", placeName);
    return;
  }
  // No ad appeared, so no close report is to be expected. Closing here clears the showing flag and
  // runs the waiting callback, which would otherwise hold up the caller.
  InterstitialClosed(placeName);
  AdsEvent("video_ads_available", "interstitial", placeName);
}

void MyAdsManager::FailedToShow(const std::string& errorCode) {
  State()._isShowingAds = false;
  platform::DebugLog::Log("[MyAds] " + errorCode);
}

void MyAdsManager::RewardedLoaded(bool loaded) {
  platform::DebugLog::Log(std::string("[MyAds] RewardedLoaded() - ") + BoolText(loaded));
  State()._isRewardedLoaded = loaded;
  State().OnRewardedLoaded.Raise(loaded);
}

void MyAdsManager::RewardedShow(BoolAction rewardedClosed, const std::string& placeName) {
  AdsState& s = State();
  platform::DebugLog::Log(std::string("[MyAds] RewardedShow isShowingAds = ") +
                          BoolText(s._isShowingAds) +
                          " _isRewardedLoaded = " + BoolText(s._isRewardedLoaded));
  // Unlike interstitials, rewarded ads ignore the pause, since the player asks for them. A refusal
  // answers false at once, meaning no reward.
  if (s._isShowingAds || !s._isRewardedLoaded) {
    if (rewardedClosed) rewardedClosed(false);
    return;
  }
  s._rewardedClosed = std::move(rewardedClosed);
  platform::DebugLog::Log("[MyAds] RewardedShowAction(placeName = " + placeName + ")");
  s._isShowingAds = true;
  // A rewarded ad also uses up a finished interstitial pause, so an interstitial does not follow
  // right behind it.
  s._interstitialTimerOver = false;
  // Marks the ad as spent and tells subscribers before the show, so a load report arriving during
  // the show is not overwritten.
  RewardedLoaded(false);
  const PlaceAction show = s.RewardedShowAction;
  if (show) show(placeName);
  MyAnalyticsManager::RewardedShow(placeName);
}

void MyAdsManager::RewardedShowFeedback(bool available, const std::string& placeName,
                                        const std::string& mediatorName) {
  platform::DebugLog::Log("[" + mediatorName + "] RewardedShowFeedback - isReady " +
                          BoolText(available));
  if (available) {
    AdsEvent("video_ads_available", "rewarded", placeName);
    AdsEvent("video_ads_started", "rewarded", placeName);
    return;
  }
  // The false passed here is not read; RewardedClosed answers from the reward flag, which stays
  // false when no reward was reported.
  RewardedClosed(false, placeName);
  AdsEvent("video_ads_available", "rewarded", placeName);
}

void MyAdsManager::RewardedReward() {
  // Only remembered here: the caller gets the reward in RewardedClosed, so this report has to
  // arrive before the close.
  State()._gotReward = true;
}

void MyAdsManager::RewardedClicked() {
  State()._rewardedClicked = true;
}

void MyAdsManager::RewardedClosed(bool /*available*/, const std::string& placeName) {
  AdsState& s = State();
  platform::DebugLog::Log("[MyAds] RewardedClosed");
  s._isShowingAds = false;
  s._interstitialTimerOver = false;
  const bool gotReward = s._gotReward;
  if (gotReward) AdsEvent("video_ads_watch", "rewarded", placeName);
  MyAnalyticsManager::RewardedClosed(placeName, gotReward);
  BoolAction closed = std::move(s._rewardedClosed);
  s._rewardedClosed = nullptr;
  // Cleared before the callback runs, so one reward cannot count for a second ad. With a reward
  // reported the callback gets true; after an early close it gets false.
  s._gotReward = false;
  s._rewardedClicked = false;
  if (closed) closed(gotReward);
  if (MyAdsManager* m = Instance()) m->RestartPause(m->interstitialLoopTimer);
}

void MyAdsManager::BannerShow() {
  // Copied first, so the running function survives if the call replaces the stored action.
  const Action show = State().BannerShowAction;
  if (show) show();
  MyAnalyticsManager::BannerShow();
}

void MyAdsManager::BannerHide() {
  const Action hide = State().BannerHideAction;
  if (hide) hide();
  MyAnalyticsManager::BannerClosed();
}

}  // namespace Vantorel::Scripts::MyAds

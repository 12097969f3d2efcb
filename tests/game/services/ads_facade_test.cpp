// The ads facade's pacing and brokering, with no network and with the local test network
// walking every path: loads, shows, closes, failed shows, rewarded availability.

#include <gtest/gtest.h>

#include "game/services/my_ads_manager.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/services/ad_network.h"
#include "platform/services/test_ad_network.h"

using Vantorel::Scripts::MyAds::MyAdsManager;

namespace {

// The fixture puts one manager into a world, with or without a test network, and steps time by
// frames so that the facade's pauses can be checked at chosen moments. Start has to run first, as
// it fills the manager pointer and, when asked for a network, that pointer too. Offer passes a
// callback that raises continued, which separates a caller that went on from one still waiting for
// an ad to close. The checks bracket two pauses: a first one of about 60 s, and a loop pause of 40
// s that runs from a close or a failed show.
struct AdsFixture : testing::Test {
  platform::World world;
  platform::TestAdNetwork* network = nullptr;
  MyAdsManager* manager = nullptr;
  int continued = 0;

  // `withNetwork`: the test network, loading after 1 s and showing for 3 s.
  void Start(bool withNetwork, float fillRate = 1.0f) {
    if (withNetwork) {
      platform::TestAdSettings settings;
      settings.loadDelay = 1.0f;
      settings.fillRate = fillRate;
      settings.showSeconds = 3.0f;
      auto owned = std::make_unique<platform::TestAdNetwork>(world, settings);
      // The raw pointer is taken before ownership moves to the Ads system. It stays usable only
      // while that system keeps this network.
      network = owned.get();
      world.GetSystem<platform::Ads>().SetNetwork(std::move(owned));
    }
    manager = world.CreateGameObject("Ads")->AddComponent<MyAdsManager>();
    world.Frame(1.0f / 60.0f);  // its first frame starts the first pause
  }
  // Counts 60 frames to a second and rounds to the nearest one, so 3.1 s is 186 frames.
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  void Offer() {
    MyAdsManager::InterstitialShow([this] { ++continued; }, "default");
  }
};

TEST_F(AdsFixture, WithoutANetworkEveryOfferContinuesAtOnceAndNothingShows) {
  Start(false);
  // Waits until the first pause is over, so that the missing ad is the only reason for the offer
  // to continue at once.
  Seconds(61.0f);
  EXPECT_TRUE(MyAdsManager::InterstitialTimerOver());
  Offer();
  EXPECT_EQ(continued, 1) << "nothing is loaded: the game goes on in the same call";
  EXPECT_FALSE(MyAdsManager::IsShowingAds());
  EXPECT_TRUE(MyAdsManager::InterstitialTimerOver()) << "no pause was restarted";
  MyAdsManager::BannerShow();  // no-ops without a network
  MyAdsManager::BannerHide();
  // Starts as true so that the check below passes only if the callback really runs and reports no
  // reward.
  bool rewarded = true;
  MyAdsManager::RewardedShow([&](bool got) { rewarded = got; }, "default");
  EXPECT_FALSE(rewarded);
}

TEST_F(AdsFixture, AnOfferBeforeTheFirstPauseEndsContinuesAtOnceAndAfterItShowsUntilClosed) {
  platform::LogCapture log;
  Start(true);
  // The load takes 1 s, so by now an interstitial is ready and only the unfinished pause holds the
  // offer back.
  Seconds(30.0f);
  EXPECT_TRUE(MyAdsManager::IsInterstitialLoaded());
  Offer();
  EXPECT_EQ(continued, 1) << "30 s after start: too early, continue at once";
  EXPECT_EQ(network->card(), nullptr);
  EXPECT_TRUE(
      log.Contains("[MyAds] InterstitialShow isShowingAds - False interstitialTimerOver - "
                   "False"));

  Seconds(31.0f);
  ASSERT_TRUE(MyAdsManager::InterstitialTimerOver());
  Offer();
  EXPECT_EQ(continued, 1) << "an interstitial is on screen: the caller waits";
  EXPECT_TRUE(MyAdsManager::IsShowingAds());
  ASSERT_NE(network->card(), nullptr) << "the placeholder card shows";
  EXPECT_TRUE(log.Contains("[TestAds] InterstitialShowFeedback - isReady True"));
  EXPECT_EQ(log.Count("Ads Event: video_ads_"), 3);
  EXPECT_TRUE(log.Contains("Ads Event: video_ads_watch interstitial default False"));

  Seconds(3.1f);
  EXPECT_EQ(continued, 2) << "closed: the caller goes on";
  EXPECT_FALSE(MyAdsManager::IsShowingAds());
  EXPECT_TRUE(log.Contains("[MyAds] InterstitialClosed"));
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(network->card(), nullptr);

  // The loop pause (40 s) runs from the close: loaded again after 1 s, but not due yet.
  Seconds(39.0f);
  EXPECT_TRUE(MyAdsManager::IsInterstitialLoaded());
  Offer();
  EXPECT_EQ(continued, 3);
  EXPECT_FALSE(MyAdsManager::IsShowingAds());
  Seconds(1.5f);
  Offer();
  EXPECT_TRUE(MyAdsManager::IsShowingAds());
  EXPECT_EQ(continued, 3);
}

TEST_F(AdsFixture, AFailedShowClosesTheInterstitialSoTheCallerGoesOnAndThePauseRestarts) {
  platform::LogCapture log;
  Start(true, 0.0f);  // the network never fills
  Seconds(61.0f);
  EXPECT_FALSE(MyAdsManager::IsInterstitialLoaded());
  // With a fill rate of zero nothing ever loads, and an offer would stop at the facade. Setting
  // its loaded state by hand sends the offer through to the network, where the show fails.
  MyAdsManager::InterstitialLoaded();  // the facade is told of a load the network cannot show
  Offer();
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(MyAdsManager::IsShowingAds());
  EXPECT_FALSE(MyAdsManager::InterstitialTimerOver());
  EXPECT_TRUE(log.Contains("[TestAds] InterstitialShowFeedback - isReady False"));
  EXPECT_TRUE(log.Contains("Ads Event: video_ads_available interstitial default False"));
  // The pause restarted at the failed show, so the checks fall at 39 s and 40.5 s, either side of
  // its 40 s.
  Seconds(39.0f);
  EXPECT_FALSE(MyAdsManager::InterstitialTimerOver());
  Seconds(1.5f);
  EXPECT_TRUE(MyAdsManager::InterstitialTimerOver()) << "the 40 s loop pause ran from the failure";

  MyAdsManager::FailedToShow("no_fill");
  EXPECT_TRUE(log.Contains("[MyAds] no_fill"));
}

TEST_F(AdsFixture, AutoShowPutsAnInterstitialUpAsSoonAsThePauseEnds) {
  Start(true);
  manager->interstitialAutoShow = true;
  // The checks at about 59 s and 60.5 s bracket the end of the first pause. No offer is made in
  // this test, so the card can come only from the auto show.
  Seconds(59.0f);
  EXPECT_EQ(network->card(), nullptr);
  Seconds(1.5f);
  EXPECT_NE(network->card(), nullptr);
  Seconds(3.5f);
  EXPECT_FALSE(MyAdsManager::IsShowingAds());
}

// Listens to rewarded availability the way the victory window does.
class Listener : public platform::Component {
 public:
  // Keeps the calls in order, so a test sees a repeated or missing notice as well as the latest
  // state.
  std::vector<bool> seen;
  void RewardedLoaded(bool flag) { seen.push_back(flag); }
};

TEST_F(AdsFixture, RewardedAvailabilityIsToldAtOnceAndOnEveryChange) {
  platform::LogCapture log;
  Start(true);
  auto* listener = world.CreateGameObject("Window")->AddComponent<Listener>();
  MyAdsManager::RewardedEnable(listener, &Listener::RewardedLoaded);
  EXPECT_EQ(listener->seen, std::vector<bool>{false}) << "told the current state at once";
  // Slightly more than the 1 s load, so exactly one change from unavailable to available has been
  // told.
  Seconds(1.2f);
  EXPECT_EQ(listener->seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(log.Contains("[MyAds] RewardedLoaded() - True"));

  Seconds(60.0f);
  ASSERT_TRUE(MyAdsManager::InterstitialTimerOver());
  int closes = 0;
  bool gotReward = false;
  MyAdsManager::RewardedShow(
      [&](bool got) {
        ++closes;
        gotReward = got;
      },
      "revive");
  EXPECT_TRUE(log.Contains("[MyAds] RewardedShowAction(placeName = revive)"));
  EXPECT_EQ(listener->seen.back(), false) << "taken: not available while it shows";
  EXPECT_FALSE(MyAdsManager::InterstitialTimerOver()) << "a rewarded one delays interstitials";
  EXPECT_NE(network->card(), nullptr);
  // The show lasts 3 s, and closes counts the callbacks, so a reward reported twice would fail.
  Seconds(3.1f);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(gotReward);
  EXPECT_TRUE(log.Contains("Ads Event: video_ads_watch rewarded revive False"));
  // The network needs another 1 s to load after the close, which this wait covers.
  Seconds(1.1f);
  EXPECT_EQ(listener->seen.back(), true) << "loaded again after the close";

  MyAdsManager::RewardedDisable(listener, &Listener::RewardedLoaded);
  const size_t before = listener->seen.size();
  // Reports a change after the listener was removed; the unchanged size shows that it is no longer
  // called.
  MyAdsManager::RewardedLoaded(false);
  EXPECT_EQ(listener->seen.size(), before);
  // The loop pause started at the rewarded close, 1.1 s ago.
  Seconds(38.0f);
  EXPECT_FALSE(MyAdsManager::InterstitialTimerOver());
  Seconds(1.0f);
  EXPECT_TRUE(MyAdsManager::InterstitialTimerOver());
}

TEST_F(AdsFixture, ASecondManagerDoesNotTakeOverTheFirst) {
  Start(false);
  auto* second = world.CreateGameObject("Ads 2")->AddComponent<MyAdsManager>();
  // If the second manager drove the pause, its 1 s timer would be over after the 2 s below, while
  // the first manager's pause has most of a minute left.
  second->interstitialFirstTimer = 1.0f;
  Seconds(2.0f);
  EXPECT_EQ(MyAdsManager::Instance(), manager);
  EXPECT_FALSE(MyAdsManager::InterstitialTimerOver()) << "only the first one's pause counts";
}

}  // namespace

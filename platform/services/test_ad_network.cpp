/*
 * Simulates advertisements with two load timers, a random fill check and a timed on-screen card,
 * and reports to one listener. Tick drives it: a load timer that runs out can set a ready flag, a
 * show call spends that flag and opens the card, and Tick closes the card when its time is up and
 * starts the next load of that kind. Without a listener the timers stand still and show calls do
 * nothing. Both kinds share the single card, so one shows at a time.
 */
#include "platform/services/test_ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchor(anchor);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

// The box is 1.6 times as high as the font size: size 40 gives a height of 64.
Text* Label(World& world, GameObject* parent, const std::string& text, float size, Vector2 position,
            Color color, bool bold) {
  GameObject* go = world.CreateGameObject("Text", &parent->transform());
  Place(go, Vector2(0.5f), position, Vector2(900.0f, size * 1.6f));
  auto* label = go->AddComponent<Text>(text, size);
  label->color = color;
  label->bold = bold;
  return label;
}

}  // namespace

TestAdNetwork::TestAdNetwork(World& world, TestAdSettings settings)
    : world_(world), settings_(settings), random_(settings.seed) {
  // A negative delay would read as "nothing is loading" in the timers, so it is raised to 0.
  settings_.loadDelay = std::max(settings_.loadDelay, 0.0f);
  settings_.fillRate = std::clamp(settings_.fillRate, 0.0f, 1.0f);
  settings_.showSeconds = std::max(settings_.showSeconds, 0.1f);
}

// The card belongs to the world, which may already be going away.
TestAdNetwork::~TestAdNetwork() = default;

void TestAdNetwork::SetListener(AdNetworkListener* listener) {
  listener_ = listener;
  if (!listener_) return;
  char line[160];
  std::snprintf(line, sizeof line, "[%s] started: loads after %.2f s, fill rate %.2f",
                kMediatorName, static_cast<double>(settings_.loadDelay),
                static_cast<double>(settings_.fillRate));
  DebugLog::Log(line);
  // A load starts only when none is ready or under way, so setting a listener again does not
  // restart a timer; an advertisement already loaded is not announced again.
  if (!interstitialReady_ && interstitialLoadIn_ < 0.0f) interstitialLoadIn_ = settings_.loadDelay;
  if (!rewardedReady_ && rewardedLoadIn_ < 0.0f) rewardedLoadIn_ = settings_.loadDelay;
}

bool TestAdNetwork::Fill() {
  // At a rate of 1 nothing is drawn from the random source.
  return settings_.fillRate >= 1.0f || random_.Value() < settings_.fillRate;
}

void TestAdNetwork::Tick(float deltaTime) {
  if (!listener_) return;
  if (interstitialLoadIn_ >= 0.0f) {
    interstitialLoadIn_ -= deltaTime;
    // Strictly below zero: a delay of 2 s with ticks of 0.5 s stands at 0 after four ticks and
    // reports on the fifth. After a fill the timer stays negative, which means idle.
    if (interstitialLoadIn_ < 0.0f) {
      if (Fill()) {
        interstitialReady_ = true;
        listener_->InterstitialLoaded();
      } else {
        interstitialLoadIn_ = settings_.loadDelay;  // no fill: try again
      }
    }
  }
  if (rewardedLoadIn_ >= 0.0f) {
    rewardedLoadIn_ -= deltaTime;
    if (rewardedLoadIn_ < 0.0f) {
      if (Fill()) {
        rewardedReady_ = true;
        listener_->RewardedLoaded(true);
      } else {
        rewardedLoadIn_ = settings_.loadDelay;
      }
    }
  }
  // A card opened from a load callback above already loses this tick's time.
  if (showing_ == Kind::None) return;
  showLeft_ -= deltaTime;
  if (Text* countdown = countdown_.get()) {
    // Rounded up, so 2.3 s left reads as 3 s.
    countdown->text = "Closes in " +
                      std::to_string(static_cast<int>(std::ceil(std::max(showLeft_, 0.0f)))) + " s";
  }
  if (showLeft_ > 0.0f) return;
  // Copied because CloseCard resets showing_, and a listener callback may open another card, which
  // overwrites showingPlace_. The card closes before the callbacks so that a show call made in
  // them is not refused as busy.
  const Kind kind = showing_;
  const std::string place = showingPlace_;
  CloseCard();
  if (kind == Kind::Interstitial) {
    interstitialLoadIn_ = settings_.loadDelay;
    listener_->InterstitialClosed(place);
  } else {
    rewardedLoadIn_ = settings_.loadDelay;
    // The reward comes before the close report, so a listener knows of it by then.
    if (settings_.grantReward) listener_->RewardedReward();
    listener_->RewardedClosed(true, place);
  }
}

void TestAdNetwork::ShowInterstitial(const std::string& placeName) {
  if (!listener_) return;
  // A refusal leaves the ready flag alone, so a loaded advertisement can still be shown later.
  if (!interstitialReady_ || showing_ != Kind::None) {
    listener_->InterstitialShowFeedback(false, placeName, kMediatorName);
    return;
  }
  interstitialReady_ = false;
  OpenCard(Kind::Interstitial, placeName);
  listener_->InterstitialShowFeedback(true, placeName, kMediatorName);
}

void TestAdNetwork::ShowRewarded(const std::string& placeName) {
  if (!listener_) return;
  if (!rewardedReady_ || showing_ != Kind::None) {
    listener_->RewardedShowFeedback(false, placeName, kMediatorName);
    return;
  }
  rewardedReady_ = false;
  OpenCard(Kind::Rewarded, placeName);
  listener_->RewardedShowFeedback(true, placeName, kMediatorName);
}

void TestAdNetwork::OpenCard(Kind kind, const std::string& placeName) {
  // Must come first, since CloseCard sets showing_ back to None.
  CloseCard();
  showing_ = kind;
  showingPlace_ = placeName;
  showLeft_ = settings_.showSeconds;
  // Over everything, kept across scene loads, and taking every press while it shows.
  GameObject* root = world_.CreateGameObject(kCardName);
  world_.DontDestroyOnLoad(root);
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  GameObject* back = world_.CreateGameObject("Backdrop", &root->transform());
  back->AddComponent<RectTransform>()->Stretch();
  back->AddComponent<Image>("fill", Color(0.07f, 0.08f, 0.13f, 0.97f));
  GameObject* panel = world_.CreateGameObject("Card", &root->transform());
  Place(panel, Vector2(0.5f), Vector2(0.0f, 60.0f), Vector2(860.0f, 900.0f));
  panel->AddComponent<Image>("panel", Color(0.96f, 0.75f, 0.22f, 1.0f));
  const Color ink(0.12f, 0.1f, 0.08f, 1.0f);
  Label(world_, panel, "TEST ADVERTISEMENT", 64.0f, Vector2(0.0f, 240.0f), ink, true);
  Label(world_, panel, kind == Kind::Interstitial ? "Interstitial" : "Rewarded video", 48.0f,
        Vector2(0.0f, 80.0f), ink, false);
  Label(world_, panel, "Placement: " + placeName, 40.0f, Vector2(0.0f, -20.0f), ink, false);
  countdown_ = Label(world_, panel, "", 44.0f, Vector2(0.0f, -240.0f), ink, true);
  card_ = root;
}

void TestAdNetwork::CloseCard() {
  if (GameObject* card = card_.get()) world_.Destroy(card);
  card_ = nullptr;
  countdown_ = nullptr;
  showing_ = Kind::None;
}

}  // namespace platform

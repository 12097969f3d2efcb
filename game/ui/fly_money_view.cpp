/*
 * Turns each added amount into a burst of pooled coins and counts the shown number up as they
 * land. While enabled it listens for additions; AnimatedFlyCoin splits the amount, takes coins
 * from the pool and joins their flights into one burst. Each finished flight adds its share, and
 * the finished burst gives the coins back. Awake fills the pool and can tie the object's active
 * state to a window.
 */
#include "game/ui/fly_money_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/core/money_handler.h"
#include "game/services/my_vibration.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/random.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;

void FlyMoneyView::SetParts(const Parts& parts) {
  viewMoneyText = parts.viewMoneyText;
  coinEndFlyPoint = parts.coinEndFlyPoint;
  coinTemplate = parts.coinTemplate;
  spawnCoinParent = parts.spawnCoinParent;
  activateWithWindow = parts.activateWithWindow;
  canvasGroupBased = parts.canvasGroupBased;
}

// Rounds the coin count up, caps it, and leaves the rounding remainder to the last coin. With 10
// per coin and at most 15 coins, 25 gives 3 coins adding 8, 8 and 9, while 1000 gives 15 coins,
// fourteen adding 66 and the last 76.
FlyMoneyView::Split FlyMoneyView::SplitOf(int value, int minPerCoin, int maxCoins) {
  Split split;
  // A zero coin count tells AnimatedFlyCoin to show nothing, and leaving here also keeps zero out
  // of both divisors below.
  if (value <= 0 || minPerCoin <= 0 || maxCoins <= 0) return split;
  split.coinCount = std::min(
      static_cast<int>(std::ceil(static_cast<double>(value) / static_cast<double>(minPerCoin))),
      maxCoins);
  split.defaultIncrease = static_cast<int>(
      std::floor(static_cast<double>(value) / static_cast<double>(split.coinCount)));
  split.lastIncrease = value - split.defaultIncrease * (split.coinCount - 1);
  return split;
}

void FlyMoneyView::Awake() {
  InitPool();
  if (activateWithWindow) {
    // Subscribed here and not in OnEnable, because the object is switched off next and must still
    // hear the window open.
    if (CanvasGroupBased* window = canvasGroupBased.get())
      window->OnEnableAll.Subscribe(this, &FlyMoneyView::SetActive);
    gameObject().SetActive(false);
  }
}

void FlyMoneyView::OnEnable() {
  _currentMoneyViewValue = MoneyHandler::MoneyData().Value();
  RefreshMoneyViewText();
  MoneyHandler::OnValueAdded().Subscribe(this, &FlyMoneyView::AnimatedFlyCoin);
}

void FlyMoneyView::OnDisable() {
  MoneyHandler::OnValueAdded().Unsubscribe(this, &FlyMoneyView::AnimatedFlyCoin);
}

void FlyMoneyView::SetActive(bool value) {
  gameObject().SetActive(value);
}

void FlyMoneyView::InitPool() {
  for (int i = 0; i < maxSpawnCoinCount; ++i)
    SpawnCoin();
}

void FlyMoneyView::SpawnCoin() {
  if (!coinTemplate) return;
  platform::GameObject* parent = spawnCoinParent.get();
  platform::GameObject* coin =
      world().Instantiate(*coinTemplate, parent ? &parent->transform() : &transform());
  if (!coin) return;
  coin->SetActive(false);
  _coins.emplace_back(coin);
  ++madeCoins;
}

// Takes from the back of the pool and makes a coin when none is left, so overlapping bursts can
// grow the total past maxSpawnCoinCount. Null means that no coin could be made.
platform::GameObject* FlyMoneyView::GetFlyCoin() {
  // Coins destroyed with their parent are dropped rather than handed out.
  while (!_coins.empty() && !_coins.back().get())
    _coins.pop_back();
  if (_coins.empty()) SpawnCoin();
  if (_coins.empty()) return nullptr;
  platform::GameObject* coin = _coins.back().get();
  _coins.pop_back();
  return coin;
}

void FlyMoneyView::RefreshMoneyViewText() {
  if (platform::Text* text = viewMoneyText.get())
    text->text = std::to_string(_currentMoneyViewValue);
}

void FlyMoneyView::PulseEndPoint() {
  platform::GameObject* end = coinEndFlyPoint.get();
  if (!end) return;
  platform::SoundEmitter::PlayOn(&gameObject(), "coin");
  // Another coin can land during the 0.4 s pulse, so the old pulse is stopped and the scale reset
  // before a new one starts.
  endPointPulse.Kill();
  end->transform().SetLocalScale(platform::Vector3(1.0f));
  endPointPulse = platform::Tweens::NewSequence();
  endPointPulse
      .Append(
          platform::Tweens::Scale(end->transform(), 1.15f, 0.1f).SetEase(platform::Ease::OutQuint))
      .Append(platform::Tweens::Scale(end->transform(), 1.0f, 0.3f));
}

void FlyMoneyView::AnimatedFlyCoin(int value) {
  const Split split = SplitOf(value, minAddedMoneyValuePerCoin, maxSpawnCoinCount);
  if (split.coinCount <= 0) return;
  platform::GameObject* end = coinEndFlyPoint.get();
  const platform::RectTransform* endRect =
      end ? end->GetComponent<platform::RectTransform>() : nullptr;
  const platform::Vector2 endPoint = endRect ? endRect->canvasPivot() : platform::Vector2(0.0f);
  platform::Random& random = world().random();
  platform::Sequence burst = platform::Tweens::NewSequence();
  auto used = std::make_shared<std::vector<platform::Ref<platform::GameObject>>>();
  // The callbacks below run after this method has returned, so they hold a Ref and check it in
  // case the view is gone by then.
  const platform::Ref<FlyMoneyView> self(this);

  for (int i = 0; i < split.coinCount; ++i) {
    platform::GameObject* coin = GetFlyCoin();
    if (!coin) break;
    auto* rect = coin->GetComponent<platform::RectTransform>();
    if (!rect) continue;
    used->emplace_back(coin);
    coin->SetActive(true);
    coin->transform().SetLocalScale(platform::Vector3(0.0f));
    rect->anchoredPosition = platform::Vector2(0.0f);
    // At zero anchored position the pivot gives the coin's origin on the canvas; the scatter is
    // added there and converted back to an anchored position.
    const platform::Vector2 p = rect->canvasPivot();
    const platform::Vector2 scatter(random.Range(randomSpawnXOffset.x, randomSpawnXOffset.y),
                                    random.Range(randomSpawnYOffset.x, randomSpawnYOffset.y));
    rect->anchoredPosition = rect->AnchoredPositionAt(p + scatter);

    const float delay = random.Range(0.1f, 0.4f);
    const int increase = i == split.coinCount - 1 ? split.lastIncrease : split.defaultIncrease;
    platform::Sequence flight = platform::Tweens::NewSequence();
    // After the delay the coin grows for 0.2 s while it flies for 0.6 s, so it lands 0.7 to 1.0 s
    // after the burst starts.
    flight.AppendInterval(delay)
        .Append(
            platform::Tweens::Scale(coin->transform(), 1.0f, 0.2f).SetEase(platform::Ease::OutCirc))
        .Join(
            platform::Tweens::MoveOnCanvas(*rect, endPoint, 0.6f).SetEase(platform::Ease::InBack));
    const platform::Ref<platform::GameObject> coinRef(coin);
    flight.OnComplete([self, coinRef, increase] {
      FlyMoneyView* view = self.get();
      platform::GameObject* landed = coinRef.get();
      if (!view) return;
      if (landed) {
        platform::Tweens::Scale(landed->transform(), 0.0f, 0.2f)
            .SetEase(platform::Ease::InCirc)
            .OnComplete([coinRef] {
              if (platform::GameObject* c = coinRef.get()) c->SetActive(false);
            });
      }
      // The share counts even when the coin object was destroyed in flight.
      view->_currentMoneyViewValue += increase;
      view->RefreshMoneyViewText();
      view->PulseEndPoint();
      MyVibration::Haptic(MyHapticTypes::LightImpact);
    });
    burst.Join(flight);
  }
  // Coins go back to the pool only when the whole burst has ended, so an early lander stays out
  // until the last one arrives. If the view is gone they are just switched off.
  burst.OnComplete([self, used] {
    FlyMoneyView* view = self.get();
    for (auto& ref : *used) {
      platform::GameObject* coin = ref.get();
      if (!coin) continue;
      coin->SetActive(false);
      if (auto* rect = coin->GetComponent<platform::RectTransform>())
        rect->anchoredPosition = platform::Vector2(0.0f);
      if (view) view->_coins.push_back(ref);
    }
  });
}

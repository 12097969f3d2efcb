#pragma once
// An addition of money shown as a burst of coins flying to the counter; each landing coin
// adds its share to the shown number, so the coins together add exactly the amount.

#include <vector>

#include "game/ui/canvas_group_based.h"
#include "platform/math/math.h"
#include "platform/scene/prefab.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

class FlyMoneyView : public platform::Component {
 public:
  // Scene references, set by the template before creation.
  struct Parts {
    platform::Text* viewMoneyText = nullptr;
    platform::GameObject* coinEndFlyPoint = nullptr;
    const platform::Prefab* coinTemplate = nullptr;
    platform::GameObject* spawnCoinParent = nullptr;
    bool activateWithWindow = false;
    CanvasGroupBased* canvasGroupBased = nullptr;
  };
  void SetParts(const Parts& parts);

  int maxSpawnCoinCount = 15;
  int minAddedMoneyValuePerCoin = 10;
  platform::Vector2 randomSpawnXOffset{-100.0f, 100.0f};
  platform::Vector2 randomSpawnYOffset{-100.0f, 100.0f};

  // How an addition is split: the coins and what each adds (the last carries the rest).
  struct Split {
    int coinCount = 0;
    int defaultIncrease = 0;
    int lastIncrease = 0;
  };
  static Split SplitOf(int value, int minPerCoin, int maxCoins);

  int Shown() const { return _currentMoneyViewValue; }
  int IdleCoins() const { return static_cast<int>(_coins.size()); }
  int MadeCoins() const { return madeCoins; }
  void SetActive(bool value);
  void AnimatedFlyCoin(int value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InitPool();
  void SpawnCoin();
  platform::GameObject* GetFlyCoin();
  void RefreshMoneyViewText();
  void PulseEndPoint();

  platform::Ref<platform::Text> viewMoneyText;
  platform::Ref<platform::GameObject> coinEndFlyPoint;
  const platform::Prefab* coinTemplate = nullptr;
  platform::Ref<platform::GameObject> spawnCoinParent;
  bool activateWithWindow = false;
  platform::Ref<CanvasGroupBased> canvasGroupBased;
  std::vector<platform::Ref<platform::GameObject>> _coins;
  int _currentMoneyViewValue = 0;
  int madeCoins = 0;
  platform::Sequence endPointPulse;
};

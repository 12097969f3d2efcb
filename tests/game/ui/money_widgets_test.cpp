// The money widgets in a small canvas: the counter's pulse on every balance change, the
// coin burst that lands exactly the amount added, and the multiplier gauge's ranges and
// final value.

#include <gtest/gtest.h>

#include <vector>

#include "content/prefabs/money_prefabs.h"
#include "content/prefabs/ui_kit.h"
#include "game/core/money_handler.h"
#include "game/ui/fly_money_view.h"
#include "game/ui/money_view.h"
#include "game/ui/multiplier_bonus_panel.h"
#include "platform/services/haptics.h"

using platform::GameObject;
using platform::HapticPattern;
using platform::Vector2;

namespace {

TEST(FlyMoneySplit, TheCoinsTogetherAddExactlyTheAmount) {
  struct Case {
    int value, coins, each, last;
  };
  // One coin is used for each 10 begun, up to 15; each carries the whole-number share and the last
  // takes the remainder. For 35 that is 4 coins of 35 / 4 = 8, the last 35 - 3 * 8 = 11. For 151
  // the cap holds at 15 coins of 10, the last 151 - 140 = 11. Zero and negative amounts give no
  // coins.
  const Case cases[] = {{35, 4, 8, 11}, {1000, 15, 66, 76}, {0, 0, 0, 0},      {10, 1, 10, 10},
                        {11, 2, 5, 6},  {150, 15, 10, 10},  {151, 15, 10, 11}, {-5, 0, 0, 0}};
  for (const Case& c : cases) {
    const FlyMoneyView::Split s = FlyMoneyView::SplitOf(c.value, 10, 15);
    EXPECT_EQ(s.coinCount, c.coins) << c.value;
    EXPECT_EQ(s.defaultIncrease, c.each) << c.value;
    EXPECT_EQ(s.lastIncrease, c.last) << c.value;
    // With no coins the sum does not apply: for -5 it would give 0, not the value.
    if (s.coinCount > 0) {
      EXPECT_EQ(s.defaultIncrease * (s.coinCount - 1) + s.lastIncrease, c.value);
    }
  }
}

// The widgets are built inside the prefab's function, which Instantiate runs, so the pointers are
// null until then. The one frame after it lets the widgets start before a test body changes the
// balance.
struct MoneyScene : testing::Test {
  platform::World world;
  MoneyView* counter = nullptr;
  FlyMoneyView* fly = nullptr;
  GameObject* icon = nullptr;

  MoneyScene() {
    const platform::Prefab scene{
        "Money", [this](platform::World& w) {
          GameObject* root = content::ui::Canvas(w, "Money", 0);
          GameObject* a = content::AddMoneyCounter(w, root, Vector2(40, -56));
          GameObject* spawn =
              content::ui::Element(w, "Spawn", root, Vector2(0.5f), Vector2(0), Vector2(10));
          GameObject* b = content::AddFlyMoneyCounter(w, root, Vector2(40, -190), spawn);
          counter = a->GetComponent<MoneyView>();
          fly = b->GetComponent<FlyMoneyView>();
          icon = &a->transform().Find("CoinIcon")->gameObject();
          return root;
        }};
    world.Instantiate(scene);
    world.RunFrames(1);
  }
  // Adding 0.5 rounds to the nearest frame, so a product such as 20.9999 still runs 21 frames.
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Counts every light impact since the world was made, as nothing clears the recording between
  // steps.
  int Landings() {
    int n = 0;
    for (const auto& p : world.GetSystem<platform::Haptics>().recording()->played())
      n += p.pattern == HapticPattern::LightImpact ? 1 : 0;
    return n;
  }
  float IconScale() { return icon->transform().localScale().x; }
};

TEST_F(MoneyScene, ABalanceChangeShowsAtOnceAndPulsesTheCoin) {
  // The starting balance is read and not assumed to be zero; the checks below are all relative to
  // it.
  const int before = MoneyHandler::MoneyData().Value();
  EXPECT_EQ(counter->Shown(), before);
  MoneyHandler::AddMoney(40);
  EXPECT_EQ(counter->Shown(), before + 40);
  Seconds(0.1f);
  EXPECT_NEAR(IconScale(), 1.15f, 0.01f) << "up in 0.1 s";
  // Together with the 0.1 s before, this makes 0.45 s, just past the 0.4 s that the whole pulse
  // takes.
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(IconScale(), 1.0f) << "and back in 0.3 s more";
  ASSERT_TRUE(MoneyHandler::SubtractMoney(15));
  EXPECT_EQ(counter->Shown(), before + 25) << "every change, not only additions";
}

TEST_F(MoneyScene, ASecondChangeRestartsThePulseFromItsRestingSize) {
  MoneyHandler::AddMoney(5);
  Seconds(0.05f);
  ASSERT_GT(IconScale(), 1.05f);
  MoneyHandler::AddMoney(5);
  // No frame has run since the second change, so the size is reset within the call. Starting from
  // the enlarged icon instead would push the peak past 1.15.
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);
  Seconds(0.1f);
  EXPECT_NEAR(IconScale(), 1.15f, 0.01f);
}

TEST_F(MoneyScene, TheBurstLandsItsExactTotalCoinByCoinBetweenSevenAndTenTenths) {
  const int before = fly->Shown();
  MoneyHandler::AddMoney(35);
  Seconds(0.65f);
  EXPECT_EQ(fly->Shown(), before) << "no coin lands before 0.7 s";
  EXPECT_EQ(Landings(), 0);
  std::vector<int> steps;
  int last = before;
  // Thirty frames carry the time from 0.65 s to 1.15 s, past the last landing at 1.0 s.
  for (int frame = 0; frame < 30; ++frame) {
    world.RunFrames(1);
    if (fly->Shown() != last) steps.push_back(fly->Shown() - last);
    last = fly->Shown();
  }
  EXPECT_EQ(fly->Shown(), before + 35);
  int total = 0;
  for (int s : steps)
    total += s;
  EXPECT_EQ(total, 35);
  // The number of steps is left open because several coins may land in one frame and show as a
  // single step. Only the total is exact, and the haptics below count the four coins that 35
  // splits into.
  EXPECT_GE(steps.size(), 1u);
  EXPECT_EQ(Landings(), 4) << "one light haptic per landing coin";
  Seconds(0.5f);
  EXPECT_EQ(fly->IdleCoins(), 15) << "every coin is back in the pool";
}

TEST_F(MoneyScene, OverlappingBurstsMakeExtraCoinsThatStayInThePool) {
  const int before = fly->Shown();
  EXPECT_EQ(fly->MadeCoins(), 15);
  // Each 1000 needs the full 15 coins, and the second burst starts while the first still holds all
  // of the pool, so 15 more have to be made.
  MoneyHandler::AddMoney(1000);
  MoneyHandler::AddMoney(1000);
  EXPECT_EQ(fly->MadeCoins(), 30);
  Seconds(1.5f);
  EXPECT_EQ(fly->Shown(), before + 2000);
  EXPECT_EQ(fly->IdleCoins(), 30);
  MoneyHandler::AddMoney(0);
  Seconds(1.2f);
  EXPECT_EQ(fly->Shown(), before + 2000) << "nothing flies for nothing";
  EXPECT_EQ(fly->MadeCoins(), 30);
}

struct GaugeScene : testing::Test {
  platform::World world;
  MultiplierBonusPanel* panel = nullptr;
  std::vector<float> changes;
  std::vector<float> finals;

  // The move type is set while the prefab is being built, before any frame runs. The subscriptions
  // come after Instantiate, so anything reported during it is not recorded.
  void Build(MultiplierBonusPanel::MoveType type = MultiplierBonusPanel::MoveType::LocalMove) {
    const platform::Prefab scene{"Gauge", [this, type](platform::World& w) {
                                   GameObject* root = content::ui::Canvas(w, "Gauge", 0);
                                   GameObject* g = content::AddMultiplierGauge(
                                       w, root, Vector2(0.5f), Vector2(0));
                                   panel = g->GetComponent<MultiplierBonusPanel>();
                                   panel->moveType = type;
                                   return root;
                                 }};
    world.Instantiate(scene);
    panel->OnChangeMultiplyValue.Subscribe([this](float v) { changes.push_back(v); });
    panel->OnGetFinalMultiplyValue.Subscribe([this](float v) { finals.push_back(v); });
  }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(GaugeScene, TheSwingReportsEachRangeItEntersAndTheStopReportsTheLast) {
  Build();
  Seconds(1.0f);  // one sweep, left end to right end
  EXPECT_EQ(changes, (std::vector<float>{2, 3, 5, 3, 2}));
  // At 1.45 s the pointer is just short of the middle of its return sweep, which it reaches at 1.5
  // s.
  Seconds(0.45f);  // on the way back, in the middle range
  EXPECT_FLOAT_EQ(panel->CurrentMultiplyValue(), 5.0f);
  panel->StopMovePointer();
  ASSERT_EQ(finals, (std::vector<float>{5.0f}));
  const size_t reported = changes.size();
  const float x = panel->PointerValue();
  Seconds(1.0f);
  EXPECT_EQ(changes.size(), reported) << "stopped, it reports nothing more";
  EXPECT_FLOAT_EQ(panel->PointerValue(), x) << "and the pointer stays";
}

TEST_F(GaugeScene, StoppedBeforeAnyRangeItReportsZero) {
  Build();
  // Ranges that the pointer has not reached yet.
  panel->Ranges() = {MultipierBonusData(4.0f, Vector2(300.0f, 360.0f))};
  // Build runs no frames, so the pointer has not swung and no range has become current; the value
  // reported is still zero.
  panel->StopMovePointer();
  EXPECT_EQ(finals, (std::vector<float>{0.0f}));
}

TEST_F(GaugeScene, ARotatedPointerIsReadInTheHalfTurnAroundZero) {
  Build(MultiplierBonusPanel::MoveType::LocalRotate);
  GameObject* pointer = world.Find("Pointer");
  // Angles above 180 are read as the angle less 360, so 350 becomes -10 and 181 becomes -179,
  // while 179 stays as it is.
  const std::pair<float, float> cases[] = {
      {350.0f, -10.0f}, {10.0f, 10.0f}, {179.0f, 179.0f}, {181.0f, -179.0f}, {0.0f, 0.0f}};
  for (const auto& [angle, read] : cases) {
    pointer->transform().SetLocalEulerAngles(platform::Vector3(0.0f, 0.0f, angle));
    // Read straight after the angle is set, with no frame between in which the swing could turn
    // the pointer.
    EXPECT_NEAR(panel->PointerValue(), read, 0.01f) << angle;
  }
}

TEST_F(GaugeScene, OverlappingRangesAreTakenInTurnAndTheLastWins) {
  Build();
  // Both ranges span -400 to 400, so the pointer lies in both wherever it stands.
  panel->Ranges() = {MultipierBonusData(2.0f, Vector2(-400.0f, 400.0f)),
                     MultipierBonusData(7.0f, Vector2(-400.0f, 400.0f))};
  changes.clear();
  panel->CheckCurrentMultiply();
  EXPECT_EQ(changes, (std::vector<float>{2.0f, 7.0f}));
  EXPECT_FLOAT_EQ(panel->CurrentMultiplyValue(), 7.0f);
  // The first is not the current one, so every check takes both again.
  panel->CheckCurrentMultiply();
  EXPECT_EQ(changes, (std::vector<float>{2.0f, 7.0f, 2.0f, 7.0f}));
}

TEST_F(GaugeScene, TheAuthoringAidsKeepTheRowContiguous) {
  Build();
  panel->SetMoveRangePointer(Vector2(-60.0f, 60.0f));
  panel->Ranges().assign(4, MultipierBonusData());
  panel->AverageValues();
  // The move range is 120 wide, so four equal ranges are 30 each, and each one's end is the next
  // one's start.
  const float expected[][2] = {{-60, -30}, {-30, 0}, {0, 30}, {30, 60}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(panel->Ranges()[i].MinMaxOffset().x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(panel->Ranges()[i].MinMaxOffset().y, expected[i][1]) << i;
    EXPECT_EQ(panel->Ranges()[i].Panel(), panel);
  }
  // This reference points into the vector, so it must not be used after the ranges are cleared
  // further down.
  MultipierBonusData& second = panel->Ranges()[1];
  second.ChangeOffset(Vector2(-40.0f, 10.0f));
  second.Recalculate();
  // Recalculate moves the neighbours' touching bounds to match, leaving the first range at -60 to
  // -40 and the third at 10 to 30.
  EXPECT_FLOAT_EQ(panel->Ranges()[0].MinMaxOffset().y, -40.0f);
  EXPECT_FLOAT_EQ(panel->Ranges()[2].MinMaxOffset().x, 10.0f);
  // A bound pushed past its neighbour's far end stops there.
  second.ChangeOffset(Vector2(-90.0f, 45.0f));
  second.Recalculate();
  // The first range's far end is -60 and the third's is 30, so -90 and 45 are held to those.
  EXPECT_FLOAT_EQ(second.MinMaxOffset().x, -60.0f);
  EXPECT_FLOAT_EQ(second.MinMaxOffset().y, 30.0f);
  panel->Ranges().clear();
  // With no ranges left, InitRanges makes one that covers the pointer's whole move range.
  panel->InitRanges();
  ASSERT_EQ(panel->Ranges().size(), 1u);
  EXPECT_FLOAT_EQ(panel->Ranges()[0].MinMaxOffset().x, -60.0f);
  EXPECT_FLOAT_EQ(panel->Ranges()[0].MinMaxOffset().y, 60.0f);
}

}  // namespace

/*
 * Builds the coin widgets in code: a builder creates a small tree of objects, adds images and
 * text, then attaches a view component and hands it the pieces to drive through SetParts. The
 * plain counter and the fly-to counter share one layout and differ in the view put on their root.
 * The flying coin is a parentless prefab drawn by the same routine as the counters' icons, and the
 * fly-to counter receives its address as a template.
 */
#include "content/prefabs/money_prefabs.h"

#include <string>
#include <vector>

#include "content/prefabs/ui_kit.h"
#include "game/core/money_handler.h"
#include "game/ui/fly_money_view.h"
#include "game/ui/money_view.h"
#include "game/ui/multiplier_bonus_panel.h"

namespace content {

using platform::Color;
using platform::GameObject;
using ui::Vector2;
namespace palette = ui::palette;

namespace {

const Color kCoinRim{0.85f, 0.55f, 0.1f, 1.0f};

// A gold coin of `size` reference pixels.
GameObject* Coin(platform::World& world, const std::string& name, GameObject* parent,
                 Vector2 anchor, Vector2 position, float size) {
  // Face and mark derive from `size`, so a coin keeps its proportions. At 80 the face is 62.4
  // wide, leaving a rim of 8.8 all round, and the mark's font size is 44.
  GameObject* coin = ui::Element(world, name, parent, anchor, position, Vector2(size));
  ui::AddImage(coin, "circle", kCoinRim);
  ui::AddImage(ui::Element(world, "Face", coin, Vector2(0.5f), Vector2(0), Vector2(size * 0.78f)),
               "circle", palette::kGold);
  ui::AddText(ui::Stretched(world, "Mark", coin), "$", size * 0.55f, kCoinRim);
  return coin;
}

// The pieces a caller needs to attach its own view. The pointers refer into the tree that was just
// built.
struct Counter {
  GameObject* root;
  GameObject* icon;
  platform::Text* text;
};

Counter BuildCounter(platform::World& world, const std::string& name, GameObject* parent,
                     Vector2 position) {
  Counter c{};
  c.root = ui::Element(world, name, parent, Vector2(0.0f, 1.0f), position, Vector2(300, 104));
  ui::AddImage(c.root, "pill", palette::kPanel);
  c.icon = Coin(world, "CoinIcon", c.root, Vector2(0.0f, 0.5f), Vector2(12, 0), 80.0f);
  // Moves the pivot to the coin's left edge, so the x of 12 is the gap between pill and coin. With
  // a centred pivot the 80-wide coin would stick out 28 past the pill.
  c.icon->GetComponent<platform::RectTransform>()->pivot = Vector2(0.0f, 0.5f);
  GameObject* label = ui::Element(world, "MoneyText", c.root, Vector2(1.0f, 0.5f),
                                  Vector2(1.0f, 0.5f), Vector2(-24, 0), Vector2(180, 90));
  c.text = ui::AddText(label, "0", 56.0f, palette::kGold);
  // Right alignment pins the last digit, so a growing amount extends leftwards towards the coin.
  c.text->alignment = platform::TextAlignment::MiddleRight;
  return c;
}

GameObject* BuildFlyCoin(platform::World& world) {
  return Coin(world, "FlyCoin", nullptr, Vector2(0.5f), Vector2(0), 70.0f);
}

}  // namespace

const platform::Prefab& FlyCoinPrefab() {
  // Made on the first call and kept until the program ends, so the address AddFlyMoneyCounter
  // stores stays valid.
  static const platform::Prefab prefab{"FlyCoin", BuildFlyCoin};
  return prefab;
}

GameObject* AddMoneyCounter(platform::World& world, GameObject* parent, Vector2 position) {
  const Counter c = BuildCounter(world, "MoneyCounter", parent, position);
  c.root->AddComponent<MoneyView>()->SetParts(c.text, c.icon);
  return c.root;
}

GameObject* AddFlyMoneyCounter(platform::World& world, GameObject* parent, Vector2 position,
                               GameObject* spawn) {
  const Counter c = BuildCounter(world, "FlyMoneyCounter", parent, position);
  FlyMoneyView::Parts parts;
  parts.viewMoneyText = c.text;
  parts.coinEndFlyPoint = c.icon;
  parts.coinTemplate = &FlyCoinPrefab();
  parts.spawnCoinParent = spawn;
  c.root->AddComponent<FlyMoneyView>()->SetParts(parts);
  return c.root;
}

GameObject* AddMultiplierGauge(platform::World& world, GameObject* parent, Vector2 anchor,
                               Vector2 position) {
  constexpr float kWidth = 720.0f;
  const float values[] = {2.0f, 3.0f, 5.0f, 3.0f, 2.0f};
  const Color colors[] = {palette::kBlue, palette::kGreen, palette::kOrange, palette::kGreen,
                          palette::kBlue};
  // Must equal the length of both arrays above, because the loop indexes each of them up to this
  // count.
  constexpr int kRanges = 5;
  GameObject* gauge = ui::Element(world, "MultiplierGauge", parent, anchor, position,
                                  Vector2(kWidth + 60.0f, 240.0f));
  ui::AddImage(gauge, "panel", palette::kPanelSolid);
  GameObject* row =
      ui::Element(world, "Ranges", gauge, Vector2(0.5f), Vector2(0, -30), Vector2(kWidth, 100));
  std::vector<MultipierBonusData> ranges;
  // Each range is 144 wide: the first runs from -360 to -216, the middle one from -72 to 72.
  const float step = kWidth / kRanges;
  for (int i = 0; i < kRanges; ++i) {
    const float left = -0.5f * kWidth + step * static_cast<float>(i);
    GameObject* cell = ui::Element(world, "Range " + std::to_string(i + 1), row, Vector2(0.5f),
                                   Vector2(left + 0.5f * step, 0), Vector2(step - 8.0f, 100));
    ui::AddImage(cell, "fill", colors[i]);
    // The count-and-character constructor gives "x". The number is cut to an integer, so a value
    // of 2.5 would be captioned x2.
    std::string caption(1, 'x');
    caption += std::to_string(static_cast<int>(values[i]));
    ui::AddText(ui::Stretched(world, "Value", cell), caption, 48.0f);
    // The ranges meet without gaps, although the cells are drawn 8 narrower. A pointer over the
    // gap between two cells still lies in a range.
    ranges.emplace_back(values[i], platform::Vector2(left, left + step));
  }
  // The pointer slides along the row; its x is the value the ranges are measured in.
  GameObject* track =
      ui::Element(world, "Track", gauge, Vector2(0.5f), Vector2(0, 60), Vector2(0, 0));
  // The track is centred on the gauge like the row, so x = 0 means the same place for the pointer
  // and the ranges.
  GameObject* pointer =
      ui::Element(world, "Pointer", track, Vector2(0.5f), Vector2(0), Vector2(16, 120));
  ui::AddImage(pointer, "fill", palette::kInk);
  auto* panel = gauge->AddComponent<MultiplierBonusPanel>();
  panel->moveType = MultiplierBonusPanel::MoveType::LocalMove;
  // The travel limits, -360 to 360, are the outer ends of the first and last range. Widening one
  // without the other would let the pointer leave the ranges.
  panel->SetParts(pointer, std::move(ranges), platform::Vector2(-0.5f * kWidth, 0.5f * kWidth));
  return gauge;
}

}  // namespace content

/*
 * Keeps one run's coin balance and its three change events in a single per-run state object, so a
 * fresh world starts without the old one's subscribers. Both changing methods reject negative
 * amounts, set the balance first, then raise the specific event and then the general one.
 * Listeners to either therefore already read the new balance.
 */
#include "game/core/money_handler.h"

#include <limits>
#include <stdexcept>

#include "game/core/per_run.h"
#include "platform/core/debug_log.h"

namespace {
struct MoneyState {
  platform::Event<int> OnValueAdded;
  platform::Event<int> OnValueSubtracted;
  platform::Event<int> OnValueChanged;
  IntDataValueSavable moneyData{MoneyHandler::kMoneyDataKey};
};
MoneyState& State() {
  return Vantorel::RunState<MoneyState>();
}
}  // namespace

platform::Event<int>& MoneyHandler::OnValueAdded() {
  return State().OnValueAdded;
}
platform::Event<int>& MoneyHandler::OnValueSubtracted() {
  return State().OnValueSubtracted;
}
platform::Event<int>& MoneyHandler::OnValueChanged() {
  return State().OnValueChanged;
}
IntDataValueSavable& MoneyHandler::MoneyData() {
  return State().moneyData;
}

void MoneyHandler::AddMoney(int addedValue) {
  if (addedValue < 0) throw std::out_of_range("ArgumentOutOfRange_BadAddedValue");
  IntDataValueSavable& money = MoneyData();
  const int balance = money.Value();
  // A balance at the top of the int range stays there rather than wrapping negative.
  const int room = std::numeric_limits<int>::max() - balance;
  // Comparing with the room left avoids computing a sum that would overflow. With a balance of
  // 2147483640 and 10 added, room is 7, so the balance becomes 2147483647.
  money.SetValue(addedValue > room ? std::numeric_limits<int>::max() : balance + addedValue);
  State().OnValueAdded.Raise(addedValue);
  // Unlike the event before it, which carries the amount, this one carries the resulting balance.
  State().OnValueChanged.Raise(money.Value());
}

bool MoneyHandler::SubtractMoney(int subtractValue) {
  if (subtractValue < 0) throw std::out_of_range("ArgumentOutOfRange_BadSubtractedValue");
  IntDataValueSavable& money = MoneyData();
  // An amount equal to the balance passes and leaves 0.
  if (money.Value() < subtractValue) {
    platform::DebugLog::LogWarning("MoneyHandler: cannot subtract " +
                                   std::to_string(subtractValue) + " from a balance of " +
                                   std::to_string(money.Value()));
    return false;
  }
  money.SetValue(money.Value() - subtractValue);
  State().OnValueSubtracted.Raise(subtractValue);
  State().OnValueChanged.Raise(money.Value());
  return true;
}

void MoneyHandler::SaveMoneyData() {
  MoneyData().Save();
}

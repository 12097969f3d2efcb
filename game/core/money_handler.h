#pragma once
// The coin balance, with events for every change. The balance is saved only by
// SaveMoneyData.

#include "game/core/int_data_value_savable.h"
#include "platform/events/event.h"

class MoneyHandler {
 public:
  static constexpr const char* kMoneyDataKey = "MoneyDataKey";

  static platform::Event<int>& OnValueAdded();
  static platform::Event<int>& OnValueSubtracted();
  static platform::Event<int>& OnValueChanged();
  static IntDataValueSavable& MoneyData();

  // Throws std::out_of_range("ArgumentOutOfRange_BadAddedValue") for a negative amount.
  static void AddMoney(int addedValue);
  // Throws std::out_of_range("ArgumentOutOfRange_BadSubtractedValue") for a negative
  // amount; returns false, changing nothing, when the balance is smaller than the amount.
  static bool SubtractMoney(int subtractValue);
  static void SaveMoneyData();
};

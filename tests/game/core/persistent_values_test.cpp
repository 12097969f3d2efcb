// Settings, statistics and the money store in the preference store.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/core/float_data_value_savable.h"
#include "game/core/money_handler.h"
#include "game/core/settings.h"
#include "game/core/statistics.h"
#include "game/core/string_data_value_savable.h"
#include "platform/core/debug_log.h"
#include "tests/game/game_run.h"

using game_test::TempDir;

// Each key is missing here, so the results are the fallbacks the readers supply: the player level
// starts at 1, while the current level number and the money start at 0.
TEST(PersistentValues, AFreshDeviceReadsTheDefaults) {
  platform::World world;
  EXPECT_TRUE(Settings::VibrationEnabled());
  EXPECT_EQ(Statistics::PlayerLevel(), 1);
  EXPECT_EQ(Statistics::CurrentLevelNumber(), 0);
  EXPECT_FALSE(Statistics::AllLevelsCompleted());
  EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
  StringDataValueSavable text("Name");
  EXPECT_EQ(text.Value(), "");
  FloatDataValueSavable number("Speed");
  EXPECT_EQ(number.Value(), 0.0f);
  EXPECT_TRUE(world.prefs().values().empty()) << "reading writes nothing";
}

TEST(PersistentValues, OnlyAStoredOneReadsAsOn) {
  platform::World world;
  // The 1 comes last so that both switches are on when the loop ends. The switch-off below is then
  // a real change from 1 to 0, not a write of what was already there.
  for (int stored : {0, 2, -1, 1}) {
    world.prefs().SetInt("Vibration", stored);
    EXPECT_EQ(Settings::VibrationEnabled(), stored == 1) << stored;
    world.prefs().SetInt("AllLevelsCompleted", stored);
    EXPECT_EQ(Statistics::AllLevelsCompleted(), stored == 1) << stored;
  }
  Settings::SetVibrationEnabled(false);
  // The fallback of 9 tells a stored 0 from a missing key: if switching off merely removed the
  // key, this would read 9.
  EXPECT_EQ(world.prefs().GetInt("Vibration", 9), 0);
}

TEST(PersistentValues, StatisticsAreSavedAtEveryWrite) {
  TempDir dir;
  {
    platform::WorldOptions options;
    options.dataDir = dir.path();
    platform::World world(options);
    Statistics::SetPlayerLevel(7);
    Statistics::SetCurrentLevelNumber(3);
    Statistics::SetAllLevelsCompleted(true);
    // The store is dirty while it holds changes that are not yet on disk. A clean store after
    // three setters means they saved on their own, with no call to Save here.
    EXPECT_FALSE(world.prefs().dirty());
    Settings::SetVibrationEnabled(false);
    EXPECT_TRUE(world.prefs().dirty()) << "the vibration switch does not force a save";
  }
  // A separate store on the same directory, opened after the world is gone, can only know what
  // reached the disk.
  platform::PreferenceStore stored(dir.path());
  ASSERT_TRUE(stored.Load());
  EXPECT_EQ(stored.GetInt("Level"), 7);
  EXPECT_EQ(stored.GetInt("CurrentLevelNumber"), 3);
  EXPECT_EQ(stored.GetInt("AllLevelsCompleted"), 1);
}

TEST(PersistentValues, AddedMoneyRaisesBothEventsAndIsKeptOnlyWhenSaved) {
  TempDir dir;
  platform::WorldOptions options;
  options.dataDir = dir.path();
  {
    // The balance has to be on disk before the world opens the directory. The key is the value's
    // name, MoneyDataKey, behind the prefix "DataValue ".
    platform::PreferenceStore seed(dir.path());
    seed.SetInt("DataValue MoneyDataKey", 10);
    ASSERT_TRUE(seed.Save());
  }
  {
    platform::World world(options);
    std::vector<std::string> events;
    MoneyHandler::OnValueAdded().Subscribe(
        [&](int v) { events.push_back("added " + std::to_string(v)); });
    MoneyHandler::OnValueChanged().Subscribe(
        [&](int v) { events.push_back("changed " + std::to_string(v)); });
    // The added event carries the amount and the changed event the new balance: 10 + 5 gives
    // "added 5", then "changed 15". Adding 0 is accepted and still raises both, with the balance
    // unchanged.
    MoneyHandler::AddMoney(5);
    MoneyHandler::AddMoney(0);
    EXPECT_THAT(events, testing::ElementsAre("added 5", "changed 15", "added 0", "changed 15"));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 15);
  }
  {
    // The second world shares the directory but not the memory of the first, so the 5 added there
    // is lost and the balance is 10 again. This time the 5 is saved, and the third world below
    // reads 15.
    platform::World world(options);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 10) << "not saved, so not kept";
    MoneyHandler::AddMoney(5);
    MoneyHandler::SaveMoneyData();
  }
  platform::World world(options);
  EXPECT_EQ(MoneyHandler::MoneyData().Value(), 15);
}

TEST(PersistentValues, BadAmountsAreRejectedAndChangeNothing) {
  platform::World world;
  // Set before anything reads the money, because the value is loaded once, at its first use.
  world.prefs().SetInt("DataValue MoneyDataKey", 10);
  int events = 0;
  MoneyHandler::OnValueAdded().Subscribe([&](int) { ++events; });
  MoneyHandler::OnValueSubtracted().Subscribe([&](int) { ++events; });
  MoneyHandler::OnValueChanged().Subscribe([&](int) { ++events; });

  // Caught by hand rather than with EXPECT_THROW, so that the message can be compared as well as
  // the type.
  try {
    MoneyHandler::AddMoney(-1);
    ADD_FAILURE() << "a negative amount must be refused";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "ArgumentOutOfRange_BadAddedValue");
  }
  try {
    MoneyHandler::SubtractMoney(-1);
    ADD_FAILURE() << "a negative amount must be refused";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "ArgumentOutOfRange_BadSubtractedValue");
  }
  platform::LogCapture log;
  // Asking for more than the balance is an ordinary refusal, not an exception: the call returns
  // false, logs both numbers and raises no event. Only a negative amount throws.
  EXPECT_FALSE(MoneyHandler::SubtractMoney(11));
  EXPECT_TRUE(log.Contains("cannot subtract 11 from a balance of 10"));
  EXPECT_EQ(MoneyHandler::MoneyData().Value(), 10);
  EXPECT_EQ(events, 0);

  std::vector<int> seen;
  // Subtracted amounts are stored negated so that one list shows both events and their order.
  // Taking 10 from 10 gives -10, then the new balance 0, so the whole balance may be spent.
  MoneyHandler::OnValueSubtracted().Subscribe([&](int v) { seen.push_back(-v); });
  MoneyHandler::OnValueChanged().Subscribe([&](int v) { seen.push_back(v); });
  EXPECT_TRUE(MoneyHandler::SubtractMoney(10));
  EXPECT_THAT(seen, testing::ElementsAre(-10, 0));
}

TEST(PersistentValues, ASavableValueLoadsLazilyAndASetBeforeTheFirstReadWins) {
  platform::World world;
  world.prefs().SetInt("DataValue Coins", 40);
  IntDataValueSavable coins("Coins");
  EXPECT_EQ(coins.PrefsKey(), "DataValue Coins");
  EXPECT_FALSE(coins.isLoaded());
  // The store changes between construction and first read, then again after it. Only the middle
  // value, 41, may be seen: 40 would mean a read in the constructor, 99 a second read.
  world.prefs().SetInt("DataValue Coins", 41);
  EXPECT_EQ(coins.Value(), 41) << "read at the first use, not at construction";
  world.prefs().SetInt("DataValue Coins", 99);
  EXPECT_EQ(coins.Value(), 41) << "kept in memory after the first read";

  IntDataValueSavable early("Early");
  world.prefs().SetInt("DataValue Early", 5);
  std::vector<int> changes;
  early.OnChangeValue.Subscribe([&](int v) { changes.push_back(v); });
  // No read has happened yet, so the stored 5 is still waiting to be loaded. The set has to count
  // as loaded, or the next Value() would replace 8 with 5.
  early.SetValue(8);
  EXPECT_EQ(early.Value(), 8);
  EXPECT_EQ(world.prefs().GetInt("DataValue Early"), 5) << "setting does not save";
  early.Save();
  EXPECT_EQ(world.prefs().GetInt("DataValue Early"), 8);
  // One entry means that only SetValue raised the event; neither the read nor the save did.
  EXPECT_THAT(changes, testing::ElementsAre(8));

  StringDataValueSavable name("Name");
  name.SetValue("Robin");
  name.Save();
  FloatDataValueSavable speed("Speed");
  speed.SetValue(1.5f);
  speed.Save();
  // New objects with the same names hold nothing in memory, so they must get their values from the
  // store.
  StringDataValueSavable nameAgain("Name");
  FloatDataValueSavable speedAgain("Speed");
  EXPECT_EQ(nameAgain.Value(), "Robin");
  EXPECT_FLOAT_EQ(speedAgain.Value(), 1.5f);
}

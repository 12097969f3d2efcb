// The analytics facade: its exact log lines, its persisted counters, the publisher's
// analytics.jsonl lines and the level length timer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/services/analytics_publisher.h"
#include "game/services/level_length_timer.h"
#include "game/services/my_analytics_manager.h"
#include "platform/core/debug_log.h"
#include "tests/game/game_run.h"

using game_test::GameRun;
using game_test::TempDir;
using Vantorel::Scripts::MyAnalytics::AnalyticsPublisher;
using Vantorel::Scripts::MyAnalytics::LevelLengthTimer;
using Vantorel::Scripts::MyAnalytics::MyAnalyticsManager;

namespace {
// Passing position 0 to rfind makes this a prefix test: a line matches only if it begins with
// "Analytics - ". Lines such as "Ads Event: ..." or "Analytics: could not append to" are left out,
// so a test can compare the whole returned list without being upset by other log output.
std::vector<std::string> AnalyticsLines(const platform::LogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.lines()) {
    if (line.rfind("Analytics - ", 0) == 0) out.push_back(line);
  }
  return out;
}
}  // namespace

TEST(Analytics, StartRetryAndNextLevelWriteTheExactLines) {
  TempDir dir;
  platform::LogCapture log;
  GameRun run(dir.path());
  run.Boot();
  // The time in the win line below is 2, not 2.5: the timer reports whole seconds only, and the
  // half second is dropped.
  run.world().RunFrames(150);  // 2.5 s of play
  MyAnalyticsManager::LevelWin(0);
  // The reload starts level_01 a second time. The total of starts goes to 2, while currentLevel
  // stays 1 because the name equals the one started before.
  run.loadSystem().ForceReloadScene();  // a retry of the same scene
  ASSERT_TRUE(run.Advance());
  // Moving on gives a new level name, so this start raises both numbers: currentLevel goes to 2
  // and totalLevelsPlayed to 3.
  run.loadSystem().CalculateNextLevel();
  ASSERT_TRUE(run.Advance());
  // Reported straight after the load, before a whole second has passed, hence time: 0. The first
  // argument is the progress (40) and the second the score (0).
  MyAnalyticsManager::LevelFailed(40, 0);

  // ElementsAre fixes the order and the number of lines as well as their text, so a start reported
  // twice for one load would fail here.
  EXPECT_THAT(
      AnalyticsLines(log),
      testing::ElementsAre(
          "Analytics - LevelStart: currentLevel: 1 levelName: level_01 totalLevelsPlayed: 1 "
          "levelLoop: 1 levelDiff: easy levelRandom: False",
          "Analytics - LevelWin: currentLevel: 1 levelName: level_01 totalLevelsPlayed: 1 "
          "score: 0 time: 2 progress: 100 levelDiff: easy",
          "Analytics - LevelStart: currentLevel: 1 levelName: level_01 totalLevelsPlayed: 2 "
          "levelLoop: 1 levelDiff: easy levelRandom: False",
          "Analytics - LevelStart: currentLevel: 2 levelName: level_02 totalLevelsPlayed: 3 "
          "levelLoop: 1 levelDiff: easy levelRandom: False",
          "Analytics - LevelFailed: currentLevel: 2 levelName: level_02 totalLevelsPlayed: 3 "
          "score: 0 time: 0 progress: 40 levelDiff: easy Result: lose"));
  // Three starts but only two distinct names in a row: the total counter holds 3, the incremental
  // number 2. The stored name is what the next start is compared with.
  auto& prefs = run.world().prefs();
  EXPECT_EQ(prefs.GetInt("Analytics_SessionCounter"), 1);
  EXPECT_EQ(prefs.GetInt("Analytics_TotalLevelStartCounter"), 3);
  EXPECT_EQ(prefs.GetInt("Analytics_LevelIncrementalNumber"), 2);
  EXPECT_EQ(prefs.GetString("Analytics_LevelPreviousNumber"), "level_02");

  // One publisher line per start and per finish.
  const auto lines = game_test::ReadLines(dir.path() / AnalyticsPublisher::kFileName);
  // This has to be an ASSERT: the loop below uses the line index on two arrays of five entries, so
  // a sixth line would read past their ends.
  ASSERT_EQ(lines.size(), 5u);
  const char* events[] = {"level_start", "level_finish", "level_start", "level_start",
                          "level_finish"};
  // The level is written to the file as a JSON string, so "1" is compared here as text, whereas
  // the time further down is a JSON number.
  const char* levels[] = {"1", "1", "1", "2", "2"};
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto json = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(json["event"], events[i]);
    EXPECT_EQ(json["level"], levels[i]);
    EXPECT_TRUE(json["timestamp"].is_string());
  }
  // Index 1 is the win and index 4 the failure, by the order of events just checked.
  const auto win = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(win["result"], "win");
  EXPECT_EQ(win["time"], 2);
  const auto lose = nlohmann::json::parse(lines[4]);
  EXPECT_EQ(lose["result"], "lose");
  EXPECT_EQ(nlohmann::json::parse(lines[0])["measureFps"], false);
}

// No level is started in this world, so the line shows level 0, an empty name (hence the two
// blanks after "levelName:") and an empty difficulty. The restart mark alone turns the result from
// "lose" into "restart".
TEST(Analytics, AFailureAfterARestartMarkReportsRestart) {
  platform::World world;
  platform::LogCapture log;
  MyAnalyticsManager::LevelRestart();
  MyAnalyticsManager::LevelFailed(10, 3);
  EXPECT_THAT(AnalyticsLines(log),
              testing::ElementsAre("Analytics - LevelFailed: currentLevel: 0 levelName:  "
                                   "totalLevelsPlayed: 0 score: 3 time: 0 progress: 10 levelDiff: "
                                   " Result: restart"));
}

// With 15 unique levels, starts 1 to 15 belong to loop 1 and the sixteenth begins loop 2, where
// the randomizer may deal levels again. Both passes expect the same log line and differ only in
// the flag left behind.
TEST(Analytics, TheSixteenthDistinctLevelIsRandomUnlessItFollowsARestart) {
  for (bool restart : {false, true}) {
    // A new world for each pass gives empty counters; otherwise the second pass would not reach
    // totalLevelsPlayed: 16 at its sixteenth start.
    platform::World world;
    MyAnalyticsManager::SetUniqueLevelsCount(15);
    MyAnalyticsManager::SetLevelsRandomizer(true);
    for (int i = 1; i <= 15; ++i) {
      std::string name = "L";
      name += std::to_string(i);
      MyAnalyticsManager::LevelStart(name, "default", "easy");
    }
    // Fifteen distinct levels just fill the first loop, so the flag must still be down here even
    // though the randomizer is on.
    EXPECT_FALSE(MyAnalyticsManager::LevelRandom());
    if (restart) MyAnalyticsManager::LevelRestart();
    // Capturing begins only now, so the fifteen earlier starts are not in the log that is
    // searched.
    platform::LogCapture log;
    MyAnalyticsManager::LevelStart("L16", "default", "easy");
    // The line shows the level as dealt; the restart mark clears the flag afterwards.
    EXPECT_TRUE(
        log.Contains("currentLevel: 16 levelName: L16 totalLevelsPlayed: 16 levelLoop: 2 "
                     "levelDiff: easy levelRandom: True"));
    // Without the mark the flag stays up, with it the flag is down. The mark itself is used up by
    // the start, so IsRestart() is false after both passes.
    EXPECT_EQ(MyAnalyticsManager::LevelRandom(), !restart);
    EXPECT_FALSE(MyAnalyticsManager::IsRestart());
  }
}

TEST(Analytics, EachProgramStartCountsOneSessionAndALaterManagerChangesNothing) {
  TempDir dir;
  // Both passes share one directory, so the second run begins with the counter the first one
  // stored and must arrive at 2.
  for (int session = 1; session <= 2; ++session) {
    GameRun run(dir.path());
    run.Boot();
    EXPECT_EQ(MyAnalyticsManager::SessionCounter(), session);
    // Loading the boot scene again brings a second manager; the first one stays.
    run.world().LoadSceneImmediate(0);
    // A few frames give the second manager time to run its own start-up and to disappear, which
    // the count of one below depends on.
    run.world().RunFrames(3);
    EXPECT_EQ(MyAnalyticsManager::SessionCounter(), session);
    EXPECT_EQ(run.world().FindObjectsOfType<MyAnalyticsManager>().size(), 1u);
    EXPECT_TRUE(MyAnalyticsManager::IsGameStarted());
    // The run is finished before the directory is read again: the separate store below sees only
    // what has been saved to disk.
    run.Finish();
    platform::PreferenceStore stored(dir.path());
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.GetInt("Analytics_SessionCounter"), session);
  }
}

// The value moves in whole steps: 200 frames at 60 a second are 3.33 s and read as 3. A finish
// freezes the value instead of clearing it, so it can still be read afterwards; the next start
// sets it back to 0.
TEST(Analytics, TheLevelTimerCountsWholeSecondsFromEachStartUntilTheFinish) {
  platform::World world;
  world.CreateGameObject("Timer")->AddComponent<LevelLengthTimer>();
  MyAnalyticsManager::LevelStart("A", "default", "easy");
  world.RunFrames(200);  // 3.33 s
  EXPECT_FLOAT_EQ(LevelLengthTimer::Value(), 3.0f);
  MyAnalyticsManager::LevelWin(0);
  world.RunFrames(120);
  EXPECT_FLOAT_EQ(LevelLengthTimer::Value(), 3.0f) << "the finish stops the count";
  MyAnalyticsManager::LevelStart("B", "default", "easy");
  EXPECT_FLOAT_EQ(LevelLengthTimer::Value(), 0.0f);
  // 61 frames make about 1.017 s. Exactly 60 would sit on the boundary, where the rounding of
  // sixty added fractions could leave the sum just below 1.
  world.RunFrames(61);
  EXPECT_FLOAT_EQ(LevelLengthTimer::Value(), 1.0f);
}

// The fourth argument ("ok", "fail") appears in neither line, while the final bool is printed as
// True or False. All captured lines are compared, so an extra line of any kind would fail too.
TEST(Analytics, AdsEventsWriteOneLineWithoutTheResult) {
  platform::World world;
  platform::LogCapture log;
  MyAnalyticsManager::AdsEvent("InterstitialShown", "interstitial", "level_end", "ok", true);
  MyAnalyticsManager::AdsEvent("RewardedFailed", "rewarded", "double", "fail", false);
  EXPECT_THAT(log.lines(),
              testing::ElementsAre("Ads Event: InterstitialShown interstitial level_end True",
                                   "Ads Event: RewardedFailed rewarded double False"));
}

// Adding one to the largest int overflows, which is undefined in C++ and in practice tends to give
// a large negative number. Each counter is therefore put at its top first and then asked to count
// once more.
TEST(Analytics, CountersAtTheTopOfTheIntRangeStayThereAndNeverRunBackwards) {
  TempDir dir;
  constexpr int kTop = std::numeric_limits<int>::max();
  {
    // The seed store lives in its own scope and is saved there, so the values are on disk before
    // the run loads the same directory.
    platform::PreferenceStore seed(dir.path());
    seed.SetInt(MyAnalyticsManager::kSessionCounterKey, kTop);
    seed.SetInt(MyAnalyticsManager::kTotalLevelStartCounterKey, kTop);
    seed.SetInt(MyAnalyticsManager::kLevelIncrementalNumberKey, kTop);
    ASSERT_TRUE(seed.Save());
  }
  GameRun run(dir.path());
  run.Boot();  // counts a session and starts the saved level
  EXPECT_EQ(MyAnalyticsManager::SessionCounter(), kTop);
  // With one unique level per loop, the loop number is as large as the level number, so
  // LevelLoop() must reach kTop as well without passing it.
  MyAnalyticsManager::SetUniqueLevelsCount(1);
  // A new name is needed here: a repeated one would leave the incremental number alone and not
  // test its upper end.
  MyAnalyticsManager::LevelStart("a level never played before", "normal", "easy");
  EXPECT_EQ(MyAnalyticsManager::TotalLevelStartCounter(), kTop);
  EXPECT_EQ(MyAnalyticsManager::LevelIncrementalNumber(), kTop);
  EXPECT_EQ(MyAnalyticsManager::LevelLoop(), kTop);
  // The counters are checked once more from disk, because a value that held in memory could still
  // have been stored differently.
  run.Finish();
  platform::PreferenceStore stored(dir.path());
  ASSERT_TRUE(stored.Load());
  EXPECT_EQ(stored.GetInt(MyAnalyticsManager::kSessionCounterKey), kTop);
  EXPECT_EQ(stored.GetInt(MyAnalyticsManager::kTotalLevelStartCounterKey), kTop);
}

TEST(Analytics, TheLinesFileIsNeverOpenedThroughALinkOrAFifo) {
  TempDir dir;
  const std::filesystem::path victim = dir.path() / "victim.txt";
  { std::ofstream(victim) << "precious"; }
  // The run gets a subdirectory of its own, so the file the link points to lies outside the
  // directory the run writes in.
  std::filesystem::create_directories(dir.path() / "data");
  std::filesystem::create_symlink(victim, dir.path() / "data" / AnalyticsPublisher::kFileName);
  {
    GameRun run(dir.path() / "data");
    platform::LogCapture log;
    run.Boot();
    // The append is refused and reported in the log; the call returns normally and the game goes
    // on without its analytics line.
    AnalyticsPublisher::LevelStart("1", false);
    EXPECT_TRUE(log.Contains("Analytics: could not append to"));
    run.Finish();
  }
  // The target must hold exactly its old text: neither emptied by an open that truncates nor
  // lengthened by an appended line.
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "precious");

  // Removing the path deletes the link itself, not its target, and frees the name for the FIFO
  // made next.
  std::filesystem::remove(dir.path() / "data" / AnalyticsPublisher::kFileName);
  // Opening a FIFO for writing normally waits until some process opens it for reading. Nothing
  // reads this one, so a plain open would hang the game.
  ASSERT_EQ(::mkfifo((dir.path() / "data" / AnalyticsPublisher::kFileName).c_str(), 0644), 0);
  GameRun run(dir.path() / "data");
  platform::LogCapture log;
  run.Boot();
  AnalyticsPublisher::LevelStart("1", false);  // once blocked here for good
  EXPECT_TRUE(log.Contains("Analytics: could not append to"));
}

// A run with saved progress, in which something asks for the game loop through Instance()
// on every frame from the boot scene on (as the autoplay bot did): that makes a game loop
// in the boot and the start-up scenes, and those are no levels. Only the level counts.
TEST(Analytics, OnlyLevelsCountAsLevelStartsEvenWhenAGameLoopIsMadeElsewhere) {
  TempDir dir;
  {
    // This run leaves the saved progress behind and counts one level start, which is why the
    // second run's only line says totalLevelsPlayed: 2.
    GameRun first(dir.path());
    first.Boot();
    first.Finish();
  }
  // Created after the first run has ended, so only lines of the second run are compared.
  platform::LogCapture log;
  GameRun run(dir.path());
  // The boot scene is loaded by hand rather than through Boot(), so that the loop below can ask
  // for the game loop before every single frame.
  run.world().LoadSceneImmediate(0);
  for (int i = 0; i < 60; ++i) {
    GameLoop::Instance();
    run.world().Frame(1.0f / 60.0f);
    // Stops once a level scene is current and no load is waiting. The limit of 60 frames ends the
    // loop even if no level ever comes up.
    if (run.scenePath().find("level_") != std::string::npos && !run.world().loadPending()) break;
  }
  run.world().RunFrames(2);
  EXPECT_THAT(
      AnalyticsLines(log),
      testing::ElementsAre("Analytics - LevelStart: currentLevel: 1 levelName: level_01 "
                           "totalLevelsPlayed: 2 levelLoop: 1 levelDiff: easy levelRandom: False"));
}

namespace {

// Lowers the largest file this process may write to `bytes` (the disk fills up there), and
// puts it back.
class FileSizeLimit {
 public:
  // Must be a scoped object: the limit and the signal handler belong to the whole process, so
  // every file written while it lives is affected.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead, much as on a full disk.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary process may
    // raise the soft one again in the destructor.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // The handler goes back after the limit, so there is no moment with the low limit in force and
    // the signal able to end the process.
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace

TEST(Analytics, ALineIsWrittenWholeOrNotAtAllWhenTheDiskFillsUp) {
  TempDir dir;
  GameRun run(dir.path());
  run.Boot();
  const std::filesystem::path file = dir.path() / AnalyticsPublisher::kFileName;
  AnalyticsPublisher::LevelStart("1", false);
  // This copy is the reference for the comparison after the failed write, and its length decides
  // where the limit is set.
  const std::string before = game_test::ReadFile(file);
  ASSERT_FALSE(before.empty());
  {
    // Room for a few bytes of the next line only: a short write, then no space at all.
    const FileSizeLimit full(before.size() + 12);
    platform::LogCapture log;
    AnalyticsPublisher::LevelFinish("1", Vantorel::Scripts::MyAnalytics::LevelFinishedResult::win,
                                    3);
    EXPECT_TRUE(log.Contains("Analytics: could not append to")) << "the failure was not said";
  }
  // Twelve bytes of the new line did fit, so equality with the old content shows that they were
  // taken out again after the failure.
  EXPECT_EQ(game_test::ReadFile(file), before) << "a part of a line was left in the file";
  const size_t linesBefore = game_test::ReadLines(file).size();
  // The limit is gone by now. This start must add exactly one whole line, with nothing of the
  // failed one in front of it.
  AnalyticsPublisher::LevelStart("2", false);
  const auto lines = game_test::ReadLines(file);
  ASSERT_EQ(lines.size(), linesBefore + 1);
  // With exceptions switched off, parse() gives a discarded value for broken text; is_object() is
  // then false and the offending line is printed.
  for (const std::string& line : lines)
    EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
}

// The file begins with a piece of a line that has no newline. Appending directly would glue the
// next record to it and spoil both, so a newline has to come first.
TEST(Analytics, ALineTornByAnEarlierRunIsFollowedByAFreshLine) {
  TempDir dir;
  { std::ofstream(dir.path() / AnalyticsPublisher::kFileName) << R"({"event":"level_st)"; }
  GameRun run(dir.path());
  run.Boot();
  AnalyticsPublisher::LevelStart("4", false);
  const auto lines = game_test::ReadLines(dir.path() / AnalyticsPublisher::kFileName);
  // At least two, not exactly two: booting may start a level and write its own line. Only the
  // first and the last line are looked at.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), R"({"event":"level_st)") << "the torn part is left as it was";
  const auto last = nlohmann::json::parse(lines.back(), nullptr, false);
  ASSERT_TRUE(last.is_object()) << lines.back();
  // Level "4" is the one passed in this test, so the last line is known to be this record.
  EXPECT_EQ(last["level"], "4");
}

// The playability check of check-levels: the shipped levels pass, and levels the archer
// could not finish are refused, each problem with the file, the JSON pointer and why.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/level_check.h"
#include "tests/game/level_scene.h"

using level_test::Cat;
using level_test::ParseLevel;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Two islands (A: z -2..10, B: z 15..25) joined by `links`; the first wave at the archer's
// start, the second on B. `enemy` is the second wave's enemy.
std::string TwoIslands(
    const std::string& links, const std::string& secondPoint = "[0, 0, 20]",
    const std::string& enemy = R"({"kind": "gunman", "position": [1, 0, 24], "yaw": 180})") {
  // Both floors are 1 thick and centred at -0.5, so their tops lie at height 0, with a gap from z
  // 10 to 15 between them. The wall spans z 29 to 31, apart from both islands, and its top is at
  // height 2. The arguments are pasted in as raw JSON, so each has to be a complete value.
  return Cat({R"({"format": 2, "name": "Check", "ground": [
      {"kind": "box", "position": [0, -0.5, 4], "size": [20, 1, 12]},
      {"kind": "box", "position": [0, -0.5, 20], "size": [20, 1, 10]},
      {"kind": "wall", "position": [0, 1, 30], "size": [20, 2, 2]}],
    "links": )",
              links, R"(,
    "archer": {"position": [0, 0, 0]},
    "waves": [
      {"point": {"position": [0, 0, 0]},
       "enemies": [{"kind": "archer", "position": [-2, 0, 8], "yaw": 180}]},
      {"point": {"position": )",
              secondPoint, R"(}, "enemies": [)", enemy, "]}]}"});
}

// Runs one way, from A to B. Both ends lie 0.7 inside the island edges: 9.3 against the edge at
// 10, and 15.7 against the edge at 15.
const char* kJump = R"([{"from": [0, 0, 9.3], "to": [0, 0, 15.7], "area": 2}])";

}  // namespace

TEST(LevelCheck, TheShippedLevelsArePlayable) {
  EXPECT_THAT(content::CheckLevels(game_test::ContentDir()), IsEmpty());
}

TEST(LevelCheck, ALevelJoinedByAJumpPasses) {
  EXPECT_THAT(content::CheckPlayable(ParseLevel(TwoIslands(kJump)), "content/levels/x.json"),
              IsEmpty());
}

TEST(LevelCheck, UnplayableLevelsAreRefusedWithThePointerAndTheReason) {
  // The expected problems are listed in the order they are reported, and an empty list means that
  // the level must pass.
  struct Case {
    const char* what;
    std::string level;
    std::vector<std::string> problems;
  };
  // The second patrol point, at z 5, is on island A while the enemy stands on B. The jump leads
  // only from A to B, so the enemy cannot get there.
  const std::string patroller = R"({"kind": "gunman", "position": [1, 0, 24], "yaw": 180,
      "patrol": {"loop": true, "points": [{"position": [3, 0, 22]}, {"position": [3, 0, 5]}]}})";
  // From the point at z 40 the enemy at (1, 24) is 1 to the side and 16 behind, which gives 176.4
  // degrees. An enemy at z 27 is past the edge at 25 and is reported twice, because its fight
  // position defaults to its position. The one at (9, 23) is 9 to the side and only 3 ahead of its
  // point, far beyond 30 degrees. The tall wall reaches height 3 and hides its enemy; the low one
  // ends at 1.1. A link with a refused area gives one problem, without a second one for the wave
  // point behind it.
  const Case cases[] = {
      {"no link across the gap",
       TwoIslands("[]"),
       {"content/levels/x.json: /waves/1/point/position: wave point not reachable from wave 0's "
        "point: only a partial path leads there"}},
      {"a link of an area the archer does not cross",
       TwoIslands(R"([{"from": [0, 0, 9.3], "to": [0, 0, 15.7], "area": 5}])"),
       {"content/levels/x.json: /links/0/area: area 5 is not one the archer crosses (2 jump, 3 "
        "and 4 wall runs)"}},
      {"a wave point off the mesh",
       TwoIslands(kJump, "[0, 0, 40]"),
       {"content/levels/x.json: /waves/1/point/position: wave point not reachable from wave 0's "
        "point: off the navigation mesh",
        // Its enemy is now behind the point.
        "content/levels/x.json: /waves/1/enemies/0/position: out of the aim from wave point: "
        "176.4 degrees to the side"}},
      {"an enemy off the mesh",
       TwoIslands(kJump, "[0, 0, 20]", R"({"kind": "gunman", "position": [1, 0, 27]})"),
       {"content/levels/x.json: /waves/1/enemies/0/position: off the navigation mesh",
        "content/levels/x.json: /waves/1/enemies/0/fightPosition: off the navigation mesh"}},
      {"a fight position on top of a wall",
       TwoIslands(kJump, "[0, 0, 20]",
                  R"({"kind": "gunman", "position": [1, 0, 24], "fightPosition": [2, 2, 30]})"),
       {"content/levels/x.json: /waves/1/enemies/0/fightPosition: off the navigation mesh"}},
      {"an enemy the aim cannot turn to",
       TwoIslands(kJump, "[0, 0, 20]", R"({"kind": "gunman", "position": [9, 0, 23]})"),
       {"content/levels/x.json: /waves/1/enemies/0/position: out of the aim from wave point: 71.8 "
        "degrees to the side (the aim turns 30.0)"}},
      {"an enemy that runs out of the aim's reach",
       level_test::FlatYard(Cat({"[", level_test::WaveAt(0, R"({"kind": "gunman",
           "position": [0, 0, 20], "fightPosition": [0, 0, 40]})"),
                                 "]"})),
       {"content/levels/x.json: /waves/0/enemies/0/fightPosition: out of the aim from wave point: "
        "40.0 units away (the aim reaches 35.0)"}},
      {"an enemy that fights behind a wall taller than it",
       level_test::FlatYard(
           Cat({"[", level_test::WaveAt(0, R"({"kind": "gunman", "position": [0, 0, 20]})"), "]"}),
           "[]", R"(, {"kind": "wall", "position": [0, 1.5, 17], "size": [4, 3, 1]})"),
       {"content/levels/x.json: /waves/0/enemies/0/fightPosition: hidden from its wave point"}},
      {"an enemy behind low cover shows its head, and passes",
       level_test::FlatYard(
           Cat({"[", level_test::WaveAt(0, R"({"kind": "gunman", "position": [0, 0, 20]})"), "]"}),
           "[]", R"(, {"kind": "wall", "position": [0, 0.55, 18.6], "size": [3, 1.1, 0.8]})"),
       {}},
      {"a patrol point across the gap (enemies cross no one-way jump back)",
       TwoIslands(kJump, "[0, 0, 20]", patroller),
       {"content/levels/x.json: /waves/1/enemies/0/patrol/points/1/position: patrol point not "
        "reachable: only a partial path leads there"}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all cases share the same assertions.
    SCOPED_TRACE(c.what);
    const std::vector<std::string> problems =
        content::CheckPlayable(ParseLevel(c.level), "content/levels/x.json");
    // The counts have to match before the loop indexes the expected list. This also makes an
    // unexpected extra problem fail the case.
    ASSERT_EQ(problems.size(), c.problems.size()) << testing::PrintToString(problems);
    for (size_t i = 0; i < problems.size(); ++i)
      EXPECT_THAT(problems[i], HasSubstr(c.problems[i]));
  }
}

TEST(LevelCheck, CheckLevelsReportsThePlayabilityProblemsOfEachListedFile) {
  game_test::TempDir content;
  std::filesystem::create_directories(content.path() / "levels");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the check reads it.
  std::ofstream(content.path() / "levels/levels.json")
      << R"({"levels": [{"scene": "levels/a.json"}, {"scene": "levels/b.json"}]})";
  std::ofstream(content.path() / "levels/a.json") << TwoIslands(kJump);
  // Without a link the second wave point cannot be reached. The single expected entry also shows
  // that a.json, which has the jump, adds no problem.
  std::ofstream(content.path() / "levels/b.json") << TwoIslands("[]");
  // The expected text names the file under content/ although it lies in a temporary directory, so
  // a report does not depend on where the content is stored.
  EXPECT_THAT(content::CheckLevels(content.path()),
              ElementsAre(HasSubstr("content/levels/b.json: /waves/1/point/position: wave point "
                                    "not reachable")));
}

TEST(LevelCheck, AFileNamedManyTimesInTheListIsCheckedAndReportedOnce) {
  // A long list that loops over a few files: the check is linear in the list, and the
  // problems of one file are said once, not once per entry.
  game_test::TempDir content;
  std::filesystem::create_directories(content.path() / "levels");
  std::string list = R"({"levels": [)";
  // Even entries name a.json and odd ones b.json, 150 times each. The comma is left out before
  // entry 0 to keep the JSON valid.
  for (int i = 0; i < 300; ++i)
    list += std::string(i ? "," : "") +
            (i % 2 ? R"({"scene": "levels/b.json"})" : R"({"scene": "levels/a.json"})");
  std::ofstream(content.path() / "levels/levels.json") << list << "]}";
  std::ofstream(content.path() / "levels/a.json") << TwoIslands(kJump);
  std::ofstream(content.path() / "levels/b.json") << TwoIslands("[]");
  // One entry is expected for 150 mentions of b.json, so a check that reported per list entry
  // would fail here.
  EXPECT_THAT(content::CheckLevels(content.path()),
              ElementsAre(HasSubstr("content/levels/b.json: /waves/1/point/position: wave point "
                                    "not reachable")));
}

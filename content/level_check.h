#pragma once
// Checks the level list and every level file it names and returns one message per problem
// (empty when all is well). For content authors and CI. Beyond reading each file, it
// proves the level playable on its navigation mesh: each wave point reachable from the
// one before (the first from the archer's start) along the mesh and links, every link of
// an area the archer crosses, every enemy and fight position on the mesh and within the aim
// from its wave point, no fight position hidden from its wave point behind solid ground
// (chest and head both), and every patrol point reachable. Each message names the file,
// the JSON pointer and the reason.

#include <filesystem>
#include <string>
#include <vector>

#include "content/level_file.h"

namespace content {

// One reason a level cannot be played, at the JSON pointer of the value at fault.
struct PlayProblem {
  std::string pointer;
  std::string reason;
};

// What the playability check found: its problems, and the way the archer walks, one list of
// path corners from the start to each wave point in turn (the mesh's path, or as far as a
// partial one reaches; empty when there is none). Links show as the corners at their ends.
struct PlayCheck {
  std::vector<PlayProblem> problems;
  std::vector<std::vector<platform::Vector3>> route;
};

std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir);
// The playability problems of one loaded level, each "<shownName>: <pointer>: <reason>".
std::vector<std::string> CheckPlayable(const LevelFile& level, const std::string& shownName);
PlayCheck CheckPlay(const LevelFile& level);

}  // namespace content

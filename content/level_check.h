#pragma once
// Checks the level list and every level file it names, without building anything, and
// returns one message per problem (empty when all is well). For content authors and CI.

#include <filesystem>
#include <string>
#include <vector>

namespace content {

std::vector<std::string> CheckLevels(const std::filesystem::path& contentDir);

}  // namespace content

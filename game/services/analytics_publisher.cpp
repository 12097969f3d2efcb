#include "game/services/analytics_publisher.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/debug_log.h"
#include "platform/storage/preference_store.h"

namespace Vantorel::Scripts::MyAnalytics {
namespace {

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

const char* LevelFinishedResultName(LevelFinishedResult result) {
  switch (result) {
    case LevelFinishedResult::win:
      return "win";
    case LevelFinishedResult::lose:
      return "lose";
    case LevelFinishedResult::manual_restart:
      return "manual_restart";
  }
  return "lose";
}

std::filesystem::path AnalyticsPublisher::FilePath() {
  const auto& dir = platform::PreferenceStore::Shared().dataDirectory();
  return dir.empty() ? std::filesystem::path() : dir / kFileName;
}

void AnalyticsPublisher::LevelStart(const std::string& levelId, bool measureFps) {
  nlohmann::ordered_json line = {{"event", "level_start"},
                                 {"level", levelId},
                                 {"measureFps", measureFps},
                                 {"timestamp", UtcTimestamp()}};
  Append(line.dump());
}

void AnalyticsPublisher::LevelFinish(const std::string& levelId, LevelFinishedResult result,
                                     int seconds) {
  nlohmann::ordered_json line = {{"event", "level_finish"},
                                 {"level", levelId},
                                 {"result", LevelFinishedResultName(result)},
                                 {"time", seconds},
                                 {"timestamp", UtcTimestamp()}};
  Append(line.dump());
}

void AnalyticsPublisher::Append(const std::string& line) {
  const std::filesystem::path path = FilePath();
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (!out) {
    platform::DebugLog::LogWarning("Analytics: could not append to " + path.string());
    return;
  }
  out << line << '\n';
  out.flush();
  if (!out) platform::DebugLog::LogWarning("Analytics: could not append to " + path.string());
}

}  // namespace Vantorel::Scripts::MyAnalytics

#pragma once
// The publisher side of level analytics: one JSON line per level start and finish,
// appended to analytics.jsonl in the data folder (nothing is written when the run keeps
// its saved state in memory only).
//
//   {"event":"level_start","level":"3","measureFps":false,"timestamp":"2026-12-22T21:40:05Z"}
//   {"event":"level_finish","level":"3","result":"win","time":42,"timestamp":"..."}

#include <filesystem>
#include <string>

#include "game/services/level_finished_result.h"

namespace Vantorel::Scripts::MyAnalytics {

class AnalyticsPublisher {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static void LevelStart(const std::string& levelId, bool measureFps);
  static void LevelFinish(const std::string& levelId, LevelFinishedResult result, int seconds);
  // Where the lines go for the running world (empty when nothing is written).
  static std::filesystem::path FilePath();

 private:
  static void Append(const std::string& line);
};

}  // namespace Vantorel::Scripts::MyAnalytics

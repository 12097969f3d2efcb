#include "game/services/analytics_publisher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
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
  // A copy that plays without saving writes nothing to the data folder.
  if (path.empty() || platform::PreferenceStore::Shared().readOnly()) return;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Never through a planted link, and never blocking on a FIFO put in the file's place.
  const int fd =
      ::open(path.c_str(),
             O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    platform::DebugLog::LogWarning("Analytics: could not append to " + path.string() + " (" +
                                   std::strerror(errno) + ")");
    return;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) {
    platform::DebugLog::LogWarning("Analytics: could not append to " + path.string() +
                                   " (it is not a regular file)");
  } else {
    // Only the copy that holds the data folder writes here, so the end stays where it is
    // between this look and the write.
    std::string text = line + "\n";
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
      text.insert(text.begin(), '\n');  // a line torn by an earlier run: start afresh
    // One write per line: with O_APPEND it lands whole at the end.
    size_t written = 0;
    int error = 0;
    while (ok && written < text.size()) {
      const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) {
        written += static_cast<size_t>(n);
      } else {
        error = n < 0 ? errno : ENOSPC;
      }
    }
    if (!ok) {
      // A part of a line never parses, and the next one would be glued to it: the part
      // is cut off again, so the line is there whole or not at all.
      const bool cut = written == 0 || ::ftruncate(fd, st.st_size) == 0;
      platform::DebugLog::LogWarning(
          "Analytics: could not append to " + path.string() + " (" + std::strerror(error) + ")" +
          (cut ? "; the line is left out" : "; a part of the line is left in it"));
    }
  }
  ::close(fd);
}

}  // namespace Vantorel::Scripts::MyAnalytics

#pragma once
// The debug log: one line per message, to standard error by default; tests capture it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class DebugLog {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // Messages go to every sink; with none, they go to standard error.
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  // Whether messages also reach standard error while sinks are attached.
  static void SetEchoToStderr(bool echo);
};

// Collects every line logged while it lives (for tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int token_;
};

}  // namespace platform

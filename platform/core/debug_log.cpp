/*
 * Every message passes through one write routine, which prints it to standard error when called
 * for and then hands it to the attached sinks. The sink list, token counter and echo flag share
 * one function-local state, built on first use so that logging works even during static
 * initialisation. A capture is simply a sink that appends to its own vector and is detached when
 * the capture ends.
 */
#include "platform/core/debug_log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

struct SinkEntry {
  int token;
  DebugLog::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextToken = 1;
  bool echo = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void DebugLog::Log(std::string_view message) {
  Write(LogLevel::Info, message);
}
void DebugLog::LogWarning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void DebugLog::LogError(std::string_view message) {
  Write(LogLevel::Error, message);
}

void DebugLog::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (s.sinks.empty() || s.echo) {
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  }
  // A sink may add or remove sinks; iterate over a copy.
  if (!s.sinks.empty()) {
    // A sink removed during the loop still gets this message from the copy; one added hears the
    // next.
    const std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& e : sinks)
      e.sink(level, message);
  }
}

int DebugLog::AddSink(Sink sink) {
  LogState& s = State();
  const int token = s.nextToken++;
  s.sinks.push_back({token, std::move(sink)});
  return token;
}

void DebugLog::RemoveSink(int token) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void DebugLog::SetEchoToStderr(bool echo) {
  State().echo = echo;
}

// The sink keeps this object's address, so the object must not move and the destructor has to
// detach it. The lines come before the token in the class, so the vector exists before a message
// can arrive.
LogCapture::LogCapture()
    : token_(DebugLog::AddSink(
          [this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() {
  DebugLog::RemoveSink(token_);
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const std::string& l : lines_) {
    if (l.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace platform

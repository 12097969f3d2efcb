#pragma once
// Opens web pages in the system browser. Only plain http and https addresses are handed
// on; anything else (other schemes, spaces, control characters, no host) is refused and
// logged. Headless runs and tests keep the logging opener, which only records what it was
// asked to open; the desktop front end installs one that asks the system.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world_system.h"

namespace platform {

class World;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands an already checked address to the system; false when that failed.
  virtual bool Open(const std::string& url) = 0;
};

// Writes each address to the debug log and keeps it.
class LoggingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

class Browser : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kStateOnly; }
  explicit Browser(World& world);

  // An absolute http:// or https:// address with a host and no whitespace or control
  // characters (the scheme in any letter case).
  static bool IsAllowedUrl(std::string_view url);

  // Refused addresses are logged and never reach the opener. True when it was opened.
  bool Open(const std::string& url);
  void SetOpener(std::unique_ptr<UrlOpener> opener);
  // The logging opener when it is the one installed, otherwise null.
  LoggingUrlOpener* logging() { return logging_; }
  const std::vector<std::string>& refused() const { return refused_; }

 private:
  std::unique_ptr<UrlOpener> opener_;
  LoggingUrlOpener* logging_ = nullptr;
  std::vector<std::string> refused_;
};

}  // namespace platform

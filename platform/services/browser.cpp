/*
 * Decides which web addresses may be passed on and sends the accepted ones to a replaceable
 * opener. Open runs IsAllowedUrl first; a refused address is logged and kept in refused_, while an
 * accepted one goes to opener_, whose failure is logged and returned as false. The constructor
 * sets opener_, which stays non-null from then on, and logging_ is a non-owning view of it.
 */
#include "platform/services/browser.h"

#include <cctype>

#include "platform/core/debug_log.h"

namespace platform {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case to match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The address as it can be shown in one log line: control characters written as \xNN.
std::string Printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and get
    // escaped; a newline (0x0a) becomes \x0a.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool LoggingUrlOpener::Open(const std::string& url) {
  DebugLog::Log("Browser: would open " + url);
  opened_.push_back(url);
  return true;
}

Browser::Browser(World& /*world*/) {
  auto logging = std::make_unique<LoggingUrlOpener>();
  logging_ = logging.get();
  opener_ = std::move(logging);
}

bool Browser::IsAllowedUrl(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  // The host runs to the first '/', '?' or '#', and must not be empty (a user part before
  // '@' does not count as one).
  const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  const size_t at = authority.rfind('@');
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host[0] != ':';
}

bool Browser::Open(const std::string& url) {
  if (!IsAllowedUrl(url)) {
    DebugLog::LogWarning("Browser: refused to open '" + Printable(url) +
                         "' (only http and https addresses)");
    refused_.push_back(url);
    return false;
  }
  if (!opener_->Open(url)) {
    DebugLog::LogWarning("Browser: the system could not open " + url);
    return false;
  }
  return true;
}

void Browser::SetOpener(std::unique_ptr<UrlOpener> opener) {
  if (!opener) return;
  // Taken before the move, which empties `opener`; null for an opener of another type.
  logging_ = dynamic_cast<LoggingUrlOpener*>(opener.get());
  opener_ = std::move(opener);
}

}  // namespace platform

#include "platform/web/web_url_opener.h"

#include "platform/core/debug_log.h"
#include "platform/web/web_page.h"

namespace platform::web {

bool WebUrlOpener::Open(const std::string& url) {
  // The Browser only passes http and https addresses; check again, as this is the last
  // step before the page acts on it.
  if (!Browser::IsAllowedUrl(url)) return false;
  if (!WebPage::OpenInNewTab(url)) {
    DebugLog::LogWarning("Browser: the page could not open a new tab");
    return false;
  }
  DebugLog::Log("Browser: opened " + url + " in a new tab");
  return true;
}

}  // namespace platform::web

#pragma once
// Opens checked http(s) addresses in a new browser tab.

#include "platform/services/browser.h"

namespace platform::web {

class WebUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace platform::web

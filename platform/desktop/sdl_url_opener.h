#pragma once
// Opens checked web addresses with the system's browser through SDL (never a shell).

#include "platform/services/browser.h"

namespace platform::desktop {

class SdlUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace platform::desktop

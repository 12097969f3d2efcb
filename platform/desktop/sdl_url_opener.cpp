#include "platform/desktop/sdl_url_opener.h"

#include <SDL2/SDL.h>

#include "platform/core/debug_log.h"

namespace platform::desktop {

bool SdlUrlOpener::Open(const std::string& url) {
  // The Browser only passes http and https addresses; check again, as this is the last
  // step before the system acts on it.
  if (!Browser::IsAllowedUrl(url)) return false;
  if (SDL_OpenURL(url.c_str()) != 0) {
    DebugLog::LogWarning(std::string("Browser: SDL could not open the address: ") + SDL_GetError());
    return false;
  }
  DebugLog::Log("Browser: opened " + url);
  return true;
}

}  // namespace platform::desktop

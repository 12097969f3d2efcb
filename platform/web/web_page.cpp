/*
 * Connects C++ to the page's JavaScript: the EM_JS functions hold script bodies that Emscripten
 * makes callable from C++, and the WebPage methods wrap them, converting between bool and int
 * where needed. The page's hooks and settings sit on Module and are optional; without one, the
 * call is skipped or a default is returned.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, archery_saving_allowed, (), {
  return (typeof Module.archerySaving === "boolean") ? (Module.archerySaving ? 1 : 0) : 1;
});

EM_JS(void, archery_flush_saves, (), {
  if (Module.archeryFlushSaves) Module.archeryFlushSaves();
});

// HEAP32 is indexed in 4-byte ints, hence the shift by 2: byte address 1000 is index 250. A
// missing vibration call, a refusal or an exception gives 0.
EM_JS(int, archery_vibrate, (const int* pattern, int count), {
  if (!navigator.vibrate) return 0;
  var list = [];
  for (var i = 0; i < count; ++i) list.push(HEAP32[(pattern >> 2) + i]);
  try { return navigator.vibrate(list) ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(int, archery_open_tab, (const char* url), {
  // With noopener the call gives null even when the tab opened, so only an exception
  // counts as a failure.
  try { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); return 1; }
  catch (e) { return 0; }
});

// The count goes up before the test, so the first-frame hook runs when it reaches 1. Times are
// summed, so the total divided by the count gives the mean.
EM_JS(void, archery_report_frame, (double ms), {
  Module.archeryFrames = (Module.archeryFrames || 0) + 1;
  if (Module.archeryFrames === 1 && Module.archeryFirstFrame) Module.archeryFirstFrame();
  Module.archeryFrameMs = (Module.archeryFrameMs || 0) + ms;
});

EM_JS(void, archery_mark, (const char* name), {
  if (self.performance && performance.mark) performance.mark("archery " + UTF8ToString(name));
});

// Gives 1 when no hook is set or the hook returns a truthy value; a hook that returns nothing
// gives 0.
EM_JS(int, archery_report_result_screen, (int won), {
  return (!Module.archeryResultScreen || Module.archeryResultScreen(won !== 0)) ? 1 : 0;
});

EM_JS(void, archery_report_exit, (int code), {
  if (Module.archeryExited) Module.archeryExited(code);
});
// clang-format on

namespace platform::web {

// True unless the page set archerySaving to false; a value that is not a boolean is ignored.
bool WebPage::SavingAllowed() {
  return archery_saving_allowed() != 0;
}

void WebPage::FlushSaves() {
  archery_flush_saves();
}

bool WebPage::Vibrate(const int* milliseconds, int count) {
  return archery_vibrate(milliseconds, count) != 0;
}

bool WebPage::OpenInNewTab(const std::string& url) {
  return archery_open_tab(url.c_str()) != 0;
}

void WebPage::ReportFrame(double milliseconds) {
  archery_report_frame(milliseconds);
}

void WebPage::Mark(const char* name) {
  archery_mark(name);
}

bool WebPage::ReportResultScreen(bool won) {
  return archery_report_result_screen(won ? 1 : 0) != 0;
}

void WebPage::ReportExit(int code) {
  archery_report_exit(code);
}

}  // namespace platform::web

#pragma once
// What the game asks of the page it runs in: whether this tab may save (the page holds the
// save lock, so a second tab plays without saving), writing the save folder through to the
// browser's storage, the vibration call, opening an address in a new tab, and telling the
// page that the run ended or that a result screen is up.

#include <string>

namespace platform::web {

class WebPage {
 public:
  // The folder the page mounts on the browser's storage before the game starts.
  static constexpr const char* kSaveFolder = "/save";

  // True when this tab holds the save lock (or the browser has no locks to take).
  static bool SavingAllowed();
  // Copies the save folder to the browser's storage; returns at once, the copy finishes in
  // the background (a second request during one runs after it).
  static void FlushSaves();
  // navigator.vibrate with one pattern of on/off milliseconds; false where there is none.
  static bool Vibrate(const int* milliseconds, int count);
  // window.open in a new tab without a link back to this page; false when blocked.
  static bool OpenInNewTab(const std::string& url);
  // Counts a drawn frame and the milliseconds the program spent on it (the page shows the
  // frame rate and the time inside the game from these).
  static void ReportFrame(double milliseconds);
  // Marks a step of the start-up on the page's timeline (performance.mark "archery NAME"),
  // where the browser's tools and the page's test read how long each one took.
  static void Mark(const char* name);
  // Lets the page (and a test driving it) know the program finished with `code`.
  static void ReportExit(int code);
  // Lets the page know a result screen is up and the bot is about to tap it on; false when
  // the page holds the bot there for now (its `hold` parameter, for a picture).
  static bool ReportResultScreen(bool won);
};

}  // namespace platform::web

#pragma once
// SIGINT and SIGTERM end a run the way closing the window does: the frame loop notices,
// the store is saved, and the process exits with 128 + the signal's number.

namespace app {

class StopSignals {
 public:
  // Installs the handlers (before the window opens, so they are the ones in force).
  static void Install();
  // The signal that asked the run to stop, or 0.
  static int Received();
  // "SIGTERM", "SIGINT" or "signal N".
  static const char* Name(int signal);
};

}  // namespace app

/*
 * Turns SIGINT and SIGTERM into a stored number that the run can poll, so the handler itself does
 * no saving.
 */
#include "app/stop_signals.h"

#include <csignal>

namespace app {
namespace {

// This type is written whole even when the handler interrupts a read; a later signal replaces an
// earlier one.
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnStopSignal(int signal) {
  g_received = signal;
}

}  // namespace

void StopSignals::Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and the loop looks
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::Received() {
  return g_received;
}

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

}  // namespace app

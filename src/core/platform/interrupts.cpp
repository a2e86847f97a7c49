/*
 * Passes stop signals and console events to the file layer as an interrupt request, from which the
 * exit status is later derived.
 */
#include "platform/interrupts.h"

#include <csignal>

#include "platform/files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace parvell {

namespace {

#ifdef _WIN32
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: files::requestInterrupt(SIGINT); return TRUE;
    case CTRL_BREAK_EVENT: files::requestInterrupt(SIGTERM); return TRUE;
    // Windows' csignal defines no SIGHUP, so its number is written out; the status becomes 128 + 1
    // = 129.
    case CTRL_CLOSE_EVENT: files::requestInterrupt(1); return TRUE;
    default: return FALSE;
  }
}
#else
bool endAtOnce = false;

void onSignal(int signal) {
  // _exit may be called in a signal handler, where exit may not; it runs no destructors or atexit
  // handlers.
  if (endAtOnce && files::outputsInProgress() == 0) _exit(128 + signal);
  files::requestInterrupt(signal);
}
#endif

}  // namespace

void stopOnSignals(bool endAtOnceWhenIdle) {
#ifdef _WIN32
  (void)endAtOnceWhenIdle;
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
  // Set before the handlers are installed, so the first signal already sees it.
  endAtOnce = endAtOnceWhenIdle;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second signal ends the process as usual
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
#endif
}

int interruptedStatus() {
  const int s = files::interruptSignal();
  // With no signal recorded this gives SIGINT's 130.
  return 128 + (s > 0 ? s : SIGINT);
}

}  // namespace parvell

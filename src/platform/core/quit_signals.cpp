#include "platform/core/quit_signals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace plat {

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;

#ifdef _WIN32
BOOL WINAPI NoteControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      gQuitSignal = SIGINT;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      gQuitSignal = SIGTERM;
      // Returning lets Windows end the process at once: wait here (on the
      // system's own thread) while the frame loop saves and leaves main,
      // which ends the process and this wait with it. Windows gives a
      // closed console about 5 seconds.
      for (int i = 0; i < 90; ++i) Sleep(50);
      return TRUE;
    default:
      return FALSE;
  }
}
#else
extern "C" void NoteQuitSignal(int signal) { gQuitSignal = signal; }
#endif

}  // namespace

void WatchQuitSignals() {
  // SDL would turn SIGINT and SIGTERM into a close request, which only asks
  // the player whether to quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef _WIN32
  SetConsoleCtrlHandler(NoteControlEvent, TRUE);
#else
  struct sigaction action = {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and the loop looks
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
  // Ctrl+C on "drainfall | tee log" ends the reader too; a write to the dead
  // pipe must fail, not kill the game before it has saved.
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

int QuitSignal() { return gQuitSignal; }

void NoteQuitRequest(int signal) { gQuitSignal = signal; }

}  // namespace plat

#include "platform/core/quit_signals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace plat {

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void NoteQuitSignal(int signal) { gQuitSignal = signal; }

}  // namespace

void WatchQuitSignals() {
  // SDL would turn SIGINT and SIGTERM into a close request, which only asks
  // the player whether to quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action = {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and the loop looks
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
  // Ctrl+C on "drainfall | tee log" ends the reader too; a write to the dead
  // pipe must fail, not kill the game before it has saved.
  std::signal(SIGPIPE, SIG_IGN);
}

int QuitSignal() { return gQuitSignal; }

}  // namespace plat

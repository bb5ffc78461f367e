// scoreserver: the game's score server. Hands out one-use tokens, takes
// score records and shows the tables as web pages.
//
//   scoreserver [--port N] [--bind HOST] [--db PATH] [--key K]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include "scoreserver/http_front.h"

#ifndef DRAINFALL_SCORE_KEY
#define DRAINFALL_SCORE_KEY "w"
#endif

namespace {

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "scoreserver: %s\n", why);
  std::fprintf(stderr,
               "usage: scoreserver [--port N] [--bind HOST] [--db PATH] [--key K]\n"
               "  --port N     port to listen on, 0 picks a free one (default 8080)\n"
               "  --bind HOST  address to listen on (default 127.0.0.1)\n"
               "  --db PATH    SQLite file of the scores (default scores.db)\n"
               "  --key K      the one-character key value the game sends (default \"%s\")\n",
               DRAINFALL_SCORE_KEY);
  return 2;
}

bool ParsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::stoi(text);
  return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8080;
  std::string host = "127.0.0.1";
  std::string db = "scores.db";
  std::string key = DRAINFALL_SCORE_KEY;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage(nullptr), 0;
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    const std::string value = argv[++i];
    if (arg == "--port") {
      if (!ParsePort(value, port)) return Usage("the port must be a number from 0 to 65535");
    } else if (arg == "--bind") {
      host = value;
    } else if (arg == "--db") {
      db = value;
    } else if (arg == "--key") {
      key = value;
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (key.size() != 1 || key[0] <= ' ' || key[0] > '~' || key[0] == '|' || key[0] == '=')
    return Usage("the key must be one printable character other than '|' and '='");

  // Ctrl+C and kill stop the server cleanly: the signals are taken by a
  // thread of their own instead of interrupting whatever runs.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::string error;
  auto store = scoreserver::ScoreStore::Open(db, &error);
  if (!store) {
    std::fprintf(stderr, "scoreserver: cannot use the score file %s: %s\n", db.c_str(), error.c_str());
    return 1;
  }
  scoreserver::ScoreService service(*store, key[0]);
  scoreserver::HttpFront front(service);
  const int bound = front.Bind(host, port);
  if (bound < 0) {
    std::fprintf(stderr, "scoreserver: cannot listen on %s port %d\n", host.c_str(), port);
    return 1;
  }
  std::printf("scoreserver: listening on http://%s:%d/ (scores in %s)\n", host.c_str(), bound, db.c_str());
  std::fflush(stdout);

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    front.Stop();
  });
  const bool ok = front.Run();
  // Run also ends on its own when listening fails: wake the stopper then (a
  // second signal after a real one stays blocked and harmless).
  kill(getpid(), SIGTERM);
  stopper.join();
  std::printf("scoreserver: stopped\n");
  return ok ? 0 : 1;
}

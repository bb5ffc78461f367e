// scoreserver: the game's score server. Hands out one-use tokens, takes
// score records and shows the tables as web pages. Several of them may
// share one PostgreSQL database behind a load balancer.
//
//   scoreserver [--port N] [--bind HOST] [--db PATH|URL] [--key K] [more options: --help]
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "scoreserver/http_front.h"

#ifndef DRAINFALL_SCORE_KEY
// A build may define another default. It has to be a string literal, since Usage prints it with
// %s, and main holds it to the same one-character rule as --key.
#define DRAINFALL_SCORE_KEY "w"
#endif

namespace {

// Returns the exit status for a bad command line, so main can write "return Usage(...)". A null
// reason prints the option list alone.
int Usage(const char* why) {
  if (why) std::fprintf(stderr, "scoreserver: %s\n", why);
  std::fprintf(stderr,
               "usage: scoreserver [options]\n"
               "  --port N               port to listen on, 0 picks a free one (default 8080)\n"
               "  --bind HOST            address to listen on (default 127.0.0.1)\n"
               "  --db PATH|URL          SQLite file (default scores.db), or a PostgreSQL address:\n"
               "                         postgresql://user@host/dbname or \"host=... dbname=...\"\n"
               "  --key K                the one-character key value the game sends (default \"%s\")\n"
               "  --workers N            requests answered at once (default twice the cores, at least 4)\n"
               "  --db-connections N     PostgreSQL connections held (default: as many as workers)\n"
               "  --tokens-per-minute N  tokens one address may get per minute, 0 for no limit (default 60)\n"
               "  --max-per-address N    open connections from one address (default 64)\n"
               "  --trusted-proxy CIDR   behind a load balancer: connections from these addresses (repeatable,\n"
               "                         e.g. 10.0.0.5 or 10.0.0.0/24) may name the client in X-Forwarded-For\n"
               "  --metrics-bind H:P     serve /metrics (and /healthz) on this address instead of to loopback\n"
               "                         clients of the main port\n"
               "  --db-timeout S         seconds to wait for the database (connect, statement, free connection)\n"
               "                         before answering 503 (default 3)\n"
               "  --no-access-log        no line per request on stderr (errors and changes still go there)\n"
               "  --allow-origin ORIGIN  pages from this origin (e.g. https://games.example.org, repeatable) may\n"
               "                         read the replies: the game's web page hosted at another address\n"
               "  --web-root DIR         also serve the files of DIR (the game's web page, scripts/web), so the\n"
               "                         game and its table share one address\n",
               DRAINFALL_SCORE_KEY);
  return 2;
}

// Accepts plain digits only, so signs, spaces and trailing text are refused. The six-character cap
// keeps std::stoi from ever throwing on overflow. value is written before the range check: "70000"
// with a maximum of 65535 stores 70000 and returns false, so callers must not use it after a
// failure.
bool ParseNumber(const std::string& text, int max, int& value) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value <= max;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8080;
  std::string host = "127.0.0.1";
  std::string db = "scores.db";
  std::string key = DRAINFALL_SCORE_KEY;
  scoreserver::FrontLimits limits;
  scoreserver::TokenRules rules;
  scoreserver::DbLimits dbLimits;
  int connections = 0;
  std::string metricsHost;
  // -1 means no separate metrics listener. 0 can't serve for that, as it asks for a free port.
  int metricsPort = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The comma operator discards Usage's 2, so asking for help exits with 0.
    if (arg == "--help" || arg == "-h") return Usage(nullptr), 0;
    if (arg == "--trust-forwarded-for")
      // Gone rather than kept as an alias: it trusted the header from every
      // client, and any one meaning given to it now would be a guess.
      return Usage(
          "--trust-forwarded-for is gone: it let any client choose its own address. Name the "
          "balancer's addresses with --trusted-proxy CIDR (repeatable) instead");
    if (arg == "--no-access-log") {
      scoreserver::SetAccessLog(false);
      continue;
    }
    // Options without a value have been handled above; from here on each one consumes the next
    // argument, whatever it looks like.
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    const std::string value = argv[++i];
    if (arg == "--port") {
      if (!ParseNumber(value, 65535, port)) return Usage("the port must be a number from 0 to 65535");
    } else if (arg == "--workers") {
      if (!ParseNumber(value, 1024, limits.workers) || limits.workers < 1)
        return Usage("--workers takes a number from 1 to 1024");
    } else if (arg == "--db-connections") {
      if (!ParseNumber(value, 1024, connections) || connections < 1)
        return Usage("--db-connections takes a number from 1 to 1024");
    } else if (arg == "--tokens-per-minute") {
      // No lower bound here, unlike the options around it: 0 switches the limit off.
      if (!ParseNumber(value, 1000000, rules.perAddressPerMinute))
        return Usage("--tokens-per-minute takes a number, 0 for no limit");
    } else if (arg == "--max-per-address") {
      if (!ParseNumber(value, 100000, limits.maxPerAddress) || limits.maxPerAddress < 1)
        return Usage("--max-per-address takes a number from 1 to 100000");
    } else if (arg == "--trusted-proxy") {
      const auto range = scoreserver::ParseCidr(value);
      if (!range) return Usage(("--trusted-proxy takes an address or CIDR range, not \"" + value + "\"").c_str());
      limits.trustedProxies.push_back(*range);
    } else if (arg == "--metrics-bind") {
      // Splits at the last colon, so an IPv6 host keeps its own: "[::1]:9090" gives "[::1]" and
      // 9090, and the brackets are then stripped to leave "::1".
      const std::size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0 || !ParseNumber(value.substr(colon + 1), 65535, metricsPort))
        return Usage("--metrics-bind takes HOST:PORT, e.g. 127.0.0.1:9090");
      metricsHost = value.substr(0, colon);
      if (metricsHost.size() > 2 && metricsHost.front() == '[' && metricsHost.back() == ']')
        metricsHost = metricsHost.substr(1, metricsHost.size() - 2);
    } else if (arg == "--db-timeout") {
      char* end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      // A non-zero *end means text was left after the number, as in "3s". The range is written as
      // a negated test so that "nan", which strtod accepts, fails it too.
      if (value.empty() || *end || !(seconds >= 0.1 && seconds <= 600))
        return Usage("--db-timeout takes seconds from 0.1 to 600");
      dbLimits.connectSeconds = dbLimits.statementSeconds = seconds;
      // Waiting for a free connection gets two thirds of the time: 3 s gives 2 s. At the lowest
      // setting, 0.1 s, the share would be 0.067 s and is raised to 0.1.
      dbLimits.poolWaitSeconds = std::max(0.1, seconds * 2 / 3);
    } else if (arg == "--allow-origin") {
      const std::string origin = scoreserver::CleanOrigin(value);
      if (origin.empty())
        return Usage(("--allow-origin takes an origin as a browser names it (scheme://host[:port], lower case, "
                      "no path), not \"" +
                      value + "\"")
                         .c_str());
      limits.allowedOrigins.push_back(origin);
    } else if (arg == "--web-root") {
      // Opened while the options are read, so a bad directory ends the start before any port is
      // bound. A repeated --web-root replaces the earlier one.
      auto root = std::make_shared<scoreserver::WebRoot>();
      std::string error;
      if (!root->Open(value, &error)) return Usage(("--web-root: " + error).c_str());
      limits.webRoot = root;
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
  // Checked after the loop so that the built-in default is covered as well. '|' and '=' separate
  // the fields and values of a score record, so neither can be a key value.
  if (key.size() != 1 || key[0] <= ' ' || key[0] > '~' || key[0] == '|' || key[0] == '=')
    return Usage("the key must be one printable character other than '|' and '='");

  // Ctrl+C and kill stop the server cleanly: the signals are taken by a
  // thread of their own instead of interrupting whatever runs.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Has to come before any thread is started: threads inherit this mask, and one that left the
  // signals unblocked could be killed by them before sigwait sees them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that closes early would otherwise end the whole process on the next write to its
  // socket; ignored, the write just fails with EPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  // hardware_concurrency may return 0 when the count is unknown, and the minimum of 4 covers that.
  // Eight cores give 16 workers.
  if (limits.workers <= 0) limits.workers = std::max(4, int(std::thread::hardware_concurrency()) * 2);
  if (connections <= 0) connections = limits.workers;
  const bool postgres = scoreserver::ScoreStore::IsPostgres(db);
  const std::string where = postgres ? scoreserver::DescribePostgres(db) : db;

  // Descriptors: as many as allowed, and the database's share kept out of
  // the clients' reach, so a full house never starves the pool (nor makes
  // accept fail and spin).
  rlimit files{};
  // Raises the soft limit to the hard one, which needs no privilege, then reads it back so that
  // the check below uses what was really granted.
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
  }
  // With PostgreSQL and 16 connections this reserves 48 descriptors; with SQLite it is 36 whatever
  // the connection count.
  limits.reservedDescriptors = (postgres ? connections : 4) + 32;
  // The cast to a signed type lets the difference go below zero instead of wrapping to a huge
  // number. With 48 reserved, a limit of 80 just passes (80 - 48 - 16 = 16) and 79 is refused.
  if (files.rlim_cur != RLIM_INFINITY && (long long)files.rlim_cur - limits.reservedDescriptors - 16 < 16) {
    std::fprintf(stderr,
                 "scoreserver: the descriptor limit (%llu) leaves no room for clients beside %d database "
                 "connections: raise it (LimitNOFILE=) or lower --db-connections\n",
                 (unsigned long long)files.rlim_cur, connections);
    return 1;
  }

  std::string error;
  auto store = scoreserver::ScoreStore::Open(db, &error, rules, connections, dbLimits);
  if (!store) {
    std::fprintf(stderr, "scoreserver: cannot use the %s %s: %s\n", postgres ? "database" : "score file", where.c_str(),
                 error.c_str());
    return 1;
  }
  // The order of these locals matters: the service is built on the store and the front on the
  // service, and destruction runs in reverse, so the front has stopped before what it uses goes
  // away.
  scoreserver::ScoreService service(*store, key[0]);
  scoreserver::HttpFront front(service, limits);
  // The port really bound, which differs from the one asked for when that was 0; the messages
  // below print this one.
  const int bound = front.Bind(host, port);
  if (bound < 0) {
    std::fprintf(stderr, "scoreserver: cannot listen on %s port %d\n", host.c_str(), port);
    return 1;
  }
  int metricsBound = -1;
  if (metricsPort >= 0) {
    metricsBound = front.BindMetrics(metricsHost, metricsPort);
    if (metricsBound < 0) {
      std::fprintf(stderr, "scoreserver: cannot listen on %s port %d for /metrics\n", metricsHost.c_str(), metricsPort);
      return 1;
    }
  }
  std::printf("scoreserver: listening on http://%s:%d/ (scores in %s)\n", host.c_str(), bound, where.c_str());
  // Stdout is fully buffered when it is a pipe or file, so without the flush a program waiting for
  // this line to learn the port would not see it.
  std::fflush(stdout);
  std::string proxies;
  for (const auto& range : limits.trustedProxies)
    proxies += (proxies.empty() ? "" : ", ") + scoreserver::ToText(range.base) + "/" + std::to_string(range.bits);
  scoreserver::LogLine(
      scoreserver::LogLevel::Info,
      "listening on " + host + ":" + std::to_string(bound) + ", scores in " + where + ", " +
          std::to_string(limits.workers) + " workers" +
          (postgres ? ", " + std::to_string(connections) + " database connections" : "") +
          ", trusted proxies: " + (proxies.empty() ? "none" : proxies) + ", /metrics " +
          (metricsBound >= 0 ? "on " + metricsHost + ":" + std::to_string(metricsBound) : "to loopback clients"));

  // Started after the last early return, because destroying a thread that was never joined
  // terminates the program. It sleeps in sigwait until one of the two blocked signals is pending.
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Stop accepting, answer what is in flight (10 s at most), then Run returns.
    front.Stop();
  });
  const bool ok = front.Run();
  // Run also ends on its own when listening fails: wake the stopper then (a
  // second signal after a real one stays blocked and harmless).
  kill(getpid(), SIGTERM);
  // The stopper uses front and stopSignals by reference, so it must end before main returns and
  // they are destroyed.
  stopper.join();
  std::printf("scoreserver: stopped\n");
  return ok ? 0 : 1;
}

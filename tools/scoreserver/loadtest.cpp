// loadtest: N clients go through the game's own sequence (version query,
// score submission, table page) against one or more score servers, taking
// them in turn request by request, and report the rate, the median and the
// 99th-percentile latency. With --db it then checks that every accepted
// score was stored exactly once and no refused one at all. Every tenth
// round a client sends its submission twice at the same moment, to two
// servers when there are two: one of them must be refused.
//
//   loadtest --server http://127.0.0.1:8080 [--server ...] [--clients N] [--rounds N]
//            [--seconds S] [--key K] [--db PATH|URL] [--expect-rate-limit]
//
// Every request that fails counts against the run (exit 1), with its reason
// listed: a refused connection, a time-out, or any status but 200, except
// the refused half of a doubled submission and, with --expect-rate-limit,
// a 429 on a version query (counted apart). --seconds ends each client's
// rounds when the time is up.
//
// Slow-client probes: --slow reader|drip|idle|headers|bigheaders [--pid P]
// times ordinary requests while 8 clients pipeline 150 requests for a large
// table page each and never read, or drip a byte every 2 s, or 200 hold
// idle connections, or sends 20,000 headers / 64 MB of headers, and shows
// the server's memory (with --pid). --from sends the ordinary request from
// another loopback address (past the per-address connection cap).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "persist/encoded_text.h"
#include "scoreserver/http_probe.h"
#include "scoreserver/score_store.h"

namespace probe = scoreserver::probe;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kScript = "/cgi/version.pl";

struct Target {
  std::string host;
  int port = 0;
};

struct Sample {
  int kind;  // 0 version, 1 submit, 2 table
  double seconds;
  bool ok;
  bool limited = false;  // an expected 429
  std::string why;       // for a failure
};

std::string Why(const probe::Answer& a) {
  if (!a.ok) return a.error.empty() ? "no answer" : a.error;
  return "status " + std::to_string(a.status);
}

std::string Record(const std::string& name, long long score, char key, const std::string& token) {
  std::string r =
      "type=1|name=" + name + "|score=" + std::to_string(score) + "|key=" + key + "|p=" + token + "|add=Loadland|z=";
  while (r.size() % 5) r += '0';
  return r;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

std::string Memory(int pid) {
  if (pid <= 0) return "";
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line, out;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0) out += " " + line;
  return out;
}

int Slow(const Target& t, const std::string& mode, int pid, const std::string& from, const std::string& db) {
  const std::string ordinary = std::string(kScript) + "?version&prg=Drainfall";
  std::printf("before:%s\n", Memory(pid).c_str());
  std::atomic<bool> stop{false};
  std::vector<std::thread> drips;
  std::vector<int> held;
  if (mode == "reader") {
    // 8 connections ask for a large table page (about 47 KB: names full of
    // characters that grow when escaped) 150 times each, pipelined, and
    // never read. With --db the page is filled first.
    if (!db.empty()) {
      std::string error;
      auto store = scoreserver::ScoreStore::Open(db, &error, {}, 1);
      if (!store) {
        std::fprintf(stderr, "loadtest: cannot open %s: %s\n", db.c_str(), error.c_str());
        return 1;
      }
      for (int i = 0; i < 100; ++i)
        store->Add({1, std::string(38, '"') + std::to_string(i % 10) + "&", 900000 + i, std::string(40, '&')}, nullptr);
    }
    const std::string request =
        "GET " + std::string(kScript) + "?prg=Drainfall&show&type=1 HTTP/1.1\r\nHost: x\r\n\r\n";
    std::string pipelined;
    for (int i = 0; i < 150; ++i) pipelined += request;
    for (int i = 0; i < 8; ++i) {
      // A small receive buffer, as a reader far away would have in effect
      // (on loopback the kernel would otherwise buffer megabytes).
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const int small = 4096;
      ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(uint16_t(t.port));
      inet_pton(AF_INET, t.host.c_str(), &to.sin_addr);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
        ::send(fd, pipelined.data(), pipelined.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      held.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  } else if (mode == "drip") {
    for (int i = 0; i < 8; ++i)
      drips.emplace_back([&] {
        const int fd = probe::Connect(t.host, t.port);
        const std::string head = "GET / HTTP/1.1\r\nX-Slow: ";
        for (std::size_t at = 0; fd >= 0 && !stop; ++at) {
          const char c = at < head.size() ? head[at] : 'z';
          if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
          for (int w = 0; w < 20 && !stop; ++w) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (fd >= 0) ::close(fd);
      });
    std::this_thread::sleep_for(std::chrono::seconds(1));
  } else if (mode == "idle") {
    for (int i = 0; i < 200; ++i) held.push_back(probe::Connect(t.host, t.port));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } else if (mode == "headers" || mode == "bigheaders") {
    std::string headers;
    const std::size_t count = mode == "headers" ? 20000 : 64 * 1024 * 1024 / 6;
    headers.reserve(count * 6);
    for (std::size_t i = 0; i < count; ++i) headers += "a: b\r\n";
    const probe::Answer a = probe::Get(t.host, t.port, ordinary, 120, headers);
    std::printf("%zu headers (%zu bytes): %s %d in %.3f s\n", count, headers.size(), a.ok ? "status" : a.error.c_str(),
                a.status, a.seconds);
  } else {
    std::fprintf(stderr, "loadtest: --slow takes reader, drip, idle, headers or bigheaders\n");
    return 2;
  }
  probe::Answer a;
  std::vector<double> times;
  for (int i = 0; i < (mode == "reader" ? 10 : 1); ++i) {
    a = probe::Get(t.host, t.port, ordinary, 120, "", from);
    times.push_back(a.seconds);
    std::printf("ordinary request during '%s': %s %d after %.3f s\n", mode.c_str(), a.ok ? "status" : a.error.c_str(),
                a.status, a.seconds);
  }
  if (times.size() > 1)
    std::printf("median %.3f s, slowest %.3f s\n", Percentile(times, 0.5),
                *std::max_element(times.begin(), times.end()));
  std::printf("after:%s\n", Memory(pid).c_str());
  stop = true;
  for (auto& d : drips) d.join();
  for (int fd : held)
    if (fd >= 0) ::close(fd);
  return a.ok && a.status == 200 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Target> targets;
  int clients = 16, rounds = 50, pid = 0;
  double seconds = 0;
  bool expectLimit = false;
  char key = 'w';
  std::string db, slow, from;
  for (int i = 1; i < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--expect-rate-limit") {
      expectLimit = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "loadtest: missing value after %s\n", arg.c_str());
      return 2;
    }
    const std::string value = argv[i + 1];
    if (arg == "--seconds") {
      seconds = std::atof(value.c_str());
    } else if (arg == "--server") {
      Target t;
      if (!probe::SplitAddress(value, t.host, t.port)) {
        std::fprintf(stderr, "loadtest: --server takes http://IPv4:port\n");
        return 2;
      }
      targets.push_back(t);
    } else if (arg == "--clients") {
      clients = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--rounds") {
      rounds = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--key" && value.size() == 1) {
      key = value[0];
    } else if (arg == "--db") {
      db = value;
    } else if (arg == "--slow") {
      slow = value;
    } else if (arg == "--from") {
      from = value;
    } else if (arg == "--pid") {
      pid = std::atoi(value.c_str());
    } else {
      std::fprintf(stderr, "loadtest: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (targets.empty()) {
    std::fprintf(stderr,
                 "usage: loadtest --server http://127.0.0.1:8080 [--server ...] [--clients N] [--rounds N] [--key K]\n"
                 "                [--seconds S]     stop each client's rounds after S seconds\n"
                 "                [--expect-rate-limit]  a 429 on a version query is expected, not a failure\n"
                 "                [--db PATH|URL]   check that accepted scores are stored exactly once\n"
                 "       loadtest --server URL --slow reader|drip|idle|headers|bigheaders [--pid SERVER_PID] [--from "
                 "127.0.0.2]\n"
                 "                [--db PATH|URL]   (reader: fill the table page first)\n");
    return 2;
  }
  if (!slow.empty()) return Slow(targets[0], slow, pid, from, db);

  // Names unique to this run, so the check can tell its rows apart.
  const std::string run = "L" + std::to_string(std::random_device{}() % 100000) + "-";
  std::atomic<unsigned> next{0};
  auto pick = [&] { return targets[next++ % targets.size()]; };
  std::mutex mutex;
  std::vector<Sample> samples;
  std::vector<std::string> accepted, refused;
  int doubleAccepted = 0;

  auto timed = [&](std::vector<Sample>& mine, int kind, const std::string& target, const Target& to) {
    probe::Answer a = probe::Get(to.host, to.port, target, 30);
    Sample sample{kind, a.seconds, a.ok && a.status == 200, false, ""};
    sample.limited = expectLimit && kind == 0 && a.ok && a.status == 429;
    if (!sample.ok && !sample.limited) sample.why = Why(a);
    mine.push_back(sample);
    return a;
  };

  const auto start = Clock::now();
  const auto stopAt = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      std::vector<Sample> mine;
      std::vector<std::string> good, bad;
      int twice = 0;
      for (int r = 0; r < rounds && (seconds <= 0 || Clock::now() < stopAt); ++r) {
        const probe::Answer version = timed(mine, 0, std::string(kScript) + "?version&prg=Drainfall", pick());
        std::string token;
        if (version.ok && version.status == 200) {
          // The fifth '|' field, as the game reads it.
          std::vector<std::string> fields(1);
          for (char ch : version.body) {
            if (ch == '|') fields.emplace_back();
            else fields.back().push_back(ch);
          }
          if (fields.size() > 5) token = fields[4];
        }
        if (token.empty()) continue;
        const std::string name = run + std::to_string(c) + "-" + std::to_string(r);
        const std::string submit =
            std::string(kScript) + "?hs&prg=Drainfall&inf=" + persist::EncodeText(Record(name, 1000 + r, key, token));
        if (r % 10 == 9) {
          // The same submission twice at once: exactly one may be taken.
          probe::Answer other;
          const Target second = pick();
          std::thread racer([&] { other = probe::Get(second.host, second.port, submit, 30); });
          const probe::Answer first = timed(mine, 1, submit, pick());
          racer.join();
          const int taken = (first.ok && first.status == 200) + (other.ok && other.status == 200);
          if (taken == 1) good.push_back(name);
          if (taken == 0) bad.push_back(name);
          if (taken == 2) ++twice;
          // The refused half is the expected answer, and only a 403 is.
          const probe::Answer& refused = first.ok && first.status == 200 ? other : first;
          mine.back().ok = taken == 1 && refused.ok && refused.status == 403;
          mine.back().why = taken == 2   ? "stored twice"
                            : taken == 0 ? "both halves refused: " + Why(first) + " / " + Why(other)
                                         : "the refused half: " + Why(refused);
          if (mine.back().ok) mine.back().why.clear();
        } else {
          const probe::Answer sent = timed(mine, 1, submit, pick());
          (sent.ok && sent.status == 200 ? good : bad).push_back(name);
        }
        timed(mine, 2, std::string(kScript) + "?prg=Drainfall&show&type=1", pick());
      }
      std::lock_guard lock(mutex);
      samples.insert(samples.end(), mine.begin(), mine.end());
      accepted.insert(accepted.end(), good.begin(), good.end());
      refused.insert(refused.end(), bad.begin(), bad.end());
      doubleAccepted += twice;
    });
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("%d clients x %d rounds%s against %zu server(s) in %.2f s\n", clients, rounds,
              seconds > 0 ? (" (at most " + std::to_string(seconds) + " s)").c_str() : "", targets.size(), elapsed);
  std::printf("%-8s %8s %8s %8s %10s %10s\n", "request", "count", "failed", "limited", "median ms", "p99 ms");
  const char* kinds[] = {"version", "submit", "table", "all"};
  int failedAll = 0;
  std::map<std::string, int> reasons;
  for (int k = 0; k < 4; ++k) {
    std::vector<double> times;
    int failed = 0, limited = 0;
    for (const Sample& s : samples)
      if (k == 3 || s.kind == k) {
        times.push_back(s.seconds * 1000);
        limited += s.limited;
        failed += !s.ok && !s.limited;
        if (k == 3 && !s.ok && !s.limited) ++reasons[std::string(kinds[s.kind]) + ": " + s.why];
      }
    if (k == 3) failedAll = failed;
    std::printf("%-8s %8zu %8d %8d %10.2f %10.2f\n", kinds[k], times.size(), failed, limited, Percentile(times, 0.5),
                Percentile(times, 0.99));
  }
  std::printf("requests/s: %.0f\n", double(samples.size()) / elapsed);
  std::printf("submissions accepted: %zu, refused: %zu, accepted twice: %d\n", accepted.size(), refused.size(),
              doubleAccepted);
  for (const auto& [why, n] : reasons) std::printf("  failed: %d x %s\n", n, why.c_str());

  bool good = doubleAccepted == 0 && failedAll == 0;
  if (!db.empty()) {
    std::string error;
    auto store = scoreserver::ScoreStore::Open(db, &error, {}, 1);
    if (!store) {
      std::fprintf(stderr, "loadtest: cannot open %s: %s\n", db.c_str(), error.c_str());
      return 1;
    }
    const auto counts = store->NameCounts(run);
    int missing = 0, duplicated = 0, stray = 0;
    for (const auto& name : accepted) {
      const auto it = counts.find(name);
      if (it == counts.end()) ++missing;
      else if (it->second > 1) ++duplicated;
    }
    for (const auto& name : refused) stray += counts.count(name) ? 1 : 0;
    std::printf(
        "exactly-once check: %zu stored names, %d accepted but missing, %d stored twice, %d refused but stored: %s\n",
        counts.size(), missing, duplicated, stray,
        missing == 0 && duplicated == 0 && stray == 0 && counts.size() == accepted.size() ? "PASS" : "FAIL");
    good = good && missing == 0 && duplicated == 0 && stray == 0 && counts.size() == accepted.size();
  }
  std::printf("%s\n", good ? "PASS"
                           : ("FAIL: " + std::to_string(failedAll) + " requests failed" +
                              (doubleAccepted ? ", a submission accepted twice" : ""))
                                 .c_str());
  return good ? 0 : 1;
}

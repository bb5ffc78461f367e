#pragma once
// The score server on the wire: a small HTTP/1.1 front of its own. One
// thread waits on every connection at once (epoll) until a whole request
// head is in, within a deadline and size limits; a pool of workers then
// answers complete requests. A reply that cannot be written at once goes
// back to that thread, which writes it as the client reads, within a time
// limit. A slow, idle or non-reading client holds a few bytes of memory and
// never a worker, so it cannot starve anyone else.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "scoreserver/client_address.h"
#include "scoreserver/score_service.h"
#include "scoreserver/server_log.h"
#include "scoreserver/web_root.h"

namespace scoreserver {

struct FrontLimits {
  int workers = 0;                  // 0: twice the cores, at least 4
  double headSeconds = 5;           // to receive a request head, and to wait for the next one
  double writeSeconds = 5;          // to hand over a whole reply
  double queueSeconds = 5;          // a request waiting longer for a worker gets 503
  double drainSeconds = 10;         // on Stop: to finish the requests in flight
  std::size_t maxHeadBytes = 8192;  // request line and headers together
  int maxHeaders = 64;
  int maxPerAddress = 64;      // open connections from one address
  int maxConnections = 10000;  // open connections in all
  int maxRequestsPerConnection = 100;
  // Descriptors kept free below the limit for the database pool, the
  // database files and the log (main adds --db-connections).
  int reservedDescriptors = 64;
  // Behind a load balancer: connections from these addresses may name the
  // client in X-Forwarded-For; nobody else can.
  std::vector<Cidr> trustedProxies;
  // Pages from these origins (exactly as a browser names them in Origin,
  // "https://games.example.org") may read the replies: the game in a web
  // page hosted elsewhere.
  std::vector<std::string> allowedOrigins;
  // Files served beside the script (the game's web page); null: none.
  std::shared_ptr<const WebRoot> webRoot;
};

// What --allow-origin takes: scheme, host and port as a browser names an
// origin ("http://127.0.0.1:8080"), nothing more; "" when it is not one.
std::string CleanOrigin(std::string_view origin);

// Splits and decodes a query ("a=1&b&c=%41+x"); a bare word has an empty value.
Params ParseQuery(std::string_view query);

class HttpFront {
 public:
  explicit HttpFront(ScoreService& service, const FrontLimits& limits = {});
  ~HttpFront();  // stops (finishing what is in flight) and waits
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds to host:port (port 0 picks a free one). The port, or -1.
  int Bind(const std::string& host, int port);
  // A second address that serves /metrics (and /healthz) only, to anyone
  // who reaches it; the main port then serves no /metrics at all. Without
  // it /metrics is served on the main port to loopback clients that come
  // neither through a trusted proxy nor with a forwarding header.
  int BindMetrics(const std::string& host, int port);
  // Answers requests until Stop; call after a successful Bind.
  bool Run();
  // Run on a thread of its own (tests).
  void Start();
  // Safe from any thread (and from a signal-waiting thread): stops
  // accepting, answers every request already received (within
  // drainSeconds), then Run returns.
  void Stop();

  // Prometheus' text format.
  std::string Metrics();

  struct Connection;

 private:
  void Accept(int listener);
  void Read(Connection& c);
  void Dispatch(Connection& c);
  void Refuse(Connection& c, int status, const char* why);
  void Write(Connection& c);
  void Finished(Connection& c);
  void Close(int fd);
  void TakeBack();
  void Sweep();
  void BeginDrain();
  void Work();
  void Answer(Connection& c);
  void Count(const std::string& path, const std::string& request, int status, double seconds);
  void LogRequest(const Connection& c, int status, double seconds, const char* note = "");

  ScoreService& service_;
  FrontLimits limits_;
  int listen_ = -1;
  int metricsListen_ = -1;
  int epoll_ = -1;
  int wake_ = -1;
  int spare_ = -1;  // a descriptor given up to refuse a client when none are left
  std::atomic<bool> draining_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
  double acceptPausedUntil_ = 0;
  double lastDescriptorLog_ = -100;
  double drainDeadline_ = 0;

  // Owned by the loop thread, except a connection in a worker's hands.
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, int> perAddress_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Connection*> queue_;  // heads ready to answer
  std::vector<Connection*> done_;  // answered (maybe with bytes left to write)
  std::vector<std::thread> workers_;

  // For /metrics.
  std::mutex countMutex_;
  std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
  Histogram latency_;
  std::atomic<int> open_{0}, writing_{0}, busyWorkers_{0}, queued_{0};
  std::atomic<std::uint64_t> acceptErrors_{0}, repliesCut_{0};
};

}  // namespace scoreserver

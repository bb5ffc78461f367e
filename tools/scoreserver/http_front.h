#pragma once
// The score server on the wire: a small HTTP/1.1 front of its own. One
// thread waits on every connection at once (epoll) until a whole request
// head is in, within a deadline and size limits; a pool of workers then
// answers complete requests. A slow or idle client holds a few bytes of
// memory and never a worker, so it cannot starve anyone else.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "scoreserver/score_service.h"

namespace scoreserver {

struct FrontLimits {
  int workers = 0;                       // 0: twice the cores, at least 4
  double headSeconds = 5;                // to receive a request head, and to wait for the next one
  double writeSeconds = 5;               // to hand over a reply
  std::size_t maxHeadBytes = 8192;       // request line and headers together
  int maxHeaders = 64;
  int maxPerAddress = 64;                // open connections from one address
  int maxConnections = 10000;            // open connections in all
  int maxRequestsPerConnection = 100;
  // Behind a load balancer: the client is the last address of the
  // X-Forwarded-For header rather than the balancer itself.
  bool trustForwardedFor = false;
};

// Splits and decodes a query ("a=1&b&c=%41+x"); a bare word has an empty value.
Params ParseQuery(std::string_view query);

class HttpFront {
 public:
  explicit HttpFront(ScoreService& service, const FrontLimits& limits = {});
  ~HttpFront();  // stops and waits
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds to host:port (port 0 picks a free one). The port, or -1.
  int Bind(const std::string& host, int port);
  // Answers requests until Stop; call after a successful Bind.
  bool Run();
  // Run on a thread of its own (tests).
  void Start();
  // Safe from any thread.
  void Stop();

  struct Connection;

 private:
  void Accept();
  void Read(Connection& c);
  void Dispatch(Connection& c);
  void Close(int fd);
  void TakeBack();
  void Sweep();
  void Work();
  void Answer(Connection& c);

  ScoreService& service_;
  FrontLimits limits_;
  int listen_ = -1;
  int epoll_ = -1;
  int wake_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;

  // Owned by the loop thread, except a connection in a worker's hands.
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, int> perAddress_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Connection*> queue_;                    // heads ready to answer
  std::vector<std::pair<Connection*, bool>> done_;   // answered: keep open?
  std::vector<std::thread> workers_;
};

}  // namespace scoreserver

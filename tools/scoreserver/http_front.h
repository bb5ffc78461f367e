#pragma once
// The score server on the wire (cpp-httplib): one address, GET only, small
// requests, short time-outs.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "scoreserver/score_service.h"

namespace httplib {
class Server;
}

namespace scoreserver {

class HttpFront {
 public:
  explicit HttpFront(ScoreService& service);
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

 private:
  ScoreService& service_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
};

}  // namespace scoreserver

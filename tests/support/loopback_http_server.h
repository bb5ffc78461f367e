#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: serves canned replies by path
// and records the paths it was asked for. One connection at a time.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct CannedReply {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // extra lines such as "Location: /next"
  bool sendLength = true;            // false: no Content-Length, the body ends when the connection does
  bool silent = false;               // read the request, then never answer (time-out tests)
  bool hangAfterHead = false;        // send the status line and headers, then nothing more
  int byteDelayMs = 0;               // above 0: send the reply one byte at a time, this far apart
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();  // listens on an ephemeral port at once
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Paths without a reply get a 404.
  void Serve(const std::string& path, CannedReply reply);
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;  // http://127.0.0.1:<port><path>
  std::vector<std::string> RequestedPaths() const;

  // A loopback port with nobody listening on it.
  static int ClosedPort();

 private:
  void Run();
  void Handle(int client);

  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, CannedReply> replies_;
  std::vector<std::string> requested_;
  std::vector<int> heldOpen_;  // silent connections, closed when the server stops
};

}  // namespace testing_support

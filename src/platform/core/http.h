#pragma once
// HTTP GET with bounded time-outs: libcurl on the desktop, the browser's
// fetch in a web page (http_web.cpp).
#include <memory>
#include <string>

namespace plat {

struct HttpOptions {
  long connectTimeoutMs = 4000;  // a dead network must not freeze the game for long
  long totalTimeoutMs = 8000;
  std::string userAgent = "Drainfall";
};

struct HttpResult {
  bool ok = false;    // true only for a reply with a 2xx status
  long status = 0;    // HTTP status, 0 when no reply arrived
  std::string body;   // the reply text (also filled for error statuses)
  std::string error;  // why it failed, empty when ok
};

// Waits for the reply. A web page cannot wait: there it fails at once
// (HttpRequest works everywhere).
HttpResult HttpGet(const std::string& url, const HttpOptions& options = {});

// A GET that runs while the frames go on: a worker thread on the desktop,
// the browser's own fetch in a web page. Started by the constructor; the
// result is read once Done() says so.
class HttpRequest {
 public:
  explicit HttpRequest(const std::string& url, const HttpOptions& options = {});
  // Waits for a request still under way on the desktop (at most its
  // time-outs); a web page's request is left to end on its own.
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool Done() const;
  // Waits at most ms for the reply; true when it is there. A web page cannot
  // block, so there it only says Done().
  bool WaitFor(int ms);
  // The result once Done(); an empty failure before.
  HttpResult Result() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace plat

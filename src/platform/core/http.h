#pragma once
// HTTP GET with bounded time-outs (libcurl).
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

HttpResult HttpGet(const std::string& url, const HttpOptions& options = {});

}  // namespace plat

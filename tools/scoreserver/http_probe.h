#pragma once
// A bare HTTP/1.1 client on plain sockets for the load tool and the tests:
// one request per connection, like the game, with full control over what
// is sent and how slowly.
#include <string>

namespace scoreserver::probe {

struct Answer {
  bool ok = false;  // a status line came back
  int status = 0;
  std::string body;
  double seconds = 0;  // from connecting to the end of the reply
  std::string error;
};

// host is a numeric IPv4 address. from, when given, is the local address to
// send from (any 127.x.y.z works on loopback).
Answer Get(const std::string& host, int port, const std::string& target, double timeoutSeconds,
           const std::string& extraHeaders = "", const std::string& from = "");

// A connected socket, or -1.
int Connect(const std::string& host, int port, const std::string& from = "");

// Splits "http://host:port" into host and port; false when it is not that form.
bool SplitAddress(const std::string& address, std::string& host, int& port);

}  // namespace scoreserver::probe

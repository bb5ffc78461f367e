/*
 * Sends one GET over a fresh IPv4 socket and gathers the reply until the server closes the
 * connection. Get opens the socket through Connect, then one poll loop both writes the request and
 * reads the answer, so a refusal that arrives early is seen while the request is still going out.
 * Status and body are cut from the gathered bytes only after the loop.
 */
#include "scoreserver/http_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace scoreserver::probe {

int Connect(const std::string& host, int port, const std::string& from) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (!from.empty()) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The local port stays 0, so the kernel picks one and only the source address is fixed.
    if (inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      ::close(fd);
      return -1;
    }
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(uint16_t(port));
  if (inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

Answer Get(const std::string& host, int port, const std::string& target, double timeoutSeconds,
           const std::string& extraHeaders, const std::string& from) {
  using Clock = std::chrono::steady_clock;
  Answer a;
  const auto start = Clock::now();
  const auto deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  auto finish = [&](const std::string& error) {
    a.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    a.error = error;
    return a;
  };
  const int fd = Connect(host, port, from);
  if (fd < 0) return finish(std::string("cannot connect: ") + std::strerror(errno));
  const std::string request =
      "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + extraHeaders + "Connection: close\r\n\r\n";
  std::size_t sent = 0;
  std::string in;
  char buffer[16384];
  bool closed = false;
  while (!closed) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      ::close(fd);
      return finish("timed out");
    }
    // POLLOUT is asked for only while request bytes remain; an idle socket is nearly always
    // writable, and poll would otherwise return at once and spin.
    pollfd p{fd, short(POLLIN | (sent < request.size() ? POLLOUT : 0)), 0};
    if (::poll(&p, 1, int(left)) <= 0) continue;
    // A hang-up or error also goes to recv: it hands out what is still buffered, then returns 0 or
    // -1, which ends the loop.
    if (p.revents & POLLIN || p.revents & (POLLHUP | POLLERR)) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) in.append(buffer, std::size_t(n));
      else closed = true;  // the end, or a reset
    } else if (p.revents & POLLOUT) {
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n > 0) sent += std::size_t(n);
      // Refused halfway (a head too large): the reply may still be there.
      else if (n < 0 && errno != EAGAIN && errno != EINTR) sent = request.size();
    }
  }
  ::close(fd);
  // "HTTP/1.1 200" is exactly 12 characters, so past this check the three status digits at offset
  // 9 are there to read.
  if (in.rfind("HTTP/1.", 0) != 0 || in.size() < 12) return finish(in.empty() ? "closed without a reply" : "not HTTP");
  a.ok = true;
  a.status = std::atoi(in.c_str() + 9);
  const std::size_t body = in.find("\r\n\r\n");
  if (body != std::string::npos) a.body = in.substr(body + 4);
  return finish("");
}

bool SplitAddress(const std::string& address, std::string& host, int& port) {
  if (address.rfind("http://", 0) != 0) return false;
  const std::string rest = address.substr(7);
  const std::size_t colon = rest.find(':');
  if (colon == std::string::npos) {
    host = rest;
    port = 80;
    return !host.empty();
  }
  host = rest.substr(0, colon);
  port = std::atoi(rest.c_str() + colon + 1);
  return !host.empty() && port > 0 && port < 65536;
}

}  // namespace scoreserver::probe

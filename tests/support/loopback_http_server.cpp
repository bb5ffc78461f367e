/*
 * Answers HTTP requests on one background thread, which takes a connection, reads the request head
 * and looks the path up in a map of replies. The mutex guards that map and the request log, which
 * test threads also use. Stopping goes through a pipe: the destructor writes one byte that nobody
 * reads, so every later poll on it wakes at once. Connections meant to hang are kept open until
 * destruction.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {
namespace {

int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port = ntohs(addr.sin_port);
  return fd;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// One send may take only part of the data, hence the loop. Errors end it silently, so callers
// never learn that the client has gone.
void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL: a client that hangs up early must not kill the test with SIGPIPE.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = ListenOnLoopback(port_);
  // The destructor does not run when a constructor throws, so the listening socket is closed by
  // hand here.
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("pipe failed");
  }
  // Started last, because Run polls both descriptors straight away.
  thread_ = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  const char stop = 'x';
  (void)!::write(wakePipe_[1], &stop, 1);
  // Joining comes before the closes: the thread may still be using these descriptors, and
  // heldOpen_ has no lock of its own.
  thread_.join();
  for (int fd : heldOpen_) ::close(fd);
  ::close(listenFd_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

void LoopbackHttpServer::Serve(const std::string& path, CannedReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[path] = std::move(reply);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::RequestedPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requested_;
}

int LoopbackHttpServer::ClosedPort() {
  int port = 0;
  ::close(ListenOnLoopback(port));
  return port;
}

void LoopbackHttpServer::Run() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the listener, so a stop wins over a waiting client.
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) Handle(client);
    }
  }
}

// Owns the client socket: it is either closed at the end or handed to heldOpen_.
void LoopbackHttpServer::Handle(int client) {
  // Read the request head; a client that sends nothing for a while is dropped.
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd fds[2] = {{client, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    // The 5 s limit applies to each wait, not the whole request. After a break, whatever arrived
    // is still parsed; with no path found, an empty one is logged and looked up.
    if (::poll(fds, 2, 5000) <= 0 || fds[1].revents) break;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }

  // "GET /path HTTP/1.1"
  std::string path;
  const std::size_t start = request.find(' ');
  if (start != std::string::npos) {
    // "GET /a?x=1 HTTP/1.1" has spaces at 3 and 10, giving "/a?x=1": the query is part of the
    // lookup key.
    const std::size_t end = request.find(' ', start + 1);
    if (end != std::string::npos) path = request.substr(start + 1, end - start - 1);
  }

  CannedReply reply;
  bool known = false;
  {
    // The reply is copied out so that slow sending does not hold the lock. Logging comes before
    // answering, so a client that has its reply finds its path in RequestedPaths().
    std::lock_guard<std::mutex> lock(mutex_);
    requested_.push_back(path);
    auto it = replies_.find(path);
    if (it != replies_.end()) {
      reply = it->second;
      known = true;
    }
  }
  if (!known) {
    reply.status = 404;
    reply.body = "not here";
  }
  if (reply.silent) {
    heldOpen_.push_back(client);
    return;
  }

  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const std::string& line : reply.headers) head += line + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (reply.byteDelayMs > 0) {
    // A crawling server; the stop request still ends it at once.
    for (char c : head + reply.body) {
      SendAll(client, std::string(1, c));
      pollfd wake{wakePipe_[0], POLLIN, 0};
      // The poll doubles as the delay between bytes: at 20 ms, 150 bytes take about 3 s.
      if (::poll(&wake, 1, reply.byteDelayMs) > 0) break;
    }
  } else {
    SendAll(client, head);
    if (reply.hangAfterHead) {
      heldOpen_.push_back(client);
      return;
    }
    SendAll(client, reply.body);
  }
  ::shutdown(client, SHUT_WR);
  ::close(client);
}

}  // namespace testing_support

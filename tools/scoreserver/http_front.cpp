#include "scoreserver/http_front.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace scoreserver {

using Clock = std::chrono::steady_clock;

struct HttpFront::Connection {
  int fd = -1;
  std::string peer;     // the socket's address, for the per-address cap
  std::string address;  // the client's, for the service
  std::string in;       // bytes of the head(s) received so far
  Clock::time_point deadline;
  int served = 0;
  bool busy = false;  // with a worker
  // The request being answered.
  std::string method, target, version;
  bool keepAlive = false;
  std::vector<std::pair<std::string, std::string>> headers;
};

namespace {

constexpr const char* kScript = "/cgi/version.pl";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '%xx' and '+' decoded; a '%' not followed by two hex digits stays as it is.
std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

std::string Format(const Reply& reply, bool keepAlive, bool withBody = true) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + StatusText(reply.status) +
                    "\r\nContent-Type: " + reply.contentType +
                    "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                    "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: " +
                    (keepAlive ? "keep-alive" : "close") + "\r\n";
  if (reply.status == 405) out += "Allow: GET\r\n";
  out += "\r\n";
  if (withBody) out += reply.body;
  return out;
}

Reply Plain(int status, const std::string& text) { return Reply{status, "text/plain; charset=utf-8", "ERR " + text + "\n"}; }

// Best effort on a socket about to close: whatever fits goes, nothing waits.
void SendNow(int fd, const std::string& bytes) {
  [[maybe_unused]] ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// All of bytes within the time limit (the socket is non-blocking).
bool SendAll(int fd, std::string_view bytes, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(std::size_t(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, int(left));
  }
  return true;
}

std::string PeerAddress(const sockaddr_storage& a) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
  else if (a.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, text, sizeof text);
  return text;
}

// The head is complete when it holds an empty line; its size without it.
std::size_t HeadEnd(const std::string& in) {
  const std::size_t crlf = in.find("\r\n\r\n");
  const std::size_t lf = in.find("\n\n");
  if (crlf == std::string::npos && lf == std::string::npos) return std::string::npos;
  if (lf == std::string::npos || (crlf != std::string::npos && crlf < lf)) return crlf + 4;
  return lf + 2;
}

}  // namespace

Params ParseQuery(std::string_view query) {
  Params params;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    const std::string_view key = part.substr(0, eq);
    if (key.empty()) continue;
    params.emplace(Decode(key), eq == std::string_view::npos ? std::string() : Decode(part.substr(eq + 1)));
  }
  return params;
}

HttpFront::HttpFront(ScoreService& service, const FrontLimits& limits) : service_(service), limits_(limits) {
  if (limits_.workers <= 0) limits_.workers = std::max(4, int(std::thread::hardware_concurrency()) * 2);
  // Made here and kept to the end, so Stop can always wake the loop.
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HttpFront::~HttpFront() {
  Stop();
  if (listen_ >= 0) ::close(listen_);
  if (epoll_ >= 0) ::close(epoll_);
  if (wake_ >= 0) ::close(wake_);
}

int HttpFront::Bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 1024) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return -1;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  if (listen_ >= 0) ::close(listen_);
  listen_ = fd;
  return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                     : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

bool HttpFront::Run() {
  if (listen_ < 0 || epoll_ < 0 || wake_ < 0) return false;
  // Past the descriptor limit accept fails and the loop would spin: stay
  // below it, leaving room for database connections and files.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    limits_.maxConnections = std::min<long long>(limits_.maxConnections, std::max<long long>(16, (long long)files.rlim_cur - 64));
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = listen_;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &e);
  e.data.fd = wake_;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &e);
  for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { Work(); });
  running_ = true;

  auto lastSweep = Clock::now();
  epoll_event events[256];
  while (!stopping_) {
    const int n = ::epoll_wait(epoll_, events, 256, 100);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listen_) {
        Accept();
      } else if (fd == wake_) {
        uint64_t count = 0;
        [[maybe_unused]] ssize_t r = ::read(wake_, &count, sizeof count);
        TakeBack();
      } else if (auto it = connections_.find(fd); it != connections_.end() && !it->second->busy) {
        Read(*it->second);
      }
    }
    if (Clock::now() - lastSweep > std::chrono::milliseconds(100)) {
      Sweep();
      lastSweep = Clock::now();
    }
  }

  {
    std::lock_guard lock(mutex_);
    work_.notify_all();
  }
  for (std::thread& w : workers_) w.join();
  workers_.clear();
  queue_.clear();
  done_.clear();
  for (auto& [fd, c] : connections_) ::close(fd);
  connections_.clear();
  perAddress_.clear();
  running_ = false;
  return true;
}

void HttpFront::Start() {
  finished_ = false;
  stopping_ = false;
  thread_ = std::thread([this] {
    Run();
    finished_ = true;
  });
  // A stop that came before the loop began would be lost.
  while (!running_ && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpFront::Stop() {
  stopping_ = true;
  if (wake_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
}

void HttpFront::Accept() {
  while (true) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors: the sweep frees some; the pending ones wait in
      // the backlog meanwhile.
      return;
    }
    const std::string peer = PeerAddress(from);
    int& mine = perAddress_[peer];
    if (int(connections_.size()) >= limits_.maxConnections || mine >= limits_.maxPerAddress) {
      if (mine == 0) perAddress_.erase(peer);
      SendNow(fd, Format(Plain(503, "too many connections"), false));
      ::close(fd);
      continue;
    }
    ++mine;
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->peer = peer;
    c->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(limits_.headSeconds));
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
    connections_.emplace(fd, std::move(c));
  }
}

void HttpFront::Read(Connection& c) {
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      c.in.append(buffer, std::size_t(n));
      // Nothing beyond one head is kept: a head that grows past the limit
      // ends the connection however it goes on.
      if (c.in.size() > limits_.maxHeadBytes && HeadEnd(c.in) == std::string::npos) {
        SendNow(c.fd, Format(Plain(431, "request head too large"), false));
        return Close(c.fd);
      }
      if (HeadEnd(c.in) != std::string::npos) break;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0 && errno == EINTR) continue;
    return Close(c.fd);  // closed by the client, or broken
  }
  Dispatch(c);
}

// A whole head is in: checks what the loop can check cheaply, then hands the
// connection to a worker.
void HttpFront::Dispatch(Connection& c) {
  const std::size_t end = HeadEnd(c.in);
  if (end > limits_.maxHeadBytes) {
    SendNow(c.fd, Format(Plain(431, "request head too large"), false));
    return Close(c.fd);
  }
  std::string_view head(c.in.data(), end);
  std::vector<std::string_view> lines;
  while (!head.empty()) {
    const std::size_t nl = head.find('\n');
    std::string_view line = head.substr(0, nl);
    head.remove_prefix(nl == std::string_view::npos ? head.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      if (lines.empty()) continue;  // stray empty lines before a request are allowed
      break;
    }
    lines.push_back(line);
  }
  auto refuse = [&](int status, const char* why) {
    SendNow(c.fd, Format(Plain(status, why), false));
    Close(c.fd);
  };
  if (lines.empty()) return refuse(400, "empty request");
  if (int(lines.size()) - 1 > limits_.maxHeaders) return refuse(431, "too many headers");

  const std::string_view requestLine = lines[0];
  const std::size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
  if (s1 == std::string_view::npos || s2 == s1) return refuse(400, "bad request line");
  c.method = requestLine.substr(0, s1);
  c.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
  c.version = requestLine.substr(s2 + 1);
  if (c.version != "HTTP/1.1" && c.version != "HTTP/1.0") return refuse(400, "bad HTTP version");
  c.headers.clear();
  std::string connection, forwarded;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    if (colon == std::string_view::npos || colon == 0) return refuse(400, "bad header");
    std::string name = Lower(lines[i].substr(0, colon));
    const std::string_view value = Trim(lines[i].substr(colon + 1));
    // No request of ours has a body; one that claims a body is not ours.
    if (name == "transfer-encoding" || (name == "content-length" && value != "0"))
      return refuse(413, "requests carry no body");
    if (name == "connection") connection = Lower(value);
    if (name == "x-forwarded-for") forwarded = value;
    c.headers.emplace_back(std::move(name), std::string(value));
  }
  c.keepAlive = c.version == "HTTP/1.1" ? connection.find("close") == std::string::npos
                                        : connection.find("keep-alive") != std::string::npos;
  if (++c.served >= limits_.maxRequestsPerConnection) c.keepAlive = false;
  c.address = c.peer;
  if (limits_.trustForwardedFor && !forwarded.empty()) {
    const std::size_t comma = forwarded.rfind(',');
    c.address = std::string(Trim(std::string_view(forwarded).substr(comma == std::string::npos ? 0 : comma + 1)));
  }
  c.in.erase(0, end);  // a pipelined next request stays

  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  c.busy = true;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&c);
  }
  work_.notify_one();
}

void HttpFront::Close(int fd) {
  auto it = connections_.find(fd);
  if (it == connections_.end()) return;
  auto count = perAddress_.find(it->second->peer);
  if (count != perAddress_.end() && --count->second <= 0) perAddress_.erase(count);
  ::close(fd);
  connections_.erase(it);
}

// Connections coming back from the workers: closed, or waiting for the next
// request with a fresh deadline.
void HttpFront::TakeBack() {
  std::vector<std::pair<Connection*, bool>> back;
  {
    std::lock_guard lock(mutex_);
    back.swap(done_);
  }
  for (auto [c, keep] : back) {
    c->busy = false;
    if (!keep) {
      Close(c->fd);
      continue;
    }
    c->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(limits_.headSeconds));
    if (HeadEnd(c->in) != std::string::npos) {
      Dispatch(*c);
      continue;
    }
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.fd = c->fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c->fd, &e);
  }
}

// A head that did not arrive in time ends its connection, however many
// bytes trickled in meanwhile.
void HttpFront::Sweep() {
  const auto now = Clock::now();
  std::vector<int> late;
  for (const auto& [fd, c] : connections_)
    if (!c->busy && c->deadline < now) late.push_back(fd);
  for (int fd : late) {
    if (!connections_[fd]->in.empty()) SendNow(fd, Format(Plain(408, "request head too slow"), false));
    Close(fd);
  }
}

void HttpFront::Work() {
  while (true) {
    Connection* c = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      c = queue_.front();
      queue_.pop_front();
    }
    Answer(*c);
  }
}

void HttpFront::Answer(Connection& c) {
  Reply reply;
  std::string_view target = c.target;
  // The absolute form ("http://host/path") names the same path.
  if (target.rfind("http://", 0) == 0) {
    const std::size_t slash = target.find('/', 7);
    target = slash == std::string_view::npos ? "/" : target.substr(slash);
  }
  const std::size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  const std::string_view query = question == std::string_view::npos ? "" : target.substr(question + 1);
  const bool head = c.method == "HEAD";
  try {
    if (c.method != "GET" && !head) reply = Plain(405, "only GET is served");
    else if (path == kScript) reply = service_.Handle(ParseQuery(query), c.address);
    else if (path == "/healthz") reply = service_.Health();
    else reply = Plain(404, "not found");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scoreserver: request failed: %s\n", e.what());
    reply = Plain(500, "server error");
  }
  const bool sent = SendAll(c.fd, Format(reply, c.keepAlive, !head), limits_.writeSeconds);
  {
    std::lock_guard lock(mutex_);
    done_.emplace_back(&c, sent && c.keepAlive && !stopping_);
  }
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
}

}  // namespace scoreserver

#include "scoreserver/http_front.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace scoreserver {

using Clock = std::chrono::steady_clock;

struct HttpFront::Connection {
  enum State { Reading, Busy, Writing };
  int fd = -1;
  State state = Reading;
  unsigned watched = 0;        // the epoll events it is registered for, 0: none
  std::string peer;            // the socket's address, for the per-address cap
  std::string address;         // the client's, for the service
  bool metricsOnly = false;    // accepted on the --metrics-bind address
  bool viaProxy = false;       // came with a forwarding header
  std::string in;              // bytes of the head(s) received so far
  Clock::time_point deadline;  // for the head (Reading) or the whole reply (Writing)
  int served = 0;
  // The request being answered.
  std::string method, target, version;
  bool keepAlive = false;
  Clock::time_point started;  // the head was complete
  std::string out;            // the reply's bytes not yet written
  std::size_t outAt = 0;
  bool broken = false;
  int status = 0;
  std::string path, request;  // /metrics labels
  std::string origin;         // the page's origin (Origin), "" without one or with two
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
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

std::string Format(const Reply& reply, bool keepAlive, bool withBody = true, const char* allow = "GET, HEAD",
                   const std::string& extraHeaders = "") {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + StatusText(reply.status) +
                    "\r\nContent-Type: " + reply.contentType +
                    "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                    "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: " +
                    (keepAlive ? "keep-alive" : "close") + "\r\n";
  if (reply.status == 405) out += std::string("Allow: ") + allow + "\r\n";
  out += extraHeaders;
  out += "\r\n";
  if (withBody) out += reply.body;
  return out;
}

Reply Plain(int status, const std::string& text) {
  return Reply{status, "text/plain; charset=utf-8", "ERR " + text + "\n"};
}

// Best effort on a socket about to close: whatever fits goes, nothing waits.
void SendNow(int fd, const std::string& bytes) {
  [[maybe_unused]] ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The socket's address in text; an IPv4 client of an IPv6 socket
// ("::ffff:192.0.2.7") as plain IPv4.
std::string PeerAddress(const sockaddr_storage& a) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
  else if (a.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, text, sizeof text);
  const auto parsed = ParseIp(text);
  return parsed ? ToText(*parsed) : std::string(text);
}

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int ListenOn(const std::string& host, int port, int* bound) {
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
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *bound = address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port);
  return fd;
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
  spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

HttpFront::~HttpFront() {
  Stop();
  if (listen_ >= 0) ::close(listen_);
  if (metricsListen_ >= 0) ::close(metricsListen_);
  if (epoll_ >= 0) ::close(epoll_);
  if (wake_ >= 0) ::close(wake_);
  if (spare_ >= 0) ::close(spare_);
}

int HttpFront::Bind(const std::string& host, int port) {
  int bound = -1;
  const int fd = ListenOn(host, port, &bound);
  if (fd < 0) return -1;
  if (listen_ >= 0) ::close(listen_);
  listen_ = fd;
  return bound;
}

int HttpFront::BindMetrics(const std::string& host, int port) {
  int bound = -1;
  const int fd = ListenOn(host, port, &bound);
  if (fd < 0) return -1;
  if (metricsListen_ >= 0) ::close(metricsListen_);
  metricsListen_ = fd;
  return bound;
}

namespace {

void Watch(int epoll, HttpFront::Connection& c, unsigned events);

}  // namespace

bool HttpFront::Run() {
  if (listen_ < 0 || epoll_ < 0 || wake_ < 0) return false;
  // Past the descriptor limit accept fails: stay below it, leaving room
  // for the database connections, the database files and the log.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    limits_.maxConnections = int(std::min<long long>(
        limits_.maxConnections, std::max<long long>(8, (long long)files.rlim_cur - limits_.reservedDescriptors - 16)));
  epoll_event e{};
  e.events = EPOLLIN;
  for (int fd : {listen_, metricsListen_, wake_}) {
    if (fd < 0) continue;
    e.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
  }
  for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { Work(); });
  running_ = true;

  bool drainStarted = false;
  auto lastSweep = Clock::now();
  epoll_event events[256];
  while (true) {
    const int n = ::epoll_wait(epoll_, events, 256, 50);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listen_ || fd == metricsListen_) {
        Accept(fd);
      } else if (fd == wake_) {
        uint64_t count = 0;
        [[maybe_unused]] ssize_t r = ::read(wake_, &count, sizeof count);
        TakeBack();
      } else if (auto it = connections_.find(fd); it != connections_.end()) {
        Connection& c = *it->second;
        if (c.state == Connection::Reading) Read(c);
        else if (c.state == Connection::Writing) Write(c);
      }
    }
    const double now = Seconds(Clock::now());
    if (acceptPausedUntil_ > 0 && now >= acceptPausedUntil_ && listen_ >= 0) {
      acceptPausedUntil_ = 0;
      e.events = EPOLLIN;
      e.data.fd = listen_;
      ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listen_, &e);
    }
    if (draining_ && !drainStarted) {
      drainStarted = true;
      BeginDrain();
    }
    if (drainStarted || Clock::now() - lastSweep > std::chrono::milliseconds(100)) {
      Sweep();
      lastSweep = Clock::now();
    }
    if (drainStarted) {
      std::size_t inFlight = 0;
      {
        std::lock_guard lock(mutex_);
        inFlight = queue_.size() + done_.size();
      }
      if ((connections_.empty() && inFlight == 0) || now >= drainDeadline_) break;
    }
  }

  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    work_.notify_all();
  }
  for (std::thread& w : workers_) w.join();
  workers_.clear();
  // Past the drain limit: whatever is left gets a last word and is closed.
  int cut = 0;
  for (Connection* c : queue_) {
    SendNow(c->fd, Format(Plain(503, "server stopping"), false));
    ++cut;
  }
  queue_.clear();
  for (Connection* c : done_)
    if (c->outAt < c->out.size()) SendNow(c->fd, c->out.substr(c->outAt));
  done_.clear();
  for (auto& [fd, c] : connections_) {
    if (c->state == Connection::Writing || !c->in.empty()) ++cut;
    ::close(fd);
  }
  connections_.clear();
  perAddress_.clear();
  open_ = 0;
  if (drainStarted) {
    if (cut)
      LogLine(LogLevel::Warning, "stopped after " + std::to_string(int(limits_.drainSeconds)) +
                                     " s: " + std::to_string(cut) + " requests cut");
    else LogLine(LogLevel::Info, "stopped: every request received was answered");
  }
  running_ = false;
  return true;
}

void HttpFront::Start() {
  finished_ = false;
  draining_ = false;
  stopping_ = false;
  thread_ = std::thread([this] {
    Run();
    finished_ = true;
  });
  // A stop that came before the loop began would be lost.
  while (!running_ && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpFront::Stop() {
  draining_ = true;
  if (wake_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
}

// No new connections: the ones already waiting in the backlog are taken
// first (their clients have sent their requests), then the listeners close.
void HttpFront::BeginDrain() {
  if (listen_ >= 0) {
    acceptPausedUntil_ = 0;
    Accept(listen_);
  }
  for (int* fd : {&listen_, &metricsListen_}) {
    if (*fd < 0) continue;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, *fd, nullptr);
    ::close(*fd);
    *fd = -1;
  }
  drainDeadline_ = Seconds(After(limits_.drainSeconds));
  int busy = 0;
  for (const auto& [fd, c] : connections_) busy += c->state != Connection::Reading || !c->in.empty();
  LogLine(LogLevel::Info, "stopping: no new connections; " + std::to_string(busy) + " requests in flight, " +
                              std::to_string(connections_.size()) + " connections open; waiting up to " +
                              std::to_string(int(limits_.drainSeconds)) + " s");
}

namespace {

void Watch(int epoll, HttpFront::Connection& c, unsigned events) {
  if (events == c.watched) return;
  epoll_event e{};
  e.events = events;
  e.data.fd = c.fd;
  if (events == 0) ::epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
  else ::epoll_ctl(epoll, c.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.fd, &e);
  c.watched = events;
}

}  // namespace

void HttpFront::Accept(int listener) {
  while (acceptPausedUntil_ == 0 || listener != listen_) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors (something besides our connections holds
        // them): one waiting client hears so through the spare descriptor,
        // and accepting pauses briefly instead of spinning on the backlog.
        ++acceptErrors_;
        if (spare_ >= 0) {
          ::close(spare_);
          const int refused = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
          if (refused >= 0) {
            SendNow(refused, Format(Plain(503, "server busy"), false));
            ::close(refused);
          }
          spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
        const double now = Seconds(Clock::now());
        if (listener == listen_) {
          acceptPausedUntil_ = now + 0.1;
          epoll_event e{};
          e.events = 0;
          e.data.fd = listen_;
          ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listen_, &e);
        }
        if (now - lastDescriptorLog_ >= 10) {
          lastDescriptorLog_ = now;
          LogLine(LogLevel::Error, std::string("cannot accept: ") + std::strerror(errno) + " (" +
                                       std::to_string(connections_.size()) +
                                       " connections open); raise LimitNOFILE or lower --db-connections");
        }
      }
      return;
    }
    const std::string peer = PeerAddress(from);
    int& mine = perAddress_[peer];
    if (int(connections_.size()) >= limits_.maxConnections || mine >= limits_.maxPerAddress) {
      if (mine == 0) perAddress_.erase(peer);
      SendNow(fd, Format(Plain(503, "too many connections"), false));
      ::close(fd);
      Count("-", "", 503, 0);
      if (AccessLogOn()) LogLine(LogLevel::Info, peer + " - - 503 0.0 ms (too many connections)");
      continue;
    }
    ++mine;
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->peer = peer;
    c->address = peer;
    c->metricsOnly = listener == metricsListen_;
    c->deadline = After(limits_.headSeconds);
    Watch(epoll_, *c, EPOLLIN | EPOLLRDHUP);
    connections_.emplace(fd, std::move(c));
    open_ = int(connections_.size());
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
      if (c.in.size() > limits_.maxHeadBytes && HeadEnd(c.in) == std::string::npos)
        return Refuse(c, 431, "request head too large");
      if (HeadEnd(c.in) != std::string::npos) break;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0 && errno == EINTR) continue;
    return Close(c.fd);  // closed by the client, or broken
  }
  Dispatch(c);
}

void HttpFront::Refuse(Connection& c, int status, const char* why) {
  SendNow(c.fd, Format(Plain(status, why), false));
  Count("-", "", status, 0);
  if (AccessLogOn()) LogLine(LogLevel::Info, c.peer + " - - " + std::to_string(status) + " 0.0 ms (" + why + ")");
  Close(c.fd);
}

// A whole head is in: checks what the loop can check cheaply, then hands the
// connection to a worker.
void HttpFront::Dispatch(Connection& c) {
  const std::size_t end = HeadEnd(c.in);
  if (end > limits_.maxHeadBytes) return Refuse(c, 431, "request head too large");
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
  if (lines.empty()) return Refuse(c, 400, "empty request");
  if (int(lines.size()) - 1 > limits_.maxHeaders) return Refuse(c, 431, "too many headers");

  const std::string_view requestLine = lines[0];
  const std::size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
  if (s1 == std::string_view::npos || s2 == s1) return Refuse(c, 400, "bad request line");
  c.method = requestLine.substr(0, s1);
  c.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
  c.version = requestLine.substr(s2 + 1);
  if (c.version != "HTTP/1.1" && c.version != "HTTP/1.0") return Refuse(c, 400, "bad HTTP version");
  std::string connection;
  std::vector<std::string> forwarded;
  c.viaProxy = false;
  c.origin.clear();
  int origins = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(c, 400, "bad header");
    const std::string name = Lower(lines[i].substr(0, colon));
    const std::string_view value = Trim(lines[i].substr(colon + 1));
    // No request of ours has a body; one that claims a body is not ours.
    if (name == "transfer-encoding" || (name == "content-length" && value != "0"))
      return Refuse(c, 413, "requests carry no body");
    if (name == "connection") connection = Lower(value);
    if (name == "origin" && ++origins == 1) c.origin = value;
    if (name == "x-forwarded-for") forwarded.emplace_back(value);
    if (name == "x-forwarded-for" || name == "forwarded" || name == "x-real-ip") c.viaProxy = true;
  }
  if (origins > 1) c.origin.clear();  // which page asks is unclear: none is allowed
  c.keepAlive = c.version == "HTTP/1.1" ? connection.find("close") == std::string::npos
                                        : connection.find("keep-alive") != std::string::npos;
  if (++c.served >= limits_.maxRequestsPerConnection || draining_) c.keepAlive = false;
  // Only a trusted proxy's connection names the client, and what it names
  // must be an address.
  const auto client = ClientAddress(c.peer, forwarded, limits_.trustedProxies);
  if (!client) return Refuse(c, 400, "bad X-Forwarded-For");
  c.address = *client;
  c.in.erase(0, end);  // a pipelined next request stays

  Watch(epoll_, c, 0);
  c.state = Connection::Busy;
  c.started = Clock::now();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&c);
    queued_ = int(queue_.size());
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
  open_ = int(connections_.size());
}

// Connections coming back from the workers: a reply still to write, closed,
// or waiting for the next request with a fresh deadline.
void HttpFront::TakeBack() {
  std::vector<Connection*> back;
  {
    std::lock_guard lock(mutex_);
    back.swap(done_);
  }
  for (Connection* c : back) {
    if (c->outAt < c->out.size() && !c->broken) {
      // The client does not read as fast as we answer: the loop writes the
      // rest as it reads, and reads nothing more meanwhile (one reply
      // queued per connection at most).
      c->state = Connection::Writing;
      ++writing_;
      Watch(epoll_, *c, EPOLLOUT);
      continue;
    }
    Finished(*c);
  }
}

void HttpFront::Write(Connection& c) {
  while (c.outAt < c.out.size()) {
    const ssize_t n = ::send(c.fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.outAt += std::size_t(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0 && errno == EINTR) continue;
    c.broken = true;
    break;
  }
  --writing_;
  LogRequest(c, c.status, Since(c.started), c.broken ? " (client went away)" : " (written as the client read)");
  if (c.broken) ++repliesCut_;
  c.state = Connection::Busy;  // for Finished
  Finished(c);
}

// A reply fully handed over (or given up): the connection waits for its
// next request, or closes.
void HttpFront::Finished(Connection& c) {
  c.out.clear();
  c.outAt = 0;
  if (c.broken || !c.keepAlive || draining_) return Close(c.fd);
  c.state = Connection::Reading;
  c.deadline = After(limits_.headSeconds);
  if (HeadEnd(c.in) != std::string::npos) return Dispatch(c);
  Watch(epoll_, c, EPOLLIN | EPOLLRDHUP);
}

// A head that did not arrive in time ends its connection, however many
// bytes trickled in meanwhile; so does a reply the client did not take in
// time. While stopping, connections between requests close.
void HttpFront::Sweep() {
  const auto now = Clock::now();
  const double drainStart = drainDeadline_ - limits_.drainSeconds;
  std::vector<int> late, slow, idle;
  for (const auto& [fd, c] : connections_) {
    if (c->state == Connection::Reading) {
      if (c->deadline < now) late.push_back(fd);
      // Stopping: a kept connection with nothing asked is closed; a new one
      // gets a second to send its request.
      else if (draining_ && c->in.empty() && (c->served > 0 || Seconds(now) - drainStart > 1)) idle.push_back(fd);
    } else if (c->state == Connection::Writing && c->deadline < now) {
      slow.push_back(fd);
    }
  }
  for (int fd : late) {
    Connection& c = *connections_[fd];
    if (!c.in.empty()) {
      SendNow(fd, Format(Plain(408, "request head too slow"), false));
      Count("-", "", 408, 0);
      if (AccessLogOn()) LogLine(LogLevel::Info, c.peer + " - - 408 (request head too slow)");
    }
    Close(fd);
  }
  for (int fd : idle) Close(fd);
  for (int fd : slow) {
    Connection& c = *connections_[fd];
    --writing_;
    ++repliesCut_;
    LogRequest(c, c.status, Since(c.started),
               (" (cut: the client took " + std::to_string(c.outAt) + " of " + std::to_string(c.out.size()) +
                " bytes in " + std::to_string(int(limits_.writeSeconds)) + " s)")
                   .c_str());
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
      queued_ = int(queue_.size());
    }
    ++busyWorkers_;
    Answer(*c);
    --busyWorkers_;
  }
}

void HttpFront::Answer(Connection& c) {
  Reply reply;
  const char* allow = "GET, HEAD";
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
  // /metrics on the main port: to loopback clients only, never through a
  // proxy (a proxy on this machine connects from loopback too).
  const auto peer = ParseIp(c.peer);
  const bool metricsHere = c.metricsOnly || (metricsListen_ < 0 && !c.viaProxy && peer && IsLoopback(*peer) &&
                                             !InAny(limits_.trustedProxies, *peer));
  c.path = path == kScript || path == "/healthz" || path == "/metrics" ? std::string(path) : "other";
  c.request = "";
  // A page from an allowed origin may read the reply; the origin is only
  // ever one of the list, never whatever a request names.
  std::string extra;
  bool allowedOrigin = false;
  if (!limits_.allowedOrigins.empty() && !c.metricsOnly) {
    extra = "Vary: Origin\r\n";
    for (const auto& o : limits_.allowedOrigins)
      if (!c.origin.empty() && o == c.origin) allowedOrigin = true;
    if (allowedOrigin) extra += "Access-Control-Allow-Origin: " + c.origin + "\r\n";
  }
  try {
    if (Since(c.started) > limits_.queueSeconds) {
      // Waited too long for a worker (the database is slow): say so rather
      // than answer later still.
      reply = Plain(503, "server busy, try again later");
    } else if (c.method == "OPTIONS" && allowedOrigin) {
      // A browser's question before a request it may not send unasked.
      reply = Reply{204, "text/plain; charset=utf-8", ""};
      extra += "Access-Control-Allow-Methods: GET, HEAD\r\nAccess-Control-Max-Age: 600\r\n";
    } else if (c.method != "GET" && !head) {
      reply = Plain(405, "only GET is served");
    } else if (c.metricsOnly && path != "/metrics" && path != "/healthz") {
      reply = Plain(404, "only /metrics and /healthz here");
    } else if (path == kScript) {
      const Params params = ParseQuery(query);
      const RequestKind kind = Classify(params);
      c.request = KindName(kind);
      // A token or a score changes the database: only GET does that, so a
      // HEAD (a link checker, a prefetch) never stores anything.
      if (head && (kind == RequestKind::Version || kind == RequestKind::Submit)) {
        reply = Plain(405, "only GET asks for a token or sends a score");
        allow = "GET";
      } else {
        reply = service_.Handle(params, c.address);
      }
    } else if (path == "/healthz") {
      reply = service_.Health();
    } else if (path == "/metrics" && metricsHere) {
      reply = Reply{200, "text/plain; version=0.0.4; charset=utf-8", Metrics()};
    } else if (auto file = limits_.webRoot ? limits_.webRoot->Find(path) : std::nullopt) {
      reply = Reply{200, std::move(file->contentType), std::move(file->body)};
    } else {
      reply = Plain(404, "not found");
    }
  } catch (const std::exception& e) {
    LogLine(LogLevel::Error, std::string("request failed: ") + e.what());
    reply = Plain(500, "server error");
  }
  c.status = reply.status;
  // Counted before the reply goes out, so a client that asks /metrics next
  // always finds its request there.
  Count(c.path, c.request, c.status, Since(c.started));
  c.out = Format(reply, c.keepAlive && !draining_, !head && reply.status != 204, allow, extra);
  c.outAt = 0;
  c.broken = false;
  c.deadline = After(limits_.writeSeconds);
  // Whatever the socket takes at once goes now; the rest (a client that
  // does not read) goes back to the loop, and this worker moves on.
  while (c.outAt < c.out.size()) {
    const ssize_t n = ::send(c.fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.outAt += std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    c.broken = true;
    break;
  }
  if (c.outAt == c.out.size() || c.broken)
    LogRequest(c, c.status, Since(c.started), c.broken ? " (client went away)" : "");
  {
    std::lock_guard lock(mutex_);
    done_.push_back(&c);
  }
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
}

void HttpFront::Count(const std::string& path, const std::string& request, int status, double seconds) {
  latency_.Observe(seconds);
  std::lock_guard lock(countMutex_);
  ++requests_[{path, request, status}];
}

void HttpFront::LogRequest(const Connection& c, int status, double seconds, const char* note) {
  if (!AccessLogOn()) return;
  char tail[96];
  std::snprintf(tail, sizeof tail, " %d %.1f ms", status, seconds * 1000);
  std::string line = c.address;
  if (c.address != c.peer) line += " via " + c.peer;
  line += " " + LogSafe(c.method, 16) + " " + LogSafe(TargetForLog(c.target)) + tail + note;
  LogLine(LogLevel::Info, line);
}

std::string HttpFront::Metrics() {
  std::string out;
  auto family = [&](const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
  };
  auto value = [&](const std::string& name, double v) {
    char text[64];
    std::snprintf(text, sizeof text, " %.17g\n", v);
    out += name + text;
  };
  family("scoreserver_requests_total", "counter",
         "Requests answered, by path, request (version, submit, table on the script) and status.");
  {
    std::lock_guard lock(countMutex_);
    for (const auto& [key, n] : requests_) {
      const auto& [path, request, status] = key;
      value("scoreserver_requests_total{path=\"" + path + "\",request=\"" + request + "\",status=\"" +
                std::to_string(status) + "\"}",
            double(n));
    }
  }
  family("scoreserver_request_duration_seconds", "histogram",
         "From a whole request head to its reply ready to send (the log line has the time to the last byte).");
  out += latency_.Render("scoreserver_request_duration_seconds");
  const ServiceStats& s = service_.Stats();
  family("scoreserver_tokens_issued_total", "counter", "Tokens handed out by version queries.");
  value("scoreserver_tokens_issued_total", double(s.tokensIssued));
  family("scoreserver_tokens_redeemed_total", "counter", "Tokens used by a stored score.");
  value("scoreserver_tokens_redeemed_total", double(s.tokensRedeemed));
  family("scoreserver_tokens_spent_total", "counter", "Tokens used up by a record with a wrong key.");
  value("scoreserver_tokens_spent_total", double(s.tokensSpent));
  family("scoreserver_tokens_rate_limited_total", "counter", "Version queries refused with 429.");
  value("scoreserver_tokens_rate_limited_total", double(s.tokensRateLimited));
  const StoreStats& db = service_.Store().Stats();
  family("scoreserver_database_errors_total", "counter", "Database statements or connections that failed.");
  value("scoreserver_database_errors_total", double(db.errors));
  family("scoreserver_database_up", "gauge", "1 while the database answers.");
  value("scoreserver_database_up", double(db.up));
  family("scoreserver_db_pool_connections", "gauge", "Database connections the pool holds.");
  value("scoreserver_db_pool_connections", double(db.poolSize));
  family("scoreserver_db_pool_in_use", "gauge", "Of them, lent to a request now.");
  value("scoreserver_db_pool_in_use", double(db.poolInUse));
  family("scoreserver_db_pool_timeouts_total", "counter", "Requests that found no free database connection in time.");
  value("scoreserver_db_pool_timeouts_total", double(db.poolTimeouts));
  family("scoreserver_open_connections", "gauge", "Client connections open.");
  value("scoreserver_open_connections", double(open_));
  family("scoreserver_replies_waiting_for_client", "gauge", "Replies the client has not read yet.");
  value("scoreserver_replies_waiting_for_client", double(writing_));
  family("scoreserver_replies_cut_total", "counter", "Replies not taken in time, or the client went away.");
  value("scoreserver_replies_cut_total", double(repliesCut_));
  family("scoreserver_requests_queued", "gauge", "Requests waiting for a worker.");
  value("scoreserver_requests_queued", double(queued_));
  family("scoreserver_workers_busy", "gauge", "Workers answering a request now.");
  value("scoreserver_workers_busy", double(busyWorkers_));
  family("scoreserver_workers", "gauge", "Workers (--workers).");
  value("scoreserver_workers", double(limits_.workers));
  family("scoreserver_accept_errors_total", "counter", "Connections that could not be accepted (out of descriptors).");
  value("scoreserver_accept_errors_total", double(acceptErrors_));
  return out;
}

std::string CleanOrigin(std::string_view origin) {
  std::size_t host;
  if (origin.rfind("http://", 0) == 0) host = 7;
  else if (origin.rfind("https://", 0) == 0) host = 8;
  else return "";
  const std::string_view rest = origin.substr(host);
  if (rest.empty()) return "";
  // A browser names the host in lower case, an IPv6 one in brackets, and the
  // port only when it is not the scheme's own; no path, no user.
  std::size_t i = 0;
  if (rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos || close == 1) return "";
    for (char c : rest.substr(1, close - 1))
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.')) return "";
    i = close + 1;
  } else {
    while (i < rest.size() && ((rest[i] >= 'a' && rest[i] <= 'z') || (rest[i] >= '0' && rest[i] <= '9') ||
                               rest[i] == '-' || rest[i] == '.'))
      ++i;
    if (i == 0) return "";
  }
  if (i < rest.size()) {
    if (rest[i] != ':' || i + 1 == rest.size() || rest.size() - i - 1 > 5) return "";
    for (char c : rest.substr(i + 1))
      if (c < '0' || c > '9') return "";
  }
  return std::string(origin);
}

}  // namespace scoreserver

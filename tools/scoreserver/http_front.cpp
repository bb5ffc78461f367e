#include "scoreserver/http_front.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace scoreserver {

HttpFront::HttpFront(ScoreService& service) : service_(service), server_(std::make_unique<httplib::Server>()) {
  httplib::Server& s = *server_;
  // A request is one short line of query text: anything bigger or slower is
  // not the game and is not waited for.
  s.set_payload_max_length(4096);
  s.set_read_timeout(5, 0);
  s.set_write_timeout(5, 0);
  s.set_keep_alive_timeout(5);
  s.set_keep_alive_max_count(20);
  s.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
  s.Get(R"(/cgi/version\.pl)", [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    try {
      reply = service_.Handle(Params(req.params.begin(), req.params.end()));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "scoreserver: request failed: %s\n", e.what());
      reply = Reply{500, "text/plain; charset=utf-8", "ERR server error\n"};
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  });
}

HttpFront::~HttpFront() { Stop(); }

int HttpFront::Bind(const std::string& host, int port) {
  if (port == 0) return server_->bind_to_any_port(host);
  return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpFront::Run() { return server_->listen_after_bind(); }

void HttpFront::Start() {
  finished_ = false;
  thread_ = std::thread([this] {
    Run();
    finished_ = true;
  });
  // A stop that came before the listening loop began would be lost.
  while (!server_->is_running() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpFront::Stop() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace scoreserver

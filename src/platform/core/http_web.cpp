// HTTP in a web page: the browser's fetch through emscripten_fetch. The page
// may not block, so every request runs while the frames go on.
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/core/http.h"

namespace plat {
namespace {

// Score lists and links are small; a larger reply is not one of ours.
constexpr std::size_t kMaxBody = 1024 * 1024;

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpOptions&) {
  HttpResult result;
  result.error = "a web page cannot wait for " + url;
  return result;
}

// Shared by the request and the fetch's callbacks: a request dropped before
// its reply leaves the state to the callback, which frees it (the browser
// ends every fetch, at the latest at its time-out).
struct HttpRequest::State {
  bool done = false;
  HttpResult result;
};

namespace {

void Finish(emscripten_fetch_t* fetch, bool success) {
  auto* holder = static_cast<std::shared_ptr<HttpRequest::State>*>(fetch->userData);
  HttpRequest::State& state = **holder;
  HttpResult& r = state.result;
  r.status = fetch->status;
  if (fetch->numBytes > kMaxBody) {
    r.error = "the reply is larger than 1 MiB";
  } else {
    if (fetch->data && fetch->numBytes > 0) r.body.assign(fetch->data, std::size_t(fetch->numBytes));
    if (success && r.status >= 200 && r.status <= 299) r.ok = true;
    else if (r.status == 0) r.error = "no reply (network error, time-out or refused by the browser)";
    else r.error = "HTTP status " + std::to_string(r.status);
  }
  state.done = true;
  emscripten_fetch_close(fetch);
  delete holder;  // the request's own reference, if any, keeps the state
}

void Succeeded(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void Failed(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

HttpRequest::HttpRequest(const std::string& url, const HttpOptions& options) : state_(std::make_shared<State>()) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = options.totalTimeoutMs > 0 ? unsigned(options.totalTimeoutMs) : 1u;
  attr.onsuccess = Succeeded;
  attr.onerror = Failed;
  // Only web addresses: the browser would also read blob: and data: ones.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    state_->done = true;
    state_->result.error = "not a web address: " + url;
    return;
  }
  auto* holder = new std::shared_ptr<State>(state_);
  attr.userData = holder;
  if (!emscripten_fetch(&attr, url.c_str())) {
    delete holder;  // never started: no callback comes
    state_->done = true;
    state_->result.error = "the browser did not start the request";
  }
}

HttpRequest::~HttpRequest() = default;

bool HttpRequest::Done() const { return state_->done; }

bool HttpRequest::WaitFor(int) { return state_->done; }

HttpResult HttpRequest::Result() const { return state_->result; }

}  // namespace plat

/*
 * Performs HTTP GETs with libcurl, either blocking the caller or on a worker thread. Both ways run
 * the same transfer, which collects the body through a size-capped callback and turns a failure
 * into an error text instead of an exception. The threaded form shares one mutex-guarded state
 * between the worker and its owner: the worker stores the result and sets the done flag together,
 * and the owner polls, waits or copies under that lock.
 */
#include "platform/core/http.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/quit_signals.h"

namespace plat {
namespace {

// Score lists and links are small; a larger reply is not one of ours.
constexpr std::size_t kMaxBody = 1024 * 1024;

struct BodySink {
  std::string* body;
  bool tooLarge = false;
  bool outOfMemory = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const std::size_t bytes = size * count;
  // The body never grows past kMaxBody, so this subtraction cannot wrap. With 1,048,000 bytes
  // held, 576 more fit and a chunk of 577 is refused.
  if (bytes > kMaxBody - sink->body->size()) {
    sink->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  // An exception must not unwind through curl's C frames, so it becomes a flag that Get reads
  // after the transfer.
  try {
    sink->body->append(data, bytes);
  } catch (...) {
    sink->outOfMemory = true;
    return 0;
  }
  return bytes;
}

int AbortOnQuitSignal(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return QuitSignal() != 0 ? 1 : 0; }

bool GlobalInit() {
  // Runs once, thread-safely, on the first request.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

HttpResult Get(const std::string& url, const HttpOptions& options) {
  HttpResult result;
  if (!GlobalInit()) {
    result.error = "the network library did not start";
    return result;
  }
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = "the network library did not start";
    return result;
  }

  CURL* h = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  BodySink sink{&result.body};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Only web addresses, also after a redirect: a reply must not send us to
  // file:// or any other protocol.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // Zero would mean curl's own default here and no limit at all for the total time, so values
  // below 1 become 1 ms.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs > 0 ? options.connectTimeoutMs : 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs > 0 ? options.totalTimeoutMs : 1L);
  // This stops a reply whose announced length is too big; WriteBody catches those that announce
  // none.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBody));
  curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM, safe in threads
  // A request never holds the game past a quit signal.
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, AbortOnQuitSignal);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

  const CURLcode code = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  result.status = status;

  // The sink's flags are tested before the general code check, which would otherwise report only
  // curl's write error.
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "the reply is larger than 1 MiB";
    result.body.clear();
    return result;
  }
  if (sink.outOfMemory) {
    result.error = "out of memory reading the reply";
    result.body.clear();
    return result;
  }
  if (code != CURLE_OK) {
    std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
    result.error = code == CURLE_OPERATION_TIMEDOUT ? "timed out: " + detail : detail;
    return result;
  }
  // A 404 ends here with ok false but keeps its status and body for the caller.
  if (status < 200 || status > 299) {
    result.error = "HTTP status " + std::to_string(status);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpOptions& options) {
  try {
    return Get(url, options);
  } catch (const std::exception& e) {
    HttpResult result;
    result.error = e.what();
    return result;
  }
}

// The mutex guards done and result; worker is touched only by the constructor and destructor.
struct HttpRequest::State {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  HttpResult result;
  std::thread worker;
};

HttpRequest::HttpRequest(const std::string& url, const HttpOptions& options) : state_(std::make_shared<State>()) {
  // The worker owns copies of what it reads and shares only the state.
  state_->worker = std::thread([state = state_, url, options] {
    // The transfer runs before the lock is taken, so Done() does not block while it is under way.
    HttpResult result = HttpGet(url, options);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->result = std::move(result);
    state->done = true;
    state->ended.notify_all();
  });
}

HttpRequest::~HttpRequest() {
  if (state_->worker.joinable()) state_->worker.join();
}

bool HttpRequest::Done() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->done;
}

bool HttpRequest::WaitFor(int ms) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // The predicate covers a reply that came before the wait began, as well as spurious wake-ups.
  return state_->ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return state_->done; });
}

HttpResult HttpRequest::Result() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->result;
}

}  // namespace plat

#include "screens/score_sender.h"

#include <chrono>
#include <utility>

namespace screens::scores {

ScoreSender::~ScoreSender() {
  if (worker_.joinable()) worker_.join();
}

bool ScoreSender::Start(ServerSettings settings, ScoreEntry entry, plat::HttpOptions http) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (busy_) return false;
  if (worker_.joinable()) worker_.join();  // the last one has ended: its outcome was taken
  busy_ = true;
  outcome_.reset();
  // The worker owns copies of everything it reads.
  worker_ = std::thread([this, settings = std::move(settings), entry = std::move(entry), http = std::move(http)] {
    const SubmitOutcome outcome = Exchange(settings, entry, http);
    std::lock_guard<std::mutex> done(mutex_);
    outcome_ = outcome;
    ended_.notify_all();
  });
  return true;
}

bool ScoreSender::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}

std::optional<SubmitOutcome> ScoreSender::Poll() {
  std::optional<SubmitOutcome> taken;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!busy_ || !outcome_) return std::nullopt;
    taken = std::exchange(outcome_, std::nullopt);
    busy_ = false;
  }
  worker_.join();  // it has set the outcome: only its return is left
  return taken;
}

bool ScoreSender::WaitFor(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return outcome_.has_value() || !busy_; });
}

}  // namespace screens::scores

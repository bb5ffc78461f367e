/*
 * Runs the two-request score exchange as stages that are moved on by polling. Start sends the
 * version query, Step replaces it with the submission once the reply allows, and Poll hands over
 * the outcome and goes back to Idle. What a reply means is decided by the score_submit functions.
 */
#include "screens/score_sender.h"

#include <chrono>
#include <utility>

namespace screens::scores {

ScoreSender::~ScoreSender() = default;

bool ScoreSender::Start(ServerSettings settings, ScoreEntry entry, plat::HttpOptions http) {
  // An outcome not yet taken still counts as busy, so Poll must collect it before the next Start.
  if (Busy()) return false;
  settings_ = std::move(settings);
  entry_ = std::move(entry);
  http_ = std::move(http);
  outcome_.reset();
  request_.reset();
  // Start still returns true without a server: the failure reaches the caller through Poll like
  // any other.
  if (!CheckServer(settings_)) {
    outcome_ = SubmitOutcome::NetworkError;
    stage_ = Stage::Ended;
    return true;
  }
  request_ = std::make_unique<plat::HttpRequest>(VersionQueryUrl(settings_.server), http_);
  stage_ = Stage::Version;
  return true;
}

bool ScoreSender::Busy() const { return stage_ != Stage::Idle; }

void ScoreSender::Step() {
  if (!request_ || !request_->Done()) return;
  const plat::HttpResult reply = request_->Result();
  request_.reset();
  if (stage_ == Stage::Version) {
    outcome_ = AfterVersionReply(reply);
    if (!outcome_) {
      request_ = std::make_unique<plat::HttpRequest>(SubmitUrlFor(settings_, entry_, reply), http_);
      stage_ = Stage::Submit;
      return;
    }
  } else if (stage_ == Stage::Submit) {
    outcome_ = AfterSubmitReply(reply);
  }
  stage_ = Stage::Ended;
}

std::optional<SubmitOutcome> ScoreSender::Poll() {
  Step();
  if (stage_ != Stage::Ended) return std::nullopt;
  stage_ = Stage::Idle;
  return std::exchange(outcome_, std::nullopt);
}

bool ScoreSender::WaitFor(int ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    Step();
    if (stage_ == Stage::Ended || stage_ == Stage::Idle) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The one deadline spans both requests: the second gets only the time the first left over.
    if (left <= 0 || !request_->WaitFor(int(left))) {
      Step();
      return stage_ == Stage::Ended || stage_ == Stage::Idle;
    }
  }
}

}  // namespace screens::scores

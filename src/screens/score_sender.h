#pragma once
// Sends a finished game's score while the frames go on, so the send-score
// screen keeps drawing while the server takes its time (up to both
// time-outs). The requests run on their own (plat::HttpRequest); each Poll
// on the main thread moves the exchange on and hands back its outcome, so
// any message is shown from there.
#include <memory>
#include <optional>

#include "screens/score_submit.h"

namespace screens::scores {

class ScoreSender {
 public:
  ScoreSender() = default;
  ~ScoreSender();  // waits for a request still under way (at most its time-outs)
  ScoreSender(const ScoreSender&) = delete;
  ScoreSender& operator=(const ScoreSender&) = delete;

  // Starts the exchange; false (nothing started) while one is under way.
  bool Start(ServerSettings settings, ScoreEntry entry, plat::HttpOptions http = SubmitHttpOptions());
  // Started and its outcome not yet taken.
  bool Busy() const;
  // The outcome once the exchange has ended, taken once; nothing before.
  std::optional<SubmitOutcome> Poll();
  // Waits at most ms for the exchange to end; true when it has. (A web page
  // cannot wait: there it only moves the exchange on.)
  bool WaitFor(int ms);

 private:
  // Moves on to the next request when the last one has its reply.
  void Step();

  enum class Stage { Idle, Version, Submit, Ended };
  Stage stage_ = Stage::Idle;
  ServerSettings settings_;
  ScoreEntry entry_;
  plat::HttpOptions http_;
  std::unique_ptr<plat::HttpRequest> request_;
  std::optional<SubmitOutcome> outcome_;
};

}  // namespace screens::scores
